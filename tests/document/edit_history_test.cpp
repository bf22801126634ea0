// Undo and redo: every kind of change taken back to the table before it and done again to the
// table after it; runs of typing; the saved state; blocks moved into steps rather than copied.

#include "commands/cell_fill.h"
#include "commands/clipboard.h"
#include "commands/code_page_fill.h"
#include "document/edit_history.h"
#include "grid/grid_editing.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tabrix {
namespace {

// Everything Save would write, and the current tab.
struct Snapshot {
    std::vector<std::u16string> captions;
    std::vector<std::map<int, std::u16string>> blocks;
    int lexmora = -1;
    int extraList = -1;
    int current = -1;
    std::uint16_t codePage = 0;
    std::u16string lineBreaks, terminators, extraListText;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const TableModel& table)
{
    Snapshot s;
    s.captions = table.tabCaptions();
    for (const TGrid& block : table.Grids()) {
        std::map<int, std::u16string> cells;
        for (int c = 0; c < TGrid::kCells; ++c) {
            if (block.isDefined(c))
                cells[c] = std::u16string(block.cell(c));
        }
        s.blocks.push_back(std::move(cells));
    }
    s.lexmora = table.LexmoraTabIndex();
    s.extraList = table.ExtraListTabIndex();
    s.current = table.currentTab();
    s.codePage = table.CodePageIndex;
    s.lineBreaks = table.Memorazr();
    s.terminators = table.Memookon();
    s.extraListText = table.OtherMemo();
    return s;
}

void PrintTo(const Snapshot& s, std::ostream* os)
{
    *os << s.captions.size() << " tabs, current " << s.current << ", lexmora " << s.lexmora << ", extra "
        << s.extraList;
}

// 80** | Lexmora Codes | 81** | Extra List | **82, the third current; every block holds a few cells.
void buildTable(TableModel& table)
{
    const std::vector<std::u16string> captions = {u"80**", kLexmoraCaption, u"81**", kExtraListCaption, u"**82"};
    for (int t = 0; t < static_cast<int>(captions.size()); ++t) {
        if (t == 1)
            table.SetLexmoraTab(false, t);
        else if (t == 3)
            table.SetExtraListTab(false, t);
        else
            table.AddGrid();
    }
    table.AppendTabs(captions);
    for (int g = 0; g < 3; ++g) {
        for (int c = 0x40; c < 0x48; ++c)
            table.grid(g).setCell(c, std::u16string(1, static_cast<char16_t>(u'a' + g + c - 0x40)));
        table.grid(g).setCell(0xF0, u"a longer text");
    }
    table.setMemorazr(u"0A\r\n");
    table.setMemookon(u"00\r\n");
    table.setOtherMemo(u"41=A\r\n");
    table.setCurrentTab(2);
}

// A selection of the cells from `first` to `last` in block 1 (tab "81**").
GridSelection selectRange(int first, int last)
{
    GridSelection selection;
    for (int c = first; c <= last; ++c)
        selection.RealSelected[c] = true;
    selection.LSC = first;
    selection.CSC = first;
    return selection;
}

using CellCommand = std::function<void(GridSelection&, TGrid&)>;
using TableCommand = std::function<void(TableModel&, EditHistory&)>;

// A cell command on block 1 (tab "81**" at first), shown and recorded as the window records it: the block
// as it was against the block as it is.
TableCommand onCells(CellCommand command, int first = 0x40, int last = 0x40)
{
    return [command, first, last](TableModel& table, EditHistory& history) {
        constexpr int grid = 1;
        table.setCurrentTab(table.TabOfGrid(grid));   // the block is shown
        const TGrid before = table.grid(grid);
        GridSelection selection = selectRange(first, last);
        command(selection, table.grid(grid));
        history.recordCells(u"Cells", grid, CellChanges::between(before, table.grid(grid)));
    };
}

void fill(GridSelection& selection, TGrid& block, std::u16string_view text)
{
    (void)FillFromText({selection.RealSelected, selection.LSC, selection.CSC}, block, u"", u"1", text);
}

struct StepCase {
    const char* name;
    TableCommand command;
    int tab = 2;   // the current tab the command starts on
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const StepCase kSteps[] = {
    {"Typing", onCells([](GridSelection& s, TGrid& b) { (void)TypeOnGrid(s, b, u"語", false); })},
    {"Backspace", onCells([](GridSelection& s, TGrid& b) { (void)TypeOnGrid(s, b, u"\b", false); }, 0x41, 0x41)},
    {"InPlaceEdit", onCells([](GridSelection&, TGrid& b) { b.setCell(0x40, u"edited text"); })},
    {"FillCells", onCells([](GridSelection& s, TGrid& b) { fill(s, b, std::u16string(255, u'z')); })},
    {"FillOverLongText", onCells([](GridSelection& s, TGrid& b) { fill(s, b, u"xy"); }, 0xF0, 0xF1)},
    {"CodePageFill", onCells([](GridSelection& s, TGrid& b) { fill(s, b, CodePageFillText(1251, 0x80)); })},
    {"PasteArray", onCells([](GridSelection& s, TGrid& b) { (void)PasteArray(s, b, u"PQRS"); })},
    {"PasteLines", onCells([](GridSelection& s, TGrid& b) { (void)PasteLines(s, b, u"one\r\ntwo\r\n\r\nfour"); })},
    {"PasteWithPositions", onCells([](GridSelection& s, TGrid& b) {
         const std::uint8_t record[] = {0, 3, 17};
         (void)PasteWithPositions(s, b, u"p\r\nq\r\nr\r\n", record);
     })},
    {"ClearAndCut", onCells([](GridSelection& s, TGrid& b) { ClearSelectedCells(s, b); }, 0x00, 0xFF)},
    {"MoveRight", onCells([](GridSelection& s, TGrid& b) { (void)MoveSelectedCells(s, b, MoveDirection::Right); },
                          0x40, 0x43)},
    {"MoveUp", onCells([](GridSelection& s, TGrid& b) { (void)MoveSelectedCells(s, b, MoveDirection::Up); }, 0x44,
                       0x47)},
    {"AddBlock", [](TableModel& t, EditHistory& h) { (void)AddTableBlocks(t, h, {u"90", u"", false}); }},
    {"AddRange", [](TableModel& t, EditHistory& h) { (void)AddTableBlocks(t, h, {u"9000", u"90FF", false}); }},
    {"AddRangeSomeExisting",
     [](TableModel& t, EditHistory& h) { (void)AddTableBlocks(t, h, {u"7F", u"82", true}); }},
    {"AddLexmoraCodes",
     [](TableModel& t, EditHistory& h) {
         (void)DeleteActive(t, h);
         (void)AddLexmoraCodes(t, h);
     },
     1},
    {"AddExtraList",
     [](TableModel& t, EditHistory& h) {
         (void)DeleteActive(t, h);
         (void)AddExtraList(t, h);
         setListText(t, TableList::ExtraList, u"0A=\r\n");   // travels with the tab it was typed on
     },
     3},
    {"ChangeType", [](TableModel& t, EditHistory& h) { (void)ChangeType(t, h, {u"A0", u"", true}); }},
    {"DeleteActiveBlock", [](TableModel& t, EditHistory& h) { (void)DeleteActive(t, h); }},
    {"DeleteFirstTab", [](TableModel& t, EditHistory& h) { (void)DeleteActive(t, h); }, 0},
    {"DeleteLexmoraCodes", [](TableModel& t, EditHistory& h) { (void)DeleteActive(t, h); }, 1},
    {"DeleteExtraList", [](TableModel& t, EditHistory& h) { (void)DeleteActive(t, h); }, 3},
    {"DeleteAll", [](TableModel& t, EditHistory& h) { (void)DeleteAll(t, h); }},
    {"DeleteAllThenAdd",
     [](TableModel& t, EditHistory& h) {
         (void)DeleteAll(t, h);
         (void)AddTableBlocks(t, h, {u"00", u"03", false});
     }},
    {"DragTabRight", [](TableModel& t, EditHistory& h) { (void)DragTab(t, h, 4); }},
    {"DragTabToFront", [](TableModel& t, EditHistory& h) { (void)DragTab(t, h, 0); }},
    {"DragTabPlaceByPlace",
     [](TableModel& t, EditHistory& h) {
         for (int to : {3, 4, 3, 2, 1})
             (void)DragTab(t, h, to);
     }},
    {"EditList",
     [](TableModel& t, EditHistory& h) {
         const std::u16string before = t.OtherMemo();
         t.setOtherMemo(u"41=A\r\n42=B\r\n");
         h.recordList(u"Edit List", TableList::ExtraList, before, t.OtherMemo(), true);
     },
     3},
    {"CreateEmptyCells",
     [](TableModel& t, EditHistory& h) {
         const std::u16string before = t.OtherMemo();
         std::u16string after = before;
         for (const std::u16string& line : EmptyCellsLines(u"0A", u"0D"))
             after += line + u"\r\n";
         t.setOtherMemo(std::move(after));
         h.recordList(u"Create", TableList::ExtraList, before, t.OtherMemo(), false);
     },
     3},
    {"SetCodePage",
     [](TableModel& t, EditHistory& h) {
         t.CodePageIndex = 7;
         h.recordCodePage(u"Set Code Page", 0, 7);
     }},
    {"SeveralKinds",
     [](TableModel& t, EditHistory& h) {
         onCells([](GridSelection& s, TGrid& b) { fill(s, b, u"kana"); })(t, h);
         (void)DragTab(t, h, 0);
         (void)AddTableBlocks(t, h, {u"10", u"12", false});
         t.setCurrentTab(4);
         (void)DeleteActive(t, h);
         onCells([](GridSelection& s, TGrid& b) { ClearSelectedCells(s, b); }, 0x40, 0x44)(t, h);
     }},
};

class StepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTest, UndoGivesTheTableBeforeAndRedoTheTableAfter)
{
    TableModel table;
    buildTable(table);
    table.setCurrentTab(GetParam().tab);
    EditHistory history;
    const Snapshot before = snapshot(table);
    GetParam().command(table, history);
    const Snapshot after = snapshot(table);
    ASSERT_NE(before, after);
    ASSERT_TRUE(history.canUndo());

    for (int round = 0; round < 2; ++round) {
        while (history.canUndo())
            (void)history.undo(table);
        EXPECT_EQ(snapshot(table), before) << "round " << round;
        EXPECT_TRUE(history.atSavedState());
        while (history.canRedo())
            (void)history.redo(table);
        EXPECT_EQ(snapshot(table), after) << "round " << round;
        EXPECT_FALSE(history.atSavedState());
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, StepTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- runs, places, names ----------------------------------------------------------------------------

void type(TableModel& table, EditHistory& history, GridSelection& selection, int grid, std::u16string_view text)
{
    for (char16_t ch : text) {
        const TGrid before = table.grid(grid);
        (void)TypeOnGrid(selection, table.grid(grid), std::u16string_view(&ch, 1), false);
        history.recordCells(u"Typing", grid, CellChanges::between(before, table.grid(grid)), true);
    }
}

TEST(EditHistory, TypingIsOneStepUntilAnotherCommandOrAClick)
{
    TableModel table;
    buildTable(table);
    EditHistory history;
    GridSelection selection = selectRange(0x10, 0x10);
    type(table, history, selection, 1, u"abc");
    EXPECT_EQ(history.stepCount(), 1U);
    EXPECT_EQ(history.undoName(), u"Typing");

    history.endRun();   // a click
    type(table, history, selection, 1, u"de");
    EXPECT_EQ(history.stepCount(), 2U);

    const TGrid beforeFill = table.grid(1);
    GridSelection all = selectRange(0x30, 0x32);
    fill(all, table.grid(1), u"xyz");
    history.recordCells(u"Fill Cells", 1, CellChanges::between(beforeFill, table.grid(1)));
    type(table, history, selection, 1, u"f");
    EXPECT_EQ(history.stepCount(), 4U);

    (void)history.undo(table);
    (void)history.undo(table);
    (void)history.undo(table);
    EXPECT_EQ(table.grid(1).cell(0x12), u"c");
    EXPECT_EQ(table.grid(1).cell(0x13), u"");
    (void)history.undo(table);
    EXPECT_EQ(table.grid(1).cell(0x10), u"");
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, ADragIsOneStepAndADragBackLeavesNone)
{
    TableModel table;
    buildTable(table);
    EditHistory history;
    for (int to : {3, 4, 3})
        (void)DragTab(table, history, to);
    EXPECT_EQ(history.stepCount(), 1U);
    EXPECT_EQ(history.undoName(), u"Drag Tab");
    (void)DragTab(table, history, 2);
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, TypingThenErasingItAllLeavesNoStep)
{
    TableModel table;
    buildTable(table);
    EditHistory history;
    GridSelection selection = selectRange(0x10, 0x10);
    type(table, history, selection, 1, u"ab\b\b");
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.atSavedState());
}

TEST(EditHistory, UndoShowsTheStepsTabAndCellsAndNamesTheSteps)
{
    TableModel table;
    buildTable(table);
    EditHistory history;
    onCells([](GridSelection& s, TGrid& b) { fill(s, b, u"wxyz"); }, 0x20, 0x23)(table, history);
    table.setCurrentTab(0);
    EXPECT_EQ(history.undoName(), u"Cells");
    EXPECT_EQ(history.redoName(), u"");

    const StepPlace place = history.undo(table);
    EXPECT_EQ(place.tab, 2);
    EXPECT_EQ(table.currentTab(), 2);
    CellSet expected;
    for (int c = 0x20; c <= 0x23; ++c)
        expected.set(c);
    EXPECT_EQ(place.cells, expected);
    EXPECT_EQ(history.redoName(), u"Cells");
    EXPECT_EQ(history.undoName(), u"");
}

TEST(EditHistory, TheSavedStateIsFoundAgainByUndoAndRedoUntilANewStepLeavesItsLine)
{
    TableModel table;
    buildTable(table);
    EditHistory history;
    const auto step = [&](std::u16string_view text) {
        onCells([text](GridSelection& s, TGrid& b) { fill(s, b, text); })(table, history);
    };
    step(u"a");
    step(u"b");
    history.markSaved();
    EXPECT_TRUE(history.atSavedState());
    step(u"c");
    EXPECT_FALSE(history.atSavedState());
    (void)history.undo(table);
    EXPECT_TRUE(history.atSavedState());
    (void)history.undo(table);
    EXPECT_FALSE(history.atSavedState());
    (void)history.redo(table);
    EXPECT_TRUE(history.atSavedState());

    // Back one step and a new change there: the saved table can no longer be reached.
    (void)history.undo(table);
    step(u"d");
    EXPECT_FALSE(history.canRedo());
    while (history.canUndo()) {
        EXPECT_FALSE(history.atSavedState());
        (void)history.undo(table);
    }
    EXPECT_FALSE(history.atSavedState());

    history.clear();   // Open and New
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.atSavedState());

    // A change that is no step (another code page to save in): undoing back does not reach the file.
    step(u"e");
    history.markSaved();
    step(u"f");
    history.forgetSavedState();
    (void)history.undo(table);
    EXPECT_FALSE(history.atSavedState());
}

TEST(EditHistory, ListEditsJoinUntilTheRunEnds)
{
    TableModel table;
    buildTable(table);
    EditHistory history;
    const auto edit = [&](std::u16string text) {
        const std::u16string before = table.OtherMemo();
        table.setOtherMemo(text);
        history.recordList(u"Edit Extra List", TableList::ExtraList, before, text, true);
    };
    edit(u"41=A\r\n4");
    edit(u"41=A\r\n42");
    EXPECT_EQ(history.stepCount(), 1U);
    history.endRun();
    edit(u"41=A\r\n42=");
    EXPECT_EQ(history.stepCount(), 2U);
    (void)history.undo(table);
    EXPECT_EQ(table.OtherMemo(), u"41=A\r\n42");
    EXPECT_EQ(history.undo(table).tab, table.ExtraListTabIndex());
    EXPECT_EQ(table.OtherMemo(), u"41=A\r\n");
}

// Deleting moves the blocks into the step and undoing moves them back: the texts stay where they were.
TEST(EditHistory, DeletedBlocksAreMovedNotCopied)
{
    TableModel table;
    buildTable(table);
    EditHistory history;
    const char16_t* lastBlock = table.grid(2).cell(0xF0).data();
    const char16_t* currentBlock = table.grid(1).cell(0xF0).data();
    (void)DeleteActive(table, history);
    (void)DeleteAll(table, history);
    (void)history.undo(table);
    (void)history.undo(table);
    EXPECT_EQ(table.grid(2).cell(0xF0).data(), lastBlock);
    EXPECT_EQ(table.grid(1).cell(0xF0).data(), currentBlock);
    (void)history.redo(table);
    (void)history.redo(table);
    (void)history.undo(table);
    EXPECT_EQ(table.grid(0).cell(0xF0), u"a longer text");
    EXPECT_EQ(table.grid(1).cell(0xF0).data(), lastBlock);
}

TEST(CellChanges, KeepOnlyTheChangedCellsAndMergeFirstBeforeWithLastAfter)
{
    TGrid block;
    block.setCell(1, u"one");
    block.setCell(2, u"two");
    TGrid first = block;
    first.setCell(1, u"uno");
    first.setCell(3, u"tres");
    TGrid second = first;
    second.setCell(1, u"one");   // back as it began
    second.setCell(2, u"dos");

    CellChanges changes = CellChanges::between(block, first);
    EXPECT_EQ(changes.cells().count(), 2U);
    changes.merge(CellChanges::between(first, second));
    CellSet expected;
    expected.set(2);
    expected.set(3);
    EXPECT_EQ(changes.cells(), expected);
    EXPECT_EQ(changes.before(0), u"two");
    EXPECT_EQ(changes.after(0), u"dos");
    EXPECT_EQ(changes.before(1), u"");
    EXPECT_EQ(changes.after(1), u"tres");
}

} // namespace
} // namespace tabrix
