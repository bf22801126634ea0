// Keys in the main window do what they say: Enter presses the focused button, Cut and Copy are
// enabled only when there is something selected to take, and keys that change nothing (in the
// lists, the cell editor, on the grid) leave the table unmodified.

#include "app/main_window.h"
#include "app/tab_row.h"
#include "grid/ui/grid_edit.h"
#include "grid/ui/grid_image.h"
#include "window_session.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace tabrix;
using tabrix::testing::Session;

namespace {

// Four tabs: "**", "81**", "Lexmora Codes" (CRLF code 0D0A, terminator 00), "Extra List" (41=B).
const QByteArray kTable = "41=A\r\n8140=X\r\n41=B\r\n0D0A\r\nENDS\r\n00\r\n";

void clickTab(TMainForm& window, int tab)
{
    QTest::mouseClick(window.tabs().TabControl, Qt::LeftButton, {}, window.tabs().TabControl->tabRect(tab).center());
}

void clickCell(TMainForm& window, int cell)
{
    QTest::mouseClick(window.grid().GridImage, Qt::LeftButton, {}, window.grid().GridImage->GetCoordFromCell(cell, false) + QPoint(5, 5));
}

void clickInto(QWidget* field)
{
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(field->hasFocus());
}

bool markedModified(TMainForm& window)
{
    const bool marked = window.windowTitle().endsWith(QLatin1Char('*'));
    return window.document().modified() || marked;
}

} // namespace

class TestMainWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void tabReachesTheFoldHandle();
    void tabIntoTheGridLetsTheKeyboardType();
    void cutAndCopyFollowTheSelection();
    void fieldMenusOfferCutAndCopyForASelection();
    void keysThatChangeNothingLeaveTheTableUnmodified_data();
    void keysThatChangeNothingLeaveTheTableUnmodified();
    void editorShowsTheMarkWhileItsTextDiffers();

private:
    Session* m_session = nullptr;
    TMainForm* m_window = nullptr;
};

void TestMainWindowKeys::init()
{
    m_session = new Session;
    const QString table = m_session->write(QStringLiteral("t.tbl"), kTable);
    m_window = &m_session->start({table});
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(m_window->tabs().TabControl->count(), 4);
    QApplication::clipboard()->clear();
}

void TestMainWindowKeys::cleanup()
{
    m_window->document().markSaved();   // closes without asking
    delete m_session;
}

void TestMainWindowKeys::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("keypad");
    QTest::newRow("a button of the left panel") << "AddLexmoraButton" << false;
    QTest::newRow("keypad Enter") << "AddLexmoraButton" << true;
    QTest::newRow("the code page button") << "CodePageButton" << false;
    QTest::newRow("the fold handle") << "HideButton" << false;
}

void TestMainWindowKeys::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(bool, keypad);
    TMainForm& window = *m_window;
    window.tabs().DelAllTabs->click();
    window.document().markSaved();
    QAbstractButton* const pressed = button == "HideButton"       ? static_cast<QAbstractButton*>(window.HideButton)
                                   : button == "CodePageButton"   ? window.fill().CodePageButton
                                                                  : window.tabs().AddLexmoraButton;
    pressed->setFocus(Qt::TabFocusReason);
    QVERIFY(pressed->hasFocus());
    QTest::keyClick(pressed, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    if (pressed == window.tabs().AddLexmoraButton)
        QCOMPARE(window.table().LexmoraTabIndex(), 0);
    else if (pressed == window.HideButton)
        QVERIFY(window.leftPanelFolded());
    else
        QCOMPARE(m_session->dialogs->shown.size(), 1);   // the code page dialog, answered by closing it
    // With a modifier Enter is not a press.
    if (pressed == window.HideButton) {
        QTest::keyClick(pressed, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(window.leftPanelFolded());
    }
}

void TestMainWindowKeys::tabReachesTheFoldHandle()
{
    clickInto(m_window->fill().FillEdit);
    QTest::keyClick(m_window->fill().FillEdit, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_window->HideButton);
    // A click folds the panel without taking the focus from where it was.
    clickInto(m_window->fill().FillEdit);
    QTest::mouseClick(m_window->HideButton, Qt::LeftButton);
    QVERIFY(m_window->leftPanelFolded());
}

void TestMainWindowKeys::tabIntoTheGridLetsTheKeyboardType()
{
    TMainForm& window = *m_window;
    QCOMPARE(window.grid().GridImage->GetSelectionState(), TVesperGridState::gsNone);
    window.tabs().TabControl->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.tabs().TabControl, Qt::Key_Tab);
    QVERIFY(window.grid().GridImage->hasFocus());
    QCOMPARE(window.grid().GridImage->GetSelectionState(), TVesperGridState::gsOneCell);
    const int cell = window.grid().GridImage->CSC();
    QCOMPARE(window.grid().HexValueLabel->text(), QStringLiteral("%1=").arg(cell, 2, 16, QLatin1Char('0')).toUpper());
    QTest::keyClicks(window.grid().GridImage, QStringLiteral("z"));
    QCOMPARE(window.table().grid(0).cell(cell), u"z");
    // Ctrl+PageDown goes to the next tab from the grid, and on to the lists.
    QTest::keyClick(window.grid().GridImage, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(window.table().currentTab(), 1);
    QTest::keyClick(window.grid().GridImage, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(window.table().currentTab(), 2);
    QVERIFY(window.tabs().Memorazr->isVisible());
    QTest::keyClick(window.tabs().TabControl, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(window.table().currentTab(), 1);
}

void TestMainWindowKeys::cutAndCopyFollowTheSelection()
{
    TMainForm& window = *m_window;
    QWidget* toolCut = window.ToolBar->widgetForAction(window.clipboard().CutItem);
    QWidget* toolCopy = window.ToolBar->widgetForAction(window.clipboard().CopyItem);
    const auto offered = [&](bool cut, bool copy) {
        return window.clipboard().CutItem->isEnabled() == cut && window.clipboard().CopyItem->isEnabled() == copy
            && toolCut->isEnabled() == cut && toolCopy->isEnabled() == copy;
    };

    clickInto(window.fill().FillEdit);
    QTest::keyClicks(window.fill().FillEdit, QStringLiteral("abc"));
    QVERIFY(offered(false, false));
    QVERIFY(window.clipboard().PasteItem->isEnabled());
    QTest::keyClick(window.fill().FillEdit, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(offered(true, true));
    window.clipboard().CopyItem->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
    QTest::keyClick(window.fill().FillEdit, Qt::Key_End);
    QVERIFY(offered(false, false));

    clickTab(window, 3);
    clickInto(window.tabs().OtherMemo);
    QVERIFY(offered(false, false));
    QTest::keyClick(window.tabs().OtherMemo, Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(offered(true, true));

    // On the grid they work on the selected cells, in the form of Ctrl+C.
    clickTab(window, 1);
    clickCell(window, 0x40);
    QVERIFY(window.grid().GridImage->hasFocus());
    QVERIFY(offered(true, true));
    window.clipboard().CopyItem->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("X"));
    window.clipboard().CutItem->trigger();
    QCOMPARE(window.table().grid(1).cell(0x40), u"");
    // The in-place editor is a field of its own: nothing selected once the caret moves.
    QTest::keyClick(window.grid().GridImage, Qt::Key_Return);
    QVERIFY(window.grid().GridImage->Editing());
    QTest::keyClicks(window.grid().GridImage->GridEdit(), QStringLiteral("xy"));
    QVERIFY(offered(false, false));
    QTest::keyClick(window.grid().GridImage->GridEdit(), Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(offered(true, true));

    // The tab row has nothing to cut.
    window.tabs().TabControl->setFocus(Qt::TabFocusReason);
    QVERIFY(offered(false, false));
}

void TestMainWindowKeys::fieldMenusOfferCutAndCopyForASelection()
{
    TMainForm& window = *m_window;
    const auto openMenu = [](QWidget* field, QMenu* menu) {
        emit field->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    };
    clickInto(window.tabs().FirstValue);
    QTest::keyClicks(window.tabs().FirstValue, QStringLiteral("81"));
    openMenu(window.tabs().FirstValue, window.clipboard().EditPopup);
    QVERIFY(!window.clipboard().N16->isEnabled() && !window.clipboard().N17->isEnabled());
    QTest::keyClick(window.tabs().FirstValue, Qt::Key_Home, Qt::ShiftModifier);
    openMenu(window.tabs().FirstValue, window.clipboard().EditPopup);
    QVERIFY(window.clipboard().N16->isEnabled() && window.clipboard().N17->isEnabled());

    clickTab(window, 3);
    clickInto(window.tabs().OtherMemo);
    openMenu(window.tabs().OtherMemo, window.clipboard().OtherPopup);
    QVERIFY(!window.clipboard().N24->isEnabled() && !window.clipboard().N31->isEnabled());
    QTest::keyClick(window.tabs().OtherMemo, Qt::Key_A, Qt::ControlModifier);
    openMenu(window.tabs().OtherMemo, window.clipboard().OtherPopup);
    QVERIFY(window.clipboard().N24->isEnabled() && window.clipboard().N31->isEnabled());

    clickInto(window.fill().FillEdit);
    openMenu(window.fill().FillEdit, window.fill().FillPopup);
    QVERIFY(!window.fill().mniCut1->isEnabled() && !window.fill().mniCopy1->isEnabled());
}

void TestMainWindowKeys::keysThatChangeNothingLeaveTheTableUnmodified_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("key");
    QTest::newRow("Delete at the end of a code list") << 2 << "Memorazr" << true << int(Qt::Key_Delete);
    QTest::newRow("Backspace at the start of a code list") << 2 << "Memookon" << false << int(Qt::Key_Backspace);
    QTest::newRow("a key a code list refuses") << 2 << "Memorazr" << true << int(Qt::Key_G);
    QTest::newRow("the space bar in a code list") << 2 << "Memookon" << false << int(Qt::Key_Space);
    QTest::newRow("a key the Extra List's codes refuse") << 3 << "OtherMemo" << false << int(Qt::Key_X);
    QTest::newRow("Delete at the end of the Extra List") << 3 << "OtherMemo" << true << int(Qt::Key_Delete);
    QTest::newRow("Esc in the cell editor") << 1 << "GridEdit" << true << int(Qt::Key_Escape);
    QTest::newRow("Delete on an empty cell") << 1 << "Grid" << true << int(Qt::Key_Delete);
}

void TestMainWindowKeys::keysThatChangeNothingLeaveTheTableUnmodified()
{
    QFETCH(int, tab);
    QFETCH(QString, field);
    QFETCH(bool, atEnd);
    QFETCH(int, key);
    TMainForm& window = *m_window;
    clickTab(window, tab);
    QWidget* target = nullptr;
    if (field == "GridEdit") {
        clickCell(window, 0x40);
        QTest::keyClick(window.grid().GridImage, Qt::Key_Return);   // opens the editor on "X"
        QVERIFY(window.grid().GridImage->Editing());
        target = window.grid().GridImage->GridEdit();
    } else if (field == "Grid") {
        clickCell(window, 0x50);
        target = window.grid().GridImage;
    } else {
        QPlainTextEdit* memo = field == "Memorazr" ? window.tabs().Memorazr
                             : field == "Memookon" ? window.tabs().Memookon : window.tabs().OtherMemo;
        clickInto(memo);
        QTest::keyClick(memo, atEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        target = memo;
    }
    auto* memo = qobject_cast<QPlainTextEdit*>(target);
    const QString before = memo ? memo->toPlainText() : QString();
    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!markedModified(window));
    if (window.grid().GridImage->Editing()) {
        QTest::keyClick(target, Qt::Key_Return);   // closes the editor with the text unchanged
        QVERIFY(!window.grid().GridImage->Editing());
        QCOMPARE(window.table().grid(1).cell(0x40), u"X");
    } else if (memo) {
        QCOMPARE(memo->toPlainText(), before);
    }
    QVERIFY(!window.document().history().canUndo());
    QVERIFY(!markedModified(window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [t.tbl]"));

    // A key that does change the text marks the table.
    QTest::keyClick(window.grid().GridImage->hasFocus() ? static_cast<QWidget*>(window.grid().GridImage) : target, Qt::Key_5);
    QVERIFY(window.document().modified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [t.tbl]*"));
}

void TestMainWindowKeys::editorShowsTheMarkWhileItsTextDiffers()
{
    TMainForm& window = *m_window;
    clickTab(window, 1);
    clickCell(window, 0x40);
    QTest::keyClick(window.grid().GridImage, Qt::Key_Return);
    QLineEdit* edit = window.grid().GridImage->GridEdit();
    QTest::keyClicks(edit, QStringLiteral("Y"));   // replaces the selected "X"
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [t.tbl]*"));
    QVERIFY(!window.document().modified());   // nothing is in the cell yet
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("X"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [t.tbl]"));
    QTest::keyClicks(edit, QStringLiteral("Z"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.table().grid(1).cell(0x40), u"XZ");
    QVERIFY(window.document().modified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [t.tbl]*"));
}

QTEST_MAIN(TestMainWindowKeys)
#include "tst_main_window_keys.moc"
