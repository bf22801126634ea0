// The fill over a real block: which cells it reaches, what each gets, and what it leaves alone.

#include "commands/cell_fill.h"
#include "document/table_document.h"
#include "text/codepage.h"
#include "commands/cell_text.h"

#include "document/table_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tabrix {
namespace {

constexpr char16_t kOld[] = u"old";
constexpr int kCells = TGrid::kCells;

// The grid's selection as the fill sees it.
struct Selection {
    CellSet RealSelected;
    int LSC = -1;
    int CSC = 0;
    FillSelection fill() { return {RealSelected, LSC, CSC}; }
};

// n distinct characters, so every cell's text shows which part of the string it took.
std::u16string letters(std::size_t n)
{
    std::u16string text;
    for (std::size_t i = 0; i < n; ++i)
        text.push_back(static_cast<char16_t>(0x4E00 + i));
    return text;
}

// The texts of `count` cells from `first` on, one character each from `letters(...)` at `from`.
std::map<int, std::u16string> run(int first, int count, std::size_t from = 0)
{
    std::map<int, std::u16string> cells;
    for (int i = 0; i < count; ++i)
        cells[first + i] = std::u16string(1, static_cast<char16_t>(0x4E00 + from + static_cast<std::size_t>(i)));
    return cells;
}

struct FillCase {
    const char* name;
    std::vector<int> selected;   // RealSelected cells
    int csc;
    std::u16string emptyChar;
    std::u16string count;
    std::u16string source;
    std::map<int, std::u16string> expected;   // every other cell keeps "old"
    int cellsWritten;
};

class FillFromTextTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillFromTextTest, WritesExactlyTheCellsItReaches)
{
    const FillCase& c = GetParam();
    TGrid block;
    for (int cell = 0; cell < kCells; ++cell)
        block.setCell(cell, kOld);
    Selection selection;
    for (int cell : c.selected)
        selection.RealSelected[cell] = true;
    selection.CSC = c.csc;
    selection.LSC = c.selected.empty() ? -1 : c.selected.front();

    const FillOutcome outcome = FillFromText(selection.fill(), block, c.emptyChar, c.count, c.source);

    EXPECT_TRUE(outcome.filled);
    EXPECT_EQ(outcome.cellsWritten, c.cellsWritten);
    for (int cell = 0; cell < kCells; ++cell) {
        const auto it = c.expected.find(cell);
        EXPECT_EQ(std::u16string(block.cell(cell)), it == c.expected.end() ? kOld : it->second) << "cell " << cell;
    }
}

std::map<int, std::u16string> cells(std::initializer_list<std::pair<const int, std::u16string>> list)
{
    return std::map<int, std::u16string>(list);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillFromTextTest,
    ::testing::Values(
        FillCase{"OneCellStopsAtTheBlockEnd", {0xF0}, 0xF0, u"", u"1", letters(40), run(0xF0, 16), 16},
        // Only 255 characters are ever used: FF keeps its text.
        FillCase{"OneCellUsesAtMost255Characters", {0x00}, 0x00, u"", u"", letters(300), run(0x00, 255), 255},
        FillCase{"SeveralCellsInAscendingOrder", {0x40, 0x11, 0x05, 0x10, 0x50}, 0x40, u"", u"1", u"WXYZ",
                 cells({{0x05, u"W"}, {0x10, u"X"}, {0x11, u"Y"}, {0x40, u"Z"}}), 4},
        FillCase{"ThreePerCell", {0x20}, 0x20, u"", u"3", u"ABCDEFG",
                 cells({{0x20, u"ABC"}, {0x21, u"DEF"}, {0x22, u"G"}}), 3},
        FillCase{"CountZeroEmptiesEveryCellToTheEnd", {0xFC}, 0xFC, u"", u"0", u"AB",
                 cells({{0xFC, u""}, {0xFD, u""}, {0xFE, u""}, {0xFF, u""}}), 4},
        FillCase{"CountZeroEmptiesEverySelectedCell", {0x01, 0x09}, 0x01, u"", u"0", u"AB",
                 cells({{0x01, u""}, {0x09, u""}}), 2},
        // A character the count field's filter lets through is no number: 254 characters a cell.
        FillCase{"CountThatIsNoNumber", {0x00}, 0x00, u"", u"\u0450", letters(300),
                 cells({{0x00, letters(254)}, {0x01, std::u16string(1, char16_t(0x4E00 + 254))}}), 2},
        FillCase{"CountKeptToEightBits", {0x00}, 0x00, u"", u"257", u"ABC",
                 cells({{0x00, u"A"}, {0x01, u"B"}, {0x02, u"C"}}), 3},
        FillCase{"EmptyCharacterLeavesAnEmptyCell", {0x30}, 0x30, u"_", u"1", u"AB_D",
                 cells({{0x30, u"A"}, {0x31, u"B"}, {0x32, u""}, {0x33, u"D"}}), 4},
        FillCase{"EmptyCharacterTwoPerCell", {0x30}, 0x30, u"_", u"2", u"AB_D", cells({{0x30, u"AB"}, {0x31, u"D"}}), 2},
        FillCase{"EmptyCharacterDeletedEverywhereInAPiece", {0x30}, 0x30, u"_", u"2", u"A__B",
                 cells({{0x30, u"A"}, {0x31, u"B"}}), 2},
        // A character beyond U+FFFF is one character: never half of it in a cell.
        FillCase{"SurrogatePairsStayWhole", {0x00}, 0x00, u"", u"1", u"A\U0001F600\U00020BB7B",
                 cells({{0x00, u"A"}, {0x01, u"\U0001F600"}, {0x02, u"\U00020BB7"}, {0x03, u"B"}}), 4},
        FillCase{"SurrogatePairsCountAsOne", {0x00}, 0x00, u"", u"2", u"\U0001F600A\U00020BB7",
                 cells({{0x00, u"\U0001F600A"}, {0x01, u"\U00020BB7"}}), 2},
        FillCase{"NoSelectionStartsAtTheCurrentCell", {}, 0x20, u"", u"", u"AB", cells({{0x20, u"A"}, {0x21, u"B"}}), 2}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(FillFromText, NoSelectionSelectsTheCurrentCellAndMovesTheAnchorToZero)
{
    TGrid block;
    Selection selection;
    selection.CSC = 0x20;
    FillFromText(selection.fill(), block, u"", u"", u"AB");
    EXPECT_EQ(selection.RealSelected.count(), 1u);
    EXPECT_TRUE(selection.RealSelected[0x20]);
    EXPECT_EQ(selection.LSC, 0);
}

TEST(FillFromText, EmptyStringChangesNothingAndAsksForNoRedraw)
{
    TGrid block;
    block.setCell(0x20, u"x");
    Selection selection;
    selection.CSC = 0x20;
    const FillOutcome outcome = FillFromText(selection.fill(), block, u"", u"", u"");
    EXPECT_FALSE(outcome.filled);
    EXPECT_EQ(block.cell(0x20), u"x");
    EXPECT_FALSE(selection.RealSelected[0x20]);
    EXPECT_TRUE(outcome.redraw.none());
}

// Every selected cell is redrawn, those the string no longer reaches included; nothing else is.
TEST(FillFromText, MarksTheCellsToRedraw)
{
    TGrid block;
    Selection selection;
    for (int cell : {0x05, 0x10, 0x11, 0x40, 0x50})
        selection.RealSelected[cell] = true;
    const FillOutcome outcome = FillFromText(selection.fill(), block, u"", u"", u"WXYZ");
    std::bitset<256> expected;
    for (int cell : {0x05, 0x10, 0x11, 0x40, 0x50})
        expected.set(cell);
    EXPECT_EQ(outcome.redraw, expected);
}

TEST(FillCount, ReadsTheFieldAsTheFillDoes)
{
    EXPECT_EQ(FillCount(u""), 1);
    EXPECT_EQ(FillCount(u"0"), 0);
    EXPECT_EQ(FillCount(u"07"), 7);
    EXPECT_EQ(FillCount(u"99"), 99);
    EXPECT_EQ(FillCount(u"256"), 0);
    EXPECT_EQ(FillCount(u"-1"), 255);
    EXPECT_EQ(FillCount(u"1A"), 254);
    EXPECT_EQ(FillCount(u"-"), 254);
    EXPECT_EQ(FillCount(u" 1"), 254);
    EXPECT_EQ(FillCount(u"99999999999"), 254);
}

TEST(FilterCountKey, OnlyDigitsOfThePrintableRangePass)
{
    for (char16_t ch = u'0'; ch <= u'9'; ++ch)
        EXPECT_EQ(FilterCountKey(ch), ch);
    for (char16_t refused : {u' ', u'a', u'Z', u'-', u'\u0410', u'\u044F'})
        EXPECT_EQ(FilterCountKey(refused), 0) << int(refused);
    for (char16_t passes : {u'\b', u'\r', u'\x16', u'\u0450', u'\u4E00'})
        EXPECT_EQ(FilterCountKey(passes), passes) << int(passes);
}

TEST(FillPresets, AreTheSevenAlphabetsInMenuOrder)
{
    ASSERT_EQ(kFillPresets.size(), 7U);
    EXPECT_EQ(kFillPresets[0].text, u"123456789");
    EXPECT_EQ(kFillPresets[1].text.size(), 26U);
    EXPECT_EQ(kFillPresets[2].text.front(), u'a');
    const std::size_t lengths[] = {9, 26, 26, 33, 33, 32, 32};
    for (std::size_t i = 0; i < kFillPresets.size(); ++i)
        EXPECT_EQ(kFillPresets[i].text.size(), lengths[i]) << i;
    EXPECT_EQ(kFillPresets[3].text.substr(5, 3), u"ЕЁЖ");
    EXPECT_EQ(kFillPresets[4].text.substr(5, 3), u"еёж");
    EXPECT_EQ(kFillPresets[5].text.find(u'Ё'), std::u16string_view::npos);
    EXPECT_EQ(kFillPresets[6].text.find(u'ё'), std::u16string_view::npos);
    EXPECT_EQ(kFillPresets[6].caption, u"абвгдеж...я");
}

TEST(SelectedCellsAsArray, JoinsTheSelectedCellsInCellOrder)
{
    TGrid block;
    block.setCell(0x10, u"A");
    block.setCell(0x12, u"CD");
    block.setCell(0x13, u"not selected");
    CellSet selected;
    EXPECT_EQ(SelectedCellsAsArray(block, selected), u"");
    for (int cell : {0x12, 0x11, 0x10})
        selected[cell] = true;
    EXPECT_EQ(SelectedCellsAsArray(block, selected), u"ACD");
}

struct EmptyCellsCase {
    const char* name;
    std::u16string first;
    std::u16string second;
    std::vector<std::u16string> lines;
};

class EmptyCellsTest : public ::testing::TestWithParam<EmptyCellsCase> {};

TEST_P(EmptyCellsTest, GivesTheExtraListLines)
{
    EXPECT_EQ(EmptyCellsLines(GetParam().first, GetParam().second), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyCellsTest,
    ::testing::Values(EmptyCellsCase{"Up", u"0A", u"0C", {u"0A=", u"0B=", u"0C="}},
                      EmptyCellsCase{"Down", u"0C", u"0A", {u"0C=", u"0B=", u"0A="}},
                      EmptyCellsCase{"PaddedAcrossAByte", u"00FE", u"0100", {u"00FE=", u"00FF=", u"0100="}},
                      EmptyCellsCase{"OneCode", u"7F", u"7F", {u"7F="}},
                      EmptyCellsCase{"FirstOnly", u"7F", u"", {u"7F="}},
                      EmptyCellsCase{"SecondOnly", u"", u"8140", {u"8140="}},
                      EmptyCellsCase{"BothEmpty", u"", u"", {}},
                      EmptyCellsCase{"LengthsDiffer", u"0A", u"00C", {}},
                      EmptyCellsCase{"NotHexadecimal", u"0G", u"0A", {}}),
    [](const ::testing::TestParamInfo<EmptyCellsCase>& info) { return info.param.name; });

TEST(EmptyCells, AppendToTheExtraListAsOneStepAndMarkTheTableModified)
{
    TableDocument document;
    ASSERT_TRUE(document.addExtraList().changed);
    document.setList(TableList::ExtraList, u"41=A", u"Edit Extra List", false);   // no final line break
    const std::size_t steps = document.history().stepCount();
    EXPECT_TRUE(AppendExtraListLines(document, EmptyCellsLines(u"0A", u"0B")));
    EXPECT_EQ(document.table().OtherMemo(), u"41=A\r\n0A=\r\n0B=\r\n");
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(document.history().stepCount(), steps + 1);
    EXPECT_EQ(document.history().undoName(), u"Create Empty Cells");

    EXPECT_FALSE(AppendExtraListLines(document, {}));
    EXPECT_EQ(document.history().stepCount(), steps + 1);
}

class FillStringFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::path(::testing::TempDir()) / ("tabrix_fill_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path dir;
};

TEST_F(FillStringFile, LoadJoinsTheLinesWithoutBreaks)
{
    std::ofstream(dir / "abc.txt", std::ios::binary) << "\xEF\xBB\xBF" "AB\r\n\xD0\x96\nC\r\n";
    std::u16string text = u"unchanged";
    ASSERT_TRUE(LoadFillString(dir / "abc.txt", 0, text));
    EXPECT_EQ(text, u"ABЖC");

    // A byte file read in the code page it is told.
    std::ofstream(dir / "cp.txt", std::ios::binary) << "\xC6\xC7";
    ASSERT_TRUE(LoadFillString(dir / "cp.txt", 1251, text));
    EXPECT_EQ(text, u"ЖЗ");
}

// Kana rows in Shift-JIS and a Russian DOS alphabet, with neither mark nor cp line.
TEST_F(FillStringFile, LoadFindsTheCodePageOfAFileThatNamesNone)
{
    const std::u16string kana = u"あいうえおかきくけこさしすせそたちつてとなにぬねの";
    const std::u16string russian = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    for (const auto& [codePage, expected] : {std::pair{932, kana}, std::pair{866, russian}}) {
        std::ofstream(dir / "plain.txt", std::ios::binary | std::ios::trunc)
            << encodeText(static_cast<std::uint16_t>(codePage), expected.substr(0, 15)) << "\r\n"
            << encodeText(static_cast<std::uint16_t>(codePage), expected.substr(15)) << "\r\n";
        std::u16string text;
        ASSERT_TRUE(LoadFillString(dir / "plain.txt", 0, text));
        EXPECT_EQ(text, expected) << codePage;
    }
}

TEST_F(FillStringFile, MissingFileLeavesTheStringAndSaysWhy)
{
    std::u16string text = u"unchanged";
    std::string error;
    EXPECT_FALSE(LoadFillString(dir / "none.txt", 0, text, &error));
    EXPECT_EQ(text, u"unchanged");
    EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
}

TEST_F(FillStringFile, SaveWritesOneLinePerLineInTheCodePage)
{
    ASSERT_TRUE(SaveFillString(dir / "out.txt", u"АБ\r\nC\rD\nE", 1251, false));
    EXPECT_EQ(read(dir / "out.txt"), "\xC0\xC1\r\nC\r\nD\r\nE\r\n");
    ASSERT_TRUE(SaveFillString(dir / "id.txt", u"Ж", 1251, true));
    EXPECT_EQ(read(dir / "id.txt"), "cp1251\r\n\xC6\r\n");
}

} // namespace
} // namespace tabrix
