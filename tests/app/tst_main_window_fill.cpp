// The fills in the main window, driven as a user drives them: "Fill Cells" with its count field,
// the fill string's presets and files in the "strings" folder, "Extract To String", the code page
// dialog in both uses, "Create" of "Empty cells", and the modified mark after each.

#include "app/main_window.h"
#include "app/window_session.h"
#include "commands/ui/set_code_page_form.h"
#include "grid/ui/grid_image.h"
#include "text/codepage.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tabrix;

namespace {

// Answers each dialog with a script of the test, and keeps what the message boxes said.
class ScriptedDialogs : public WindowDialogs {
public:
    // Called for each dialog that is not a message box; the returned number becomes the dialog's
    // result. While it is unset, such dialogs end as Rejected. The scripts here capture locals by
    // reference, so one may run only while the test that set it is still running.
    std::function<int(QDialog&)> answer;
    // One entry per message box in the order shown, as "title: text". Nothing clears the list
    // within a test, so a check of its size or emptiness covers the whole test up to that point.
    QStringList messages;
    QString openName;
    QString saveName;
    // The folder proposed by the latest open or save request; both kinds write to it.
    QString directory;

    int exec(QDialog& dialog) override
    {
        // Message boxes are handled first and never reach the script. This matters when a script
        // clicks a button that raises a warning: exec is then entered again from inside the
        // script, and the nested call records the text and returns at once.
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            messages << box->windowTitle() + QStringLiteral(": ") + box->text();
            return QMessageBox::Ok;
        }
        return answer ? answer(dialog) : QDialog::Rejected;
    }
    QString openFileName(QWidget*, const QString& dir, const QString&) override
    {
        directory = dir;
        return openName;
    }
    QString saveFileName(QWidget*, const QString& dir, const QString&, const QString&) override
    {
        directory = dir;
        return saveName;
    }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so the counted paint still takes place.
        return false;
    }
};

// Waits until the application has painted, moved and laid out nothing for 100 ms: a window that
// resizes itself after a text changed must be still before paints are counted.
void waitUntilStill()
{
    // The base class virtual is all this needs, so a local class without Q_OBJECT is enough.
    struct Watcher : QObject {
        int events = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            const QEvent::Type type = event->type();
            if (type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize || type == QEvent::LayoutRequest)
                ++events;
            return false;
        }
    } watcher;
    // A filter on the application object sees the events of every widget, child widgets included,
    // not just those of one window.
    qApp->installEventFilter(&watcher);
    // At most 50 rounds of 100 ms, about 5 seconds. If the window never becomes still, the
    // function returns anyway without failing the test.
    for (int tries = 0; tries < 50; ++tries) {
        watcher.events = 0;
        QTest::qWait(100);
        if (watcher.events == 0)
            break;
    }
    qApp->removeEventFilter(&watcher);
}

// Turns a code page number such as 1251 into its position in the list, which serves both as the
// table's code page index and as the row in the dialog's list. Gives -1 when the number is absent.
int rowOf(const TCodePageList& codePages, std::uint16_t codePage)
{
    for (std::size_t i = 0; i < codePages.size(); ++i) {
        if (codePages[i].CodePage == codePage)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// Qt Test runs init before and cleanup after every test function, and for every data row too, so
// each starts with its own folder, window and empty dialog script.
class TestMainWindowFill : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fillCellsFromTheField();
    void fillOfEveryCellRedrawsTheGridOnce();
    void countFieldTakesOnlyDigits_data();
    void countFieldTakesOnlyDigits();
    void presetsAndExtractToString();
    void fillStringFilesLiveInTheStringsFolder();
    void codePageFillLaysTheCodePageOverTheCells();
    void invalidStartWarnsAndKeepsTheDialogOpen();
    void setCodePageKeepsTheFillsOwnChoice();
    void emptyCellsCreateAddsExtraListLines();

private:
    void showBlock();
    void click(int cell);
    [[nodiscard]] QString cell(int c) const;
    // Reads the mark from the window title, where the user sees it, so it also checks that the
    // title was updated.
    [[nodiscard]] bool marked() const { return m_window->windowTitle().endsWith(QLatin1Char('*')); }

    QTemporaryDir* m_dir = nullptr;
    TMainForm* m_window = nullptr;
    // Not owned here: init hands the object over to showWindow and keeps only this pointer for
    // setting scripts and reading messages.
    ScriptedDialogs* m_dialogs = nullptr;
};

void TestMainWindowFill::init()
{
    m_dir = new QTemporaryDir;
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The pointer has to be taken before the move, which leaves the unique_ptr empty.
    m_dialogs = dialogs.get();
    m_window = testing::showWindow(*m_dir, std::move(dialogs)).release();
    // Focus and typed keys depend on the window being active, so no test starts before that.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestMainWindowFill::cleanup()
{
    m_window->document().markSaved();   // closes without asking
    // The window goes before the folder it works in, as deleting the QTemporaryDir removes that
    // folder from disk.
    delete m_window;
    delete m_dir;
}

// Puts a table with one 16 by 16 block on screen. Its tab "81**" makes cell 0x12 stand for 8112,
// and "old" in cell 0x10 lets a test see whether a cell was overwritten or restored.
void TestMainWindowFill::showBlock()
{
    m_window->document().newTable(m_dir->filePath(QStringLiteral("t.tbl")).toStdU16String());
    m_window->document().buildTable([&](TableModel& table) {
        table.AddGrid();
        table.AppendTabs({u"81**"});
        table.grid(0).setCell(0x10, u"old");
    });
    m_window->document().setCurrentTab(0);
    m_window->tabs().ShowActiveTab(true);
}

void TestMainWindowFill::click(int c)
{
    TGridImage* grid = m_window->grid().GridImage;
    // The 5 pixel offset puts the click inside the cell instead of on the very point
    // GetCoordFromCell returns.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(c, false) + QPoint(5, 5));
}

// Reads the table's data rather than the painted grid, so a result here does not depend on a
// repaint.
QString TestMainWindowFill::cell(int c) const
{
    return QString::fromStdU16String(std::u16string(m_window->table().grid(0).cell(c)));
}

void TestMainWindowFill::fillCellsFromTheField()
{
    showBlock();
    // Starting at the last cell of the first row makes the four characters cross into the next
    // row: 0F, 10, 11 and 12.
    click(0x0F);
    QTest::keyClicks(m_window->fill().FillEdit, QStringLiteral("AB_D"));
    QTest::keyClicks(m_window->fill().Space, QStringLiteral("_"));
    // The label already names the last cell before the fill runs: 0x0F plus 3 is 0x12, shown as
    // 8112.
    QCOMPARE(m_window->fill().FinalCellValueLabel->text(), QStringLiteral("8112"));
    QVERIFY(!marked());
    QTest::mouseClick(m_window->fill().FillButton, Qt::LeftButton);
    QCOMPARE(cell(0x0F), QStringLiteral("A"));
    QCOMPARE(cell(0x10), QStringLiteral("B"));
    // The third character is the one given in the Space field, so its cell ends up empty instead
    // of holding "_".
    QCOMPARE(cell(0x11), QString());
    QCOMPARE(cell(0x12), QStringLiteral("D"));
    QVERIFY(marked());
    // The fill leaves its fields as they were.
    QCOMPARE(m_window->fill().FillEdit->text(), QStringLiteral("AB_D"));
    // and is one step to take back.
    QCOMPARE(m_window->history().UndoItem->text(), QStringLiteral("Undo Fill Cells"));
    m_window->history().UndoItem->trigger();
    QCOMPARE(cell(0x0F), QString());
    // Undo has to bring back the earlier content, not merely empty the cells that were filled.
    QCOMPARE(cell(0x10), QStringLiteral("old"));
    QCOMPARE(cell(0x12), QString());
}

void TestMainWindowFill::fillOfEveryCellRedrawsTheGridOnce()
{
    showBlock();
    TGridImage* grid = m_window->grid().GridImage;
    // A drag from 00 to FF selects every cell.
    QTest::mousePress(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0x00, false) + QPoint(5, 5));
    // Built by hand so that the move reports the left button as held, which is what makes it a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(grid->GetCoordFromCell(0xFF, false) + QPoint(5, 5)),
                     grid->mapToGlobal(QPointF(grid->GetCoordFromCell(0xFF, false) + QPoint(5, 5))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0xFF, false) + QPoint(5, 5));
    QCOMPARE(grid->GetSelectionState(), TVesperGridState::gsManyCells);
    QString text;
    // 255 different characters, U+4E00 to U+4EFE, so the one found in a cell tells which position
    // it came from: cell FE must hold number 254.
    for (int i = 0; i < 255; ++i)
        text += QChar(0x4E00 + i);
    m_window->fill().FillEdit->setText(text);
    m_window->fill().FillButton->setFocus();   // the grid's own repaint for the focus it loses comes first
    waitUntilStill();

    PaintCounter counter;
    // Installed only after the window is still, so that paints left over from the selection, the
    // new text or the focus change are not counted.
    grid->installEventFilter(&counter);
    QTest::mouseClick(m_window->fill().FillButton, Qt::LeftButton);
    QTRY_VERIFY(counter.paints > 0);
    // The wait above ends at the first paint. These further 50 ms give a second one time to
    // arrive, without which the comparison with 1 could pass too early.
    QTest::qWait(50);
    grid->removeEventFilter(&counter);
    QCOMPARE(counter.paints, 1);
    QCOMPARE(cell(0xFE), QString(QChar(0x4E00 + 254)));
    QCOMPARE(cell(0xFF), QString());   // only 255 characters are used
}

void TestMainWindowFill::countFieldTakesOnlyDigits_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::newRow("digit") << int(Qt::Key_7) << "7" << int(Qt::NoModifier) << "7";
    QTest::newRow("keypad digit") << int(Qt::Key_3) << "3" << int(Qt::KeypadModifier) << "3";
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << int(Qt::NoModifier) << "";
    QTest::newRow("space") << int(Qt::Key_Space) << " " << int(Qt::NoModifier) << "";
    QTest::newRow("Cyrillic") << int(Qt::Key_unknown) << "Ж" << int(Qt::NoModifier) << "";
    // This row expects the character to be kept, so a filter that let through digits alone would
    // fail here.
    QTest::newRow("beyond Cyrillic") << int(Qt::Key_unknown) << "中" << int(Qt::NoModifier) << "中";
}

void TestMainWindowFill::countFieldTakesOnlyDigits()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QLineEdit* count = m_window->fill().NumOfCharsEdit;
    count->clear();
    count->setFocus();
    // Key code and text are passed separately, which lets a row send a character such as Ж that
    // has no key code of its own.
    QTest::sendKeyEvent(QTest::Click, count, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(count->text(), typed);
}

void TestMainWindowFill::presetsAndExtractToString()
{
    showBlock();
    // The actions are addressed by position below, so adding or reordering entries in this menu
    // means adjusting the indexes 0, 1, 4 and 7.
    QMenu* symbols = m_window->fill().N4;
    QCOMPARE(symbols->actions().size(), 8);
    QCOMPARE(symbols->actions().at(0)->text(), QStringLiteral("Load From File"));
    QCOMPARE(symbols->actions().at(4)->text(), QStringLiteral("АБВГДЕЁ...Я"));
    m_window->fill().FillEdit->setText(QStringLiteral("<>"));
    m_window->fill().FillEdit->setCursorPosition(1);
    symbols->actions().at(1)->trigger();   // "1...9" at the caret
    QCOMPARE(m_window->fill().FillEdit->text(), QStringLiteral("<123456789>"));
    m_window->fill().FillEdit->selectAll();
    symbols->actions().at(7)->trigger();   // "абвгдеж...я" over the selection
    // The letters from а to я without ё are 32; the preset has replaced the selected text rather
    // than been added to it.
    QCOMPARE(m_window->fill().FillEdit->text().size(), 32);
    QApplication::clipboard()->clear();
    m_window->fill().FillPopupPopup();
    QVERIFY(m_window->fill().N3->isEnabled());          // the preset can be taken back
    QVERIFY(!m_window->fill().mniPaste1->isEnabled());   // nothing to paste

    QTest::mouseClick(m_window->fill().FillButton, Qt::LeftButton);   // nothing selected: from cell 00
    // The fill has just marked the document. Clearing that here makes the last check speak of the
    // extraction alone.
    m_window->document().markSaved();
    TGridImage* grid = m_window->grid().GridImage;
    click(0x03);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, grid->GetCoordFromCell(0x01, false) + QPoint(5, 5));
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, grid->GetCoordFromCell(0x10, false) + QPoint(5, 5));
    m_window->clipboard().ExtractButton->trigger();
    // Cells were clicked in the order 03, 01, 10, but the string follows cell order: 01 holds б,
    // 03 holds г, and 10, the seventeenth letter, р.
    QCOMPARE(m_window->fill().FillEdit->text(), QStringLiteral("бгр"));
    QVERIFY(!marked());   // taking a string back changes no cell
}

void TestMainWindowFill::fillStringFilesLiveInTheStringsFolder()
{
    const QString strings = m_dir->filePath(QStringLiteral("strings"));
    // The setter takes a position in the list, not the number 1251 itself.
    m_window->document().setCodePageIndexQuietly(static_cast<std::uint16_t>(rowOf(m_window->codePages(), 1251)));
    m_window->fill().FillEdit->setText(QStringLiteral("АБ\nC"));
    m_dialogs->saveName = m_dir->filePath(QStringLiteral("strings/cyr.txt"));
    m_window->fill().N9Click();
    QCOMPARE(QDir::cleanPath(m_dialogs->directory), QDir::cleanPath(strings));
    QFile saved(m_dialogs->saveName);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // In code page 1251 А is C0 and Б is C1. The line feed in the text is written as CR LF, and
    // the file ends with one as well.
    QCOMPARE(saved.readAll(), QByteArray("\xC0\xC1\r\nC\r\n"));

    QFile lines(m_dir->filePath(QStringLiteral("strings/lines.txt")));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // unsplit, "\xBFAB" would be read as one escape.
    lines.write("\xEF\xBB\xBF" "AB\r\nCD\r\n");
    // Closing flushes the bytes to disk before the window reads the file.
    lines.close();
    m_dialogs->openName = lines.fileName();
    m_window->fill().FillEdit->setText(QStringLiteral("[]"));
    m_window->fill().FillEdit->setCursorPosition(1);
    m_window->fill().N7Click();
    // The byte order mark and the line breaks are dropped, and the lines are joined at the caret
    // between the brackets.
    QCOMPARE(m_window->fill().FillEdit->text(), QStringLiteral("[ABCD]"));

    m_dialogs->openName = m_dir->filePath(QStringLiteral("strings/missing.txt"));
    m_window->fill().N7Click();
    QCOMPARE(m_window->fill().FillEdit->text(), QStringLiteral("[ABCD]"));
    // The single message belongs to the missing file, which also shows that the save and the first
    // load raised none.
    QCOMPARE(m_dialogs->messages.size(), 1);
}

void TestMainWindowFill::codePageFillLaysTheCodePageOverTheCells()
{
    showBlock();
    click(0x80);
    const int row866 = rowOf(m_window->codePages(), 866);
    QVERIFY(row866 >= 0);
    m_dialogs->answer = [&](QDialog& dialog) {
        auto* form = qobject_cast<TSetCodePageForm*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        form->show();
        // On failure QCOMPARE and QVERIFY execute a plain return, which does not compile in a
        // lambda that returns int, hence the inner void lambda. A failure leaves only that inner
        // one: the script still closes the dialog, and the test is reported as failed.
        [&] {
            QCOMPARE(form->windowTitle(), QStringLiteral("Code Page Fill"));
            QVERIFY(form->StartFromEdit->isVisible());
        }();
        QListWidget* list = form->CPBox;
        // The item must be scrolled into view first, or the centre of its rectangle could lie
        // outside the viewport and the click would miss it.
        list->scrollToItem(list->item(row866));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row866)).center());
        form->StartFromEdit->selectAll();
        // "#$80" gives the first character by its hexadecimal code instead of typing the character
        // itself.
        QTest::keyClicks(form->StartFromEdit, QStringLiteral("#$80"));
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
        return form->result();
    };
    m_window->fill().CodePageFill->trigger();
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.push_back(static_cast<char>(b));
    const QString expected = QString::fromStdU16String(decodeBytes(866, bytes));
    // One character per byte is what makes the index c - 0x80 below valid.
    QCOMPARE(expected.size(), 128);
    // Start cell and start code are both 80, so each cell receives the character of its own
    // number, up to FF.
    for (int c = 0x80; c <= 0xFF; ++c)
        QCOMPARE(cell(c), QString(expected.at(c - 0x80)));
    QCOMPARE(cell(0x7F), QString());
    QVERIFY(marked());
    QCOMPARE(m_window->history().UndoItem->text(), QStringLiteral("Undo Code Page Fill"));
}

void TestMainWindowFill::invalidStartWarnsAndKeepsTheDialogOpen()
{
    showBlock();
    click(0x20);
    bool stayedOpen = false;
    m_dialogs->answer = [&](QDialog& dialog) {
        auto* form = qobject_cast<TSetCodePageForm*>(&dialog);
        form->show();
        const int row = rowOf(m_window->codePages(), 1252);
        form->CPBox->setCurrentRow(row);
        form->StartFromEdit->setText(QStringLiteral("Ж"));   // 1252 has no Ж
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
        // Read before Cancel is clicked, since that hides the dialog too.
        stayedOpen = form->isVisible();
        QTest::mouseClick(form->CancelButton, Qt::LeftButton);
        return form->result();
    };
    m_window->fill().CodePageFillClick();
    QVERIFY(stayedOpen);
    QCOMPARE(m_dialogs->messages,
             QStringList{QStringLiteral("Warning: Selected code page does not contain this character.")});
    QCOMPARE(cell(0x20), QString());
    QVERIFY(!marked());
}

void TestMainWindowFill::setCodePageKeepsTheFillsOwnChoice()
{
    showBlock();
    const TCodePageList& codePages = m_window->codePages();
    const int row1251 = rowOf(codePages, 1251);
    const int row866 = rowOf(codePages, 866);
    m_window->fill().SetCodePageForm->FormIndex = row866;   // the last code page fill chose 866
    // Both start with values the checks below reject, so the test fails if the dialog is never
    // opened.
    int selectedOnOpen = -1;
    bool startShown = true;
    m_dialogs->answer = [&](QDialog& dialog) {
        auto* form = qobject_cast<TSetCodePageForm*>(&dialog);
        form->show();
        selectedOnOpen = form->CPBox->currentRow();
        startShown = form->StartFromEdit->isVisible();
        form->StartFromEdit->setText(QStringLiteral("bad"));   // not read when choosing the table's code page
        form->CPBox->setCurrentRow(row1251);
        // Return in the list must confirm the choice just as the OK button does.
        QTest::keyClick(form->CPBox, Qt::Key_Return);
        return form->result();
    };
    const QString before = m_window->fill().CodePageButton->text();
    QTest::mouseClick(m_window->fill().CodePageButton, Qt::LeftButton);
    QCOMPARE(selectedOnOpen, 0);   // the table's code page
    QVERIFY(!startShown);
    QCOMPARE(codePages.at(m_window->table().CodePageIndex).CodePage, std::uint16_t(1251));
    QVERIFY(m_window->fill().CodePageButton->text().startsWith(QStringLiteral("1251")));
    QVERIFY(m_window->fill().CodePageButton->text() != before);
    QCOMPARE(m_window->fill().CodePageButton->accessibleName(),
             QStringLiteral("Code page: ") + QString::fromStdU16String(codePages.at(row1251).CodePageName));
    QVERIFY(marked());
    QVERIFY(m_dialogs->messages.isEmpty());
    // Choosing 1251 for the table must not overwrite the row remembered for the fill.
    QCOMPARE(m_window->fill().SetCodePageForm->FormIndex, row866);

    m_dialogs->answer = [&](QDialog& dialog) {
        auto* form = qobject_cast<TSetCodePageForm*>(&dialog);
        form->show();
        selectedOnOpen = form->CPBox->currentRow();
        return int(QDialog::Rejected);
    };
    m_window->fill().CodePageFillClick();
    QCOMPARE(selectedOnOpen, row866);
}

void TestMainWindowFill::emptyCellsCreateAddsExtraListLines()
{
    m_window->document().newTable(m_dir->filePath(QStringLiteral("t.tbl")).toStdU16String());
    m_window->document().buildTable([&](TableModel& table) {
        table.setOtherMemo(u"41=A\r\n");
        table.AppendTabs({u"Extra List"});
        table.SetExtraListTab(false, 0);
    });
    m_window->document().setCurrentTab(0);
    m_window->tabs().ShowActiveTab(true);
    // The button has to be on screen for the mouse click further down to reach it.
    QVERIFY(m_window->tabs().AddSpace->isVisible());
    const QString before = m_window->tabs().OtherMemo->toPlainText();
    QTest::keyClicks(m_window->tabs().FirstC, QStringLiteral("0gc"));   // the hexadecimal filter refuses g
    QTest::keyClicks(m_window->tabs().SecondC, QStringLiteral("0a"));
    QTest::mouseClick(m_window->tabs().AddSpace, Qt::LeftButton);
    // The first field holds 0C, as g was refused, and the second 0A. With the bounds in falling
    // order the lines are appended downwards, 0C, 0B, 0A, after the existing entry.
    QCOMPARE(m_window->tabs().OtherMemo->toPlainText(), QStringLiteral("41=A\n0C=\n0B=\n0A="));
    QVERIFY(marked());
    m_window->history().UndoItem->trigger();
    // One undo takes back all three lines together.
    QCOMPARE(m_window->tabs().OtherMemo->toPlainText(), before);
}

QTEST_MAIN(TestMainWindowFill)
#include "tst_main_window_fill.moc"
