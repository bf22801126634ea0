// Undo, Redo, Find and Go to Code in the main window as a user works them: keys on the grid, the
// fields' own undo, the step's tab and cells shown, the saved state, and the find bar.

#include "app/main_window.h"
#include "app/tab_row.h"
#include "commands/ui/find_bar.h"
#include "grid/ui/grid_image.h"
#include "window_session.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace tabrix;
using tabrix::testing::Session;

class TestEditHistory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedFilledAndClearedCellsComeBackByKeys();
    void fieldsKeepTheirOwnUndo();
    void undoShowsTheStepsTabWithItsCellsSelected();
    void openAndNewEmptyTheHistory();
    void findGoesThroughTheMatchesOfEveryTab();
    void goToCodeShowsTheCellOrSaysThereIsNoTab();
    void controlsHaveAccessibleNames();

private:
    void click(int cell);
    [[nodiscard]] QString cell(int grid, int c) const
    {
        return QString::fromStdU16String(std::u16string(m_window->table().grid(grid).cell(c)));
    }

    Session* m_session = nullptr;
    TMainForm* m_window = nullptr;
    QString m_file;
};

// 81** with 8140=A and 8141=B, 41** with 4190=語, 82** with 8290=語る.
void TestEditHistory::init()
{
    m_session = new Session;
    m_file = m_session->write(QStringLiteral("t.tbl"),
                              QStringLiteral("8140=A\r\n8141=B\r\n4190=語\r\n8290=語る\r\n").toUtf8());
    m_window = &m_session->start({m_file});
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(m_window->table().tabCount(), 3);
}

void TestEditHistory::cleanup()
{
    m_window->document().markSaved();   // closes without asking
    delete m_session;
}

void TestEditHistory::click(int c)
{
    TGridImage* grid = m_window->grid().GridImage;
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(c, false) + QPoint(5, 5));
}

void TestEditHistory::typedFilledAndClearedCellsComeBackByKeys()
{
    TGridImage* grid = m_window->grid().GridImage;
    QVERIFY(!m_window->history().UndoItem->isEnabled());
    QVERIFY(!m_window->history().RedoItem->isEnabled());
    const QString title = m_window->windowTitle();

    click(0x50);
    QTest::keyClicks(grid, QStringLiteral("xyz"));
    click(0x40);
    QTest::keyClicks(m_window->fill().FillEdit, QStringLiteral("PQ"));
    QTest::mouseClick(m_window->fill().FillButton, Qt::LeftButton);
    QCOMPARE(cell(0, 0x40) + cell(0, 0x41), QStringLiteral("PQ"));
    QCOMPARE(m_window->history().UndoItem->text(), QStringLiteral("Undo Fill Cells"));
    click(0x41);   // not 0x40: a click on the one selected cell opens the editor
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(cell(0, 0x41), QString());
    QCOMPARE(m_window->history().UndoItem->text(), QStringLiteral("Undo Clear"));
    QVERIFY(m_window->windowTitle().endsWith(QLatin1Char('*')));

    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(0, 0x41), QStringLiteral("Q"));
    QCOMPARE(m_window->history().RedoItem->text(), QStringLiteral("Redo Clear"));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(0, 0x40) + cell(0, 0x41), QStringLiteral("AB"));
    QCOMPARE(m_window->history().UndoItem->text(), QStringLiteral("Undo Typing"));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);   // the three typed cells are one step
    QCOMPARE(cell(0, 0x50) + cell(0, 0x51) + cell(0, 0x52), QString());
    QVERIFY(!m_window->history().UndoItem->isEnabled());
    QCOMPARE(m_window->windowTitle(), title);   // back as saved: no mark
    QVERIFY(!m_window->document().modified());

    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(0, 0x50) + cell(0, 0x51) + cell(0, 0x52), QStringLiteral("xyz"));
    QVERIFY(m_window->windowTitle().endsWith(QLatin1Char('*')));
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(0, 0x40) + cell(0, 0x41), QStringLiteral("PQ"));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cell(0, 0x41), QString());
    QVERIFY(!m_window->history().RedoItem->isEnabled());
    QCOMPARE(m_window->history().RedoItem->text(), QStringLiteral("Redo"));
}

void TestEditHistory::fieldsKeepTheirOwnUndo()
{
    click(0x50);
    QTest::keyClicks(m_window->grid().GridImage, QStringLiteral("q"));
    QLineEdit* field = m_window->fill().FillEdit;
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QCOMPARE(cell(0, 0x50), QStringLiteral("q"));
    QVERIFY(m_window->history().UndoItem->isEnabled());
}

void TestEditHistory::undoShowsTheStepsTabWithItsCellsSelected()
{
    click(0x20);
    QTest::keyClicks(m_window->grid().GridImage, QStringLiteral("ab"));
    m_window->tabs().TabControl->setCurrentIndex(2);
    m_window->tabs().TntPageControlChange(2);
    QCOMPARE(m_window->table().currentTab(), 2);

    m_window->history().UndoItem->trigger();
    QCOMPARE(m_window->table().currentTab(), 0);
    QCOMPARE(m_window->tabs().TabControl->currentIndex(), 0);
    QCOMPARE(m_window->grid().GridImage->selection().selectedCells(), (std::vector<int>{0x20, 0x21}));
    QCOMPARE(m_window->grid().GridImage->CSC(), 0x20);
}

void TestEditHistory::openAndNewEmptyTheHistory()
{
    click(0x50);
    QTest::keyClicks(m_window->grid().GridImage, QStringLiteral("q"));
    m_window->document().markSaved();   // nothing to ask before Open
    QVERIFY(m_window->files().OpenTable(m_file, true));
    QVERIFY(!m_window->history().UndoItem->isEnabled());
    QCOMPARE(m_window->document().history().stepCount(), 0U);

    m_window->tabs().DelAllTabs->click();
    QVERIFY(m_window->history().UndoItem->isEnabled());
    QCOMPARE(m_window->history().UndoItem->text(), QStringLiteral("Undo Delete All"));
    m_session->dialogs->clicks = {QStringLiteral("No")};
    m_window->files().FileNewItemClick();
    QVERIFY(!m_window->history().UndoItem->isEnabled());
}

void TestEditHistory::findGoesThroughTheMatchesOfEveryTab()
{
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    FindBar* bar = m_window->history().FindPanel;
    QVERIFY(bar->isVisible());
    QVERIFY(bar->FindEdit->hasFocus());
    QTest::sendKeyEvent(QTest::Click, bar->FindEdit, Qt::Key_unknown, QStringLiteral("語"), Qt::NoModifier);
    QCOMPARE(bar->CountLabel->text(), QStringLiteral("1 of 2"));
    QCOMPARE(m_window->table().currentTab(), 1);
    QCOMPARE(m_window->grid().GridImage->CSC(), 0x90);

    QTest::keyClick(bar->FindEdit, Qt::Key_Return);
    QCOMPARE(bar->CountLabel->text(), QStringLiteral("2 of 2"));
    QCOMPARE(m_window->table().currentTab(), 2);
    QCOMPARE(m_window->grid().GridImage->CSC(), 0x90);
    QTest::keyClick(bar->FindEdit, Qt::Key_F3);
    QCOMPARE(bar->CountLabel->text(), QStringLiteral("1 of 2"));
    QTest::keyClick(bar->FindEdit, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(bar->CountLabel->text(), QStringLiteral("2 of 2"));

    bar->WholeCellBox->click();
    QCOMPARE(bar->CountLabel->text(), QStringLiteral("1 of 1"));
    QCOMPARE(m_window->table().currentTab(), 1);
    bar->FindEdit->setText(QStringLiteral("none"));
    QCOMPARE(bar->CountLabel->text(), QStringLiteral("No matches"));
}

void TestEditHistory::goToCodeShowsTheCellOrSaysThereIsNoTab()
{
    QTest::keyClick(m_window, Qt::Key_G, Qt::ControlModifier);
    QLineEdit* code = m_window->history().FindPanel->CodeEdit;
    QVERIFY(code->hasFocus());
    QTest::keyClicks(code, QStringLiteral("82ff="));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(m_window->table().currentTab(), 2);
    QCOMPARE(m_window->grid().GridImage->selection().selectedCells(), std::vector<int>{0xFF});

    code->setText(QStringLiteral("8340"));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(m_window->table().currentTab(), 2);
    QVERIFY(m_window->StatusBar->currentMessage().contains(QStringLiteral("8340")));
}

void TestEditHistory::controlsHaveAccessibleNames()
{
    for (QAction* action : {m_window->history().UndoItem, m_window->history().RedoItem}) {
        auto* button = qobject_cast<QToolButton*>(m_window->ToolBar->widgetForAction(action));
        QVERIFY(button);
        QVERIFY(!button->text().isEmpty());
    }
    FindBar* bar = m_window->history().FindPanel;
    for (QWidget* control : {static_cast<QWidget*>(bar->FindEdit), static_cast<QWidget*>(bar->PreviousButton),
                             static_cast<QWidget*>(bar->NextButton),
                             static_cast<QWidget*>(bar->CodeEdit), static_cast<QWidget*>(bar->CloseButton)})
        QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
    QCOMPARE(bar->WholeCellBox->text(), QStringLiteral("Match whole cell"));
}

QTEST_MAIN(TestEditHistory)
#include "tst_edit_history.moc"
