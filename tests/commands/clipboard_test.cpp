// Cells to and from the clipboard's texts: the three copy forms, the two line pastes, Clear, and the
// keys the options give the grid's actions.

#include "commands/cell_text.h"
#include "commands/clipboard.h"
#include "commands/clipboard_keys.h"

#include "document/table_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tabrix;

namespace {

using Cells = std::map<int, std::u16string>;

// Splits the cell number into its two hexadecimal digits: 0x4B gives "t4B", from 0x4B >> 4 = 4 and
// 0x4B & 15 = 11. The number must be in 0..255, since a larger one would index past the sixteen
// digits.
std::u16string label(int c)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    return std::u16string{u't', digits[c >> 4], digits[c & 15]};
}

// Cell c holds "t<c in hex>", so every text shows where it came from.
TGrid labelledBlock()
{
    TGrid block;
    for (int c = 0; c < kGridCells; ++c)
        block.setCell(c, label(c));
    return block;
}

// Cells that are not in the map stay as a new block has them, so a case lists only the cells that
// hold text.
TGrid blockOf(const Cells& cells)
{
    TGrid block;
    for (const auto& [cell, text] : cells)
        block.setCell(cell, text);
    return block;
}

// Marks the cells as selected and puts both LSC and CSC on lsc. An lsc of -1 leaves LSC at -1,
// while CSC goes to cell 0 so that it still names a cell.
GridSelection selectionOf(const std::vector<int>& cells, int lsc)
{
    GridSelection s;
    for (int c : cells)
        s.RealSelected[c] = true;
    s.LSC = lsc;
    s.CSC = lsc < 0 ? 0 : lsc;
    return s;
}

// Every cell of the block against the labelled block with `changed` applied ("" erased).
void expectBlock(const TGrid& block, const Cells& changed)
{
    // All cells are compared, not just the changed ones, so a write that lands on a wrong cell
    // fails as well. A cell without an entry must still hold its label, and an entry with an empty
    // text demands an empty cell.
    for (int c = 0; c < kGridCells; ++c) {
        const auto it = changed.find(c);
        const std::u16string expected = it == changed.end() ? label(c) : it->second;
        EXPECT_EQ(std::u16string(block.cell(c)), expected) << "cell " << c;
    }
}

// ---- copies ---------------------------------------------------------------------------------------

struct CopyCase {
    const char* name;
    Cells cells;
    std::vector<int> selected;
    std::u16string array;
    // Line breaks stand only between the cells here, while withPositions also has one after its
    // last cell.
    std::u16string lines;
    std::u16string withPositions;
    // One byte for each selected cell: its distance from the first selected one. Cells 41, 42 and
    // 45 give 0, 1, 4.
    std::vector<std::uint8_t> record;
};

class CopyForms : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyForms, BuildTextAndRecord)
{
    const CopyCase& c = GetParam();
    const TGrid block = blockOf(c.cells);
    // The emptiness check has to come first, because front() of an empty vector is undefined. The
    // case with no selection therefore runs with LSC at -1.
    const GridSelection s = selectionOf(c.selected, c.selected.empty() ? -1 : c.selected.front());
    EXPECT_EQ(SelectedCellsAsArray(block, s.RealSelected), c.array);
    EXPECT_EQ(SelectedCellsAsLines(s, block), c.lines);
    // Text and record come from one call and belong together: line n of the text is the cell that
    // byte n of the record places.
    const CellsWithPositions copied = SelectedCellsWithPositions(s, block);
    EXPECT_EQ(copied.text, c.withPositions);
    EXPECT_EQ(copied.record, c.record);
}

// An empty selected cell adds nothing to the array form but keeps its line in the other two. A
// filled cell that is not selected, such as 43 among the scattered ones, appears nowhere. The last
// case lists 30 before 20 and still expects the text of 20 first, with record 0 and 16: the order
// is that of the cells, not that of selecting.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, CopyForms,
    testing::Values(
        CopyCase{"EmptyCellInTheMiddle", {{0x10, u"A"}, {0x12, u"C"}}, {0x10, 0x11, 0x12},
                 u"AC", u"A\r\n\r\nC", u"A\r\n\r\nC\r\n", {0, 1, 2}},
        CopyCase{"ScatteredCells", {{0x41, u"A"}, {0x42, u"B"}, {0x45, u"E"}, {0x43, u"x"}}, {0x41, 0x42, 0x45},
                 u"ABE", u"A\r\nB\r\nE", u"A\r\nB\r\nE\r\n", {0, 1, 4}},
        CopyCase{"NothingSelected", {{0x41, u"A"}}, {}, u"", u"", u"", {}},
        CopyCase{"FirstAndLastCell", {{0x00, u"a"}, {0xFF, u"z"}}, {0x00, 0xFF}, u"az", u"a\r\nz", u"a\r\nz\r\n",
                 {0, 255}},
        CopyCase{"LongTextsAndSurrogates", {{0x20, u"the"}, {0x30, u"\U0001F600"}}, {0x30, 0x20},
                 u"the\U0001F600", u"the\r\n\U0001F600", u"the\r\n\U0001F600\r\n", {0, 16}}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// Lone CR and lone LF go as well as the CR LF pair, and so do breaks at the end of the text.
TEST(PasteArray, RemoveLineBreaksDropsEveryCrAndLf)
{
    EXPECT_EQ(RemoveLineBreaks(u"AB\r\nCD\rE\nF\n\n"), u"ABCDEF");
    EXPECT_EQ(RemoveLineBreaks(u""), u"");
}

// ---- As Array paste ---------------------------------------------------------------------------------

struct PasteArrayCase {
    const char* name;
    std::vector<int> selected;
    // The current cell, given apart from the selection and set after selectionOf, which would have
    // put it on the first selected cell.
    int csc;
    std::u16string text;
    // Holds each written cell once, so its size is also the count that the paste must return.
    Cells changed;
};

class PasteArrayCases : public testing::TestWithParam<PasteArrayCase> {};

TEST_P(PasteArrayCases, OneCharacterACell)
{
    const PasteArrayCase& c = GetParam();
    TGrid block = labelledBlock();
    GridSelection s = selectionOf(c.selected, c.selected.empty() ? -1 : c.selected.front());
    s.CSC = c.csc;
    EXPECT_EQ(PasteArray(s, block, c.text), static_cast<int>(c.changed.size()));
    expectBlock(block, c.changed);
}

// Consecutive characters from U+4E00, each a single UTF-16 unit. No two are alike and none occurs
// in a label, so a cell shows exactly which character reached it.
std::u16string letters(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char16_t>(0x4E00 + i);
    return text;
}

// The cells expected after pasting letters(): character i in cell first + i. It does not wrap, so
// first + count may not exceed 256; 0xF0 with 16 ends exactly at 0xFF.
Cells lettersFrom(int first, int count)
{
    Cells cells;
    for (int i = 0; i < count; ++i)
        cells[first + i] = std::u16string(1, static_cast<char16_t>(0x4E00 + i));
    return cells;
}

// With one cell selected the text runs on into the cells after it, and with several it fills only
// those, in order, so cell 50 keeps its label when four characters meet five cells. From F0 there
// is room for 16 of the 40 characters, and the rest is dropped rather than wrapped to 00. Of 300
// characters pasted at 00 only 255 are used, which leaves FF as it was. The text with a NUL is
// built with its length, 5, because construction from the pointer alone would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteArrayCases,
    testing::Values(
        PasteArrayCase{"LineBreaksDropped", {0x20}, 0x20, u"AB\r\nCD",
                       {{0x20, u"A"}, {0x21, u"B"}, {0x22, u"C"}, {0x23, u"D"}}},
        PasteArrayCase{"StopsAtTheBlockEnd", {0xF0}, 0xF0, letters(40), lettersFrom(0xF0, 16)},
        PasteArrayCase{"AtMost255Characters", {0x00}, 0x00, letters(300), lettersFrom(0x00, 255)},
        PasteArrayCase{"IntoSelectedCellsInOrder", {0x05, 0x10, 0x11, 0x40, 0x50}, 0x05, u"WXYZ",
                       {{0x05, u"W"}, {0x10, u"X"}, {0x11, u"Y"}, {0x40, u"Z"}}},
        PasteArrayCase{"SurrogatePairOneCell", {0x20}, 0x20, u"A\U0001F600B",
                       {{0x20, u"A"}, {0x21, u"\U0001F600"}, {0x22, u"B"}}},
        PasteArrayCase{"OnlyLineBreaksIsNothing", {0x20}, 0x20, u"\r\n", {}},
        // A NUL in a cell would end the table file there when it is next read.
        PasteArrayCase{"TextEndsAtItsFirstNul", {0x20}, 0x20, std::u16string(u"AB\0CD", 5), {{0x20, u"A"}, {0x21, u"B"}}}),
    [](const testing::TestParamInfo<PasteArrayCase>& info) { return std::string(info.param.name); });

// Without a selection the array paste falls back on CSC, whereas the line paste writes nothing in
// that state. Cell 20 becomes selected, and LSC is 0 afterwards, not 20.
TEST(PasteArray, NothingSelectedStartsAtTheCurrentCellAndSelectsIt)
{
    TGrid block = labelledBlock();
    GridSelection s;
    s.CSC = 0x20;
    EXPECT_EQ(PasteArray(s, block, u"xy"), 2);
    expectBlock(block, {{0x20, u"x"}, {0x21, u"y"}});
    EXPECT_TRUE(s.RealSelected[0x20]);
    EXPECT_EQ(s.LSC, 0);
}

// ---- As Lines paste ---------------------------------------------------------------------------------

struct PasteLinesCase {
    const char* name;
    std::vector<int> selected;
    // Kept apart from the selection so that a case can have a last cell but nothing selected,
    // which must write nothing.
    int lsc;
    std::u16string text;
    Cells changed;
};

class PasteLinesCases : public testing::TestWithParam<PasteLinesCase> {};

TEST_P(PasteLinesCases, WriteTheCells)
{
    const PasteLinesCase& c = GetParam();
    TGrid block = labelledBlock();
    GridSelection s = selectionOf(c.selected, c.lsc);
    // Copied before the paste, which takes the selection itself and could alter it.
    const CellSet before = s.RealSelected;
    // Erased cells count as written too: "a", an empty line and "c" return 3.
    EXPECT_EQ(PasteLines(s, block, c.text), static_cast<int>(c.changed.size()));
    expectBlock(block, c.changed);
    EXPECT_EQ(s.RealSelected, before);
    EXPECT_EQ(s.dirty().count(), c.changed.size());   // exactly the written cells are redrawn
}

// From a single cell the lines go on to the following cells and wrap from FF to 00, unlike the
// array paste, which stops at FF. With several cells selected only those are written, and
// whichever of lines or cells is left over is ignored. A break ends its line and starts no further
// one: "c" with CR LF after it is one line, and a lone LF is one empty line, which erases its
// cell. The text with a NUL is given its length of 9 units so that the part after the NUL really
// reaches the paste.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteLinesCases,
    testing::Values(
        PasteLinesCase{"OneCellWrapsPastFF", {0xFE}, 0xFE, u"x\r\ny\r\nz", {{0xFE, u"x"}, {0xFF, u"y"}, {0x00, u"z"}}},
        PasteLinesCase{"LinesRunOutBeforeSelectedCells", {0x05, 0x10, 0x11, 0x40}, 0x05, u"x\r\ny",
                       {{0x05, u"x"}, {0x10, u"y"}}},
        PasteLinesCase{"SelectedCellsRunOutFirst", {0x30, 0x31}, 0x30, u"x\ny\nz", {{0x30, u"x"}, {0x31, u"y"}}},
        PasteLinesCase{"NothingSelectedChangesNothing", {}, 0x20, u"x\r\ny", {}},
        PasteLinesCase{"EmptyTextHasNoLines", {0x20}, 0x20, u"", {}},
        PasteLinesCase{"CrLfLoneCrLoneLfAndTrailingBreak", {0x20}, 0x20, u"a\rb\nc\r\n",
                       {{0x20, u"a"}, {0x21, u"b"}, {0x22, u"c"}}},
        PasteLinesCase{"EmptyLineErasesItsCell", {0x20}, 0x20, u"a\r\n\r\nc",
                       {{0x20, u"a"}, {0x21, u""}, {0x22, u"c"}}},
        PasteLinesCase{"NulEndsTheText", {0x20}, 0x20, std::u16string(u"a\r\nb\0c\r\nd", 9),
                       {{0x20, u"a"}, {0x21, u"b"}}},
        PasteLinesCase{"LoneBreakIsOneEmptyLine", {0x20}, 0x20, u"\n", {{0x20, u""}}}),
    [](const testing::TestParamInfo<PasteLinesCase>& info) { return std::string(info.param.name); });

TEST(PasteLines, MoreThan256LinesOverwriteWhatThePasteWrote)
{
    TGrid block = labelledBlock();
    GridSelection s = selectionOf({0x00}, 0x00);
    std::u16string text;
    for (int i = 0; i < 300; ++i)
        text += u"L" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\n";
    EXPECT_EQ(PasteLines(s, block, text), 300);
    EXPECT_EQ(std::u16string(block.cell(0x00)), std::u16string(u"L") + static_cast<char16_t>(u'0' + 256 % 10));
    EXPECT_EQ(std::u16string(block.cell(0x2B)), std::u16string(u"L") + static_cast<char16_t>(u'0' + 299 % 10));
    EXPECT_EQ(std::u16string(block.cell(0x2C)), std::u16string(u"L") + static_cast<char16_t>(u'0' + 44 % 10));
}

// ---- With Positions paste ---------------------------------------------------------------------------

struct PastePositionsCase {
    const char* name;
    std::vector<int> selected;
    int lsc;
    std::u16string text;
    // The distance of each line's target from the cell at which the shape is laid down.
    std::vector<std::uint8_t> record;
    Cells changed;
};

class PastePositionsCases : public testing::TestWithParam<PastePositionsCase> {};

TEST_P(PastePositionsCases, KeepTheShape)
{
    const PastePositionsCase& c = GetParam();
    TGrid block = labelledBlock();
    GridSelection s = selectionOf(c.selected, c.lsc);
    EXPECT_EQ(PasteWithPositions(s, block, c.text, c.record), static_cast<int>(c.changed.size()));
    expectBlock(block, c.changed);
    EXPECT_EQ(s.dirty().count(), c.changed.size());
}

// A single selected cell takes the shape at its own position: 60 with offsets 0, 1, 4 writes 60,
// 61 and 64. Targets beyond FF are dropped, not wrapped: FD + 4 = 101 has no cell. With several
// cells selected a line is written only where its target is selected too, so "B" for 61 is lost
// and 70, which the shape does not touch, keeps its label. Offsets without a line are skipped, and
// text without a record writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PastePositionsCases,
    testing::Values(
        PastePositionsCase{"OneCellTakesTheWholeShape", {0x60}, 0x60, u"A\r\nB\r\nE\r\n", {0, 1, 4},
                           {{0x60, u"A"}, {0x61, u"B"}, {0x64, u"E"}}},
        PastePositionsCase{"TargetsPastFFAreDropped", {0xFD}, 0xFD, u"A\r\nB\r\nE\r\n", {0, 1, 4},
                           {{0xFD, u"A"}, {0xFE, u"B"}}},
        PastePositionsCase{"SelectionMasksTheShape", {0x60, 0x64, 0x70}, 0x60, u"A\r\nB\r\nE\r\n", {0, 1, 4},
                           {{0x60, u"A"}, {0x64, u"E"}}},
        PastePositionsCase{"NothingSelectedWritesNothing", {}, 0x60, u"A\r\n", {0}, {}},
        PastePositionsCase{"BytesWithoutALineAreSkipped", {0x60}, 0x60, u"A\r\n", {0, 1, 2}, {{0x60, u"A"}}},
        PastePositionsCase{"NoRecordNoPaste", {0x60}, 0x60, u"A\r\nB\r\n", {}, {}},
        PastePositionsCase{"CopiedEmptyCellErasesItsTarget", {0x30}, 0x30, u"A\r\n\r\nC\r\n", {0, 1, 2},
                           {{0x30, u"A"}, {0x31, u""}, {0x32, u"C"}}},
        PastePositionsCase{"WholeBlockShapeFromCell00", {0x00}, 0x00, u"a\r\nz\r\n", {0, 255},
                           {{0x00, u"a"}, {0xFF, u"z"}}}),
    [](const testing::TestParamInfo<PastePositionsCase>& info) { return std::string(info.param.name); });

// Cell 50 is selected but empty, so it must travel as an empty line. The offsets from 41 are 0, 4,
// 0F and 22, which at 10 give 10, 14, 1F and 32. The label in 1F is erased and counts among the 4
// cells written.
TEST(PasteWithPositions, ScatteredCopyLandsInTheSameShapeInAnotherBlock)
{
    TGrid source;
    source.setCell(0x41, u"A");
    source.setCell(0x45, u"E");
    source.setCell(0x63, u"Z");
    const GridSelection from = selectionOf({0x41, 0x45, 0x50, 0x63}, 0x41);
    const CellsWithPositions copied = SelectedCellsWithPositions(from, source);

    TGrid target = labelledBlock();
    GridSelection to = selectionOf({0x10}, 0x10);
    EXPECT_EQ(PasteWithPositions(to, target, copied.text, copied.record), 4);
    expectBlock(target, {{0x10, u"A"}, {0x14, u"E"}, {0x1F, u""}, {0x32, u"Z"}});
}

TEST(ClearSelectedCells, EmptiesTheSelectedCellsAndKeepsTheSelection)
{
    TGrid block = labelledBlock();
    GridSelection s = selectionOf({0x05, 0x80, 0xFF}, 0x05);
    const CellSet before = s.RealSelected;
    ClearSelectedCells(s, block);
    expectBlock(block, {{0x05, u""}, {0x80, u""}, {0xFF, u""}});
    EXPECT_EQ(s.RealSelected, before);
    EXPECT_EQ(s.dirty().count(), 3u);
}

// With all 256 cells cleared the block must report itself empty, the same as one that was never
// filled.
TEST(ClearSelectedCells, AWholeBlockLeavesItWithoutStorage)
{
    TGrid block = labelledBlock();
    GridSelection s;
    s.RealSelected.set();
    ClearSelectedCells(s, block);
    EXPECT_TRUE(block.isEmpty());
    EXPECT_EQ(s.dirty().count(), 256u);
}

// ---- keys ---------------------------------------------------------------------------------------------

struct KeysCase {
    const char* name;
    // The form that Ctrl+Ins and Shift+Ins act on; ctrl below is the one for Ctrl+X, Ctrl+C and
    // Ctrl+V.
    ClipboardForm ins;
    ClipboardForm ctrl;
    // [form][Cut, Copy, Paste]
    std::array<std::array<ClipboardKeys, 3>, 3> expected;
};

class ClipboardKeyCases : public testing::TestWithParam<KeysCase> {};

TEST_P(ClipboardKeyCases, GiveEachActionItsKeys)
{
    const KeysCase& c = GetParam();
    // The whole table is compared, so forms that neither option chose must come back without keys.
    EXPECT_EQ(AssignClipboardShortcuts(c.ins, c.ctrl), c.expected);
}

// The rows stand in the order array, lines, positions. When both options name the same form, its
// Copy and Paste carry two keys each, while Cut has only Ctrl+X. In the second case the array row
// stays empty because neither option chose it.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, ClipboardKeyCases,
    testing::Values(
        KeysCase{"BothOnArray", ClipboardForm::AsArray, ClipboardForm::AsArray,
                 {{{{{"Ctrl+X"}, {"Ctrl+Ins", "Ctrl+C"}, {"Shift+Ins", "Ctrl+V"}}}, {}, {}}}},
        // No key cuts with positions: the Ins keys give no Cut.
        KeysCase{"PositionsOnInsLinesOnCtrl", ClipboardForm::WithPositions, ClipboardForm::AsLines,
                 {{{}, {{{"Ctrl+X"}, {"Ctrl+C"}, {"Ctrl+V"}}}, {{{}, {"Ctrl+Ins"}, {"Shift+Ins"}}}}}}),
    [](const testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

} // namespace
