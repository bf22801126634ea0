// Finding a block in a table of many through the real window: the selector finds as keys are
// typed and Enter goes to a code's cell; "Table > Blocks..." lists the blocks by code or in file
// order with their filled cells and shows the one clicked or chosen with Enter; after a tab
// command the keys go to the grid or the button, so Ctrl+Z undoes the command.

#include "app/blocks_dialog.h"
#include "app/main_window.h"
#include "app/tab_row.h"
#include "app/window_session.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

using namespace tabrix;

namespace {

// Shows the modeless dialogs for real.
class ShowingDialogs : public testing::ScriptedDialogs {
public:
    void show(QDialog& dialog) override { dialog.show(); }
};

// Tabs in file order: E4BA**, **, E40A**, 81** (two cells filled in E4BA**, one in **).
const QByteArray kTable = "E4BA40=\xE3\x81\x82\r\nE4BA41=\xE3\x81\x84\r\n41=A\r\nE40A00=X\r\n8140=Y\r\n8141=Z\r\n8142=W\r\n";

struct Session : testing::Session {
    TMainForm& open()
    {
        auto dialogs = std::make_unique<ShowingDialogs>();
        this->dialogs = dialogs.get();
        window = testing::showWindow(dir, std::move(dialogs), {write(QStringLiteral("game.tbl"), kTable)});
        return *window;
    }
    ~Session()
    {
        if (window)
            window->document().markSaved();
    }
};

QStringList listed(const BlocksDialog& dialog, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = dialog.list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

} // namespace

class TestBlockFinding : public QObject {
    Q_OBJECT

private slots:
    void selectorFindsAsTypedAndEnterGoesToTheCell();
    void blockListSortsAndShowsTheChosenBlock();
    void afterATabCommandCtrlZUndoesIt();
};

void TestBlockFinding::selectorFindsAsTypedAndEnterGoesToTheCell()
{
    Session s;
    TMainForm& window = s.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.table().tabCount(), 4);
    QLineEdit* edit = window.tabs().SelectTab->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();

    QTest::keyClicks(edit, QStringLiteral("e4"));   // E40A** comes before E4BA** in code order
    QCOMPARE(window.table().currentTab(), 2);
    QTest::keyClicks(edit, QStringLiteral("b"));
    QCOMPARE(window.table().currentTab(), 0);
    QCOMPARE(window.tabs().TabControl->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), window.tabs().SelectTab);   // the keys stay in the field while typing

    // A whole code and Enter: its block, its cell selected, and the grid takes the keys.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("8141"));
    QCOMPARE(window.table().currentTab(), 3);   // "81" found 81** on the way
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.table().currentTab(), 3);
    QCOMPARE(window.grid().GridImage->CSC(), 0x41);
    QVERIFY(window.grid().GridImage->selection().isSelected(0x41));
    QCOMPARE(QApplication::focusWidget(), window.grid().GridImage);

    // "E4BA" and Enter: the block itself, not the code E4BA.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("E4BA"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.table().currentTab(), 0);
    QCOMPARE(window.tabs().SelectTab->currentText(), QStringLiteral("E4BA**"));
    QCOMPARE(QApplication::focusWidget(), window.grid().GridImage);

    // A code no block holds is said so in the status bar, and nothing moves.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("9940"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.table().currentTab(), 0);
    QCOMPARE(window.StatusBar->currentMessage(), QStringLiteral("No tab holds the code 9940."));
    QVERIFY(!window.document().modified());
}

void TestBlockFinding::blockListSortsAndShowsTheChosenBlock()
{
    Session s;
    TMainForm& window = s.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    BlocksDialog* dialog = window.tabs().blocksDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Blocks"));
    QCOMPARE(listed(*dialog, 0), (QStringList{"**", "81**", "E40A**", "E4BA**"}));
    QCOMPARE(listed(*dialog, 1), (QStringList{"2", "4", "3", "1"}));   // each tab's place
    QCOMPARE(listed(*dialog, 2), (QStringList{"1", "3", "1", "2"}));   // filled cells

    // A click shows the block; the list stays open for the next.
    QTableView* list = dialog->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(window.table().currentTab(), 3);
    QVERIFY(window.grid().GridImage->isVisible());

    // In file order, and with the keyboard: Down and Enter.
    dialog->orderBox()->setFocus();
    QTest::keyClick(dialog->orderBox(), Qt::Key_Down);
    QCOMPARE(listed(*dialog, 0), (QStringList{"E4BA**", "**", "E40A**", "81**"}));
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(window.table().currentTab(), 1);
    QVERIFY(dialog->isVisible());

    // A block added later stands last among the tabs, and in its code's place in the list.
    dialog->orderBox()->setCurrentIndex(0);
    window.tabs().FirstValue->setText(QStringLiteral("82"));
    QTest::mouseClick(window.tabs().AddTabButton, Qt::LeftButton);
    QCOMPARE(window.table().tabCaption(4), std::u16string(u"82**"));
    QCOMPARE(listed(*dialog, 0), (QStringList{"**", "81**", "82**", "E40A**", "E4BA**"}));
    QCOMPARE(listed(*dialog, 2).at(2), QStringLiteral("0"));
    // Typing into a cell counts at once.
    TGridImage* grid = window.grid().GridImage;
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0x30, false) + QPoint(3, 3));
    QTest::keyClicks(grid, QStringLiteral("q"));
    QCOMPARE(listed(*dialog, 2).at(2), QStringLiteral("1"));
    QCOMPARE(dialog->list()->accessibleName(), QStringLiteral("Blocks"));
}

void TestBlockFinding::afterATabCommandCtrlZUndoesIt()
{
    Session s;
    TMainForm& window = s.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto undo = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); };

    // Delete Active on a block: another block is shown, and the grid takes the keys.
    QTest::mouseClick(window.tabs().DeleteActiveButton, Qt::LeftButton);
    QCOMPARE(window.table().tabCount(), 3);
    QCOMPARE(QApplication::focusWidget(), window.grid().GridImage);
    undo();
    QCOMPARE(window.table().tabCount(), 4);
    QCOMPARE(window.table().tabCaption(0), std::u16string(u"E4BA**"));

    // Delete All leaves no grid and disables the button: the keys go to "Add Table Block(s)".
    QTest::mouseClick(window.tabs().DelAllTabs, Qt::LeftButton);
    QCOMPARE(window.table().tabCount(), 0);
    QCOMPARE(QApplication::focusWidget(), window.tabs().AddTabButton);
    undo();
    QCOMPARE(window.table().tabCount(), 4);

    // Adding the Lexmora Codes tab shows no grid: the button pressed keeps the keys.
    QTest::mouseClick(window.tabs().AddLexmoraButton, Qt::LeftButton);
    QCOMPARE(window.table().currentTab(), 4);
    QCOMPARE(QApplication::focusWidget(), window.tabs().AddLexmoraButton);
    undo();
    QCOMPARE(window.table().tabCount(), 4);
    QVERIFY(!window.document().modified());
}

QTEST_MAIN(TestBlockFinding)
#include "tst_block_finding.moc"
