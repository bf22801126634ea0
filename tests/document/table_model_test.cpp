#include "document/table_model.h"
#include "document/table_reader.h"

#include <gtest/gtest.h>

#include <array>

namespace tabrix {
namespace {

// Builds a table whose tabs have the given captions; blocks are added for every ordinary caption.
void buildTabs(TableModel& table, const std::vector<std::u16string>& captions)
{
    TArrayOfWideString batch;
    for (const auto& caption : captions) {
        const int index = static_cast<int>(batch.size());
        if (caption == kLexmoraCaption)
            table.SetLexmoraTab(false, index);
        else if (caption == kExtraListCaption)
            table.SetExtraListTab(false, index);
        else
            table.AddGrid();
        batch.push_back(caption);
    }
    table.AppendTabs(batch);
}

struct MappingCase {
    std::vector<std::u16string> tabs;
    std::vector<int> tabOfGrid;   // expected TabOfGrid for each grid
};

class TabGridMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(TabGridMapping, GridOfTabAndTabOfGridAreInverseWhereverSpecialTabsStand)
{
    TableModel table;
    buildTabs(table, GetParam().tabs);
    const auto& expected = GetParam().tabOfGrid;
    ASSERT_EQ(table.Grids().size(), expected.size());
    for (int g = 0; g < static_cast<int>(expected.size()); ++g) {
        EXPECT_EQ(table.TabOfGrid(g), expected[g]) << "grid " << g;
        EXPECT_EQ(table.GridOfTab(expected[g]), g) << "grid " << g;
        EXPECT_TRUE(table.isBlockTab(expected[g]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TabGridMapping,
    ::testing::Values(
        MappingCase{{u"**", u"81**", u"82**"}, {0, 1, 2}},
        MappingCase{{u"**", u"Lexmora Codes", u"Extra List", u"81**"}, {0, 3}},
        MappingCase{{u"Lexmora Codes", u"Extra List", u"**"}, {2}},
        MappingCase{{u"**", u"Extra List", u"Lexmora Codes", u"81**"}, {0, 3}},
        MappingCase{{u"Extra List", u"**", u"Lexmora Codes", u"81**", u"82**"}, {1, 3, 4}},
        MappingCase{{u"**", u"81**", u"Lexmora Codes"}, {0, 1}}));

TEST(TableModel, AppendTabsMakesTheFirstTabCurrentOnlyWhenTheListWasEmpty)
{
    TableModel table;
    EXPECT_EQ(table.currentTab(), -1);
    table.AddGrid();
    table.AppendTabs({u"**"});
    EXPECT_EQ(table.currentTab(), 0);
    table.AddGrid();
    table.AddGrid();
    table.AppendTabs({u"81**", u"82**"});
    EXPECT_EQ(table.currentTab(), 0);
    EXPECT_EQ(table.tabCaptions(), (TArrayOfWideString{u"**", u"81**", u"82**"}));
}

TEST(TableModel, SpecialTabsAddedByCommandsAreAppendedAtTheEnd)
{
    TableModel table;
    buildTabs(table, {u"**"});
    table.SetLexmoraTab(true, table.tabCount());
    table.SetExtraListTab(true, table.tabCount());
    EXPECT_EQ(table.tabCaptions(), (TArrayOfWideString{u"**", u"Lexmora Codes", u"Extra List"}));
    EXPECT_EQ(table.LexmoraTabIndex(), 1);
    EXPECT_EQ(table.ExtraListTabIndex(), 2);
}

TEST(TableModel, ResetTableEmptiesEverythingButTheDocumentState)
{
    TableModel table;
    buildTabs(table, {u"**", u"Lexmora Codes", u"Extra List"});
    table.grid(0).setCell(0x41, u"A");
    table.setMemorazr(u"0A\r\n");
    table.setMemookon(u"00\r\n");
    table.setOtherMemo(u"41=B\r\n");
    table.setEmptyCellsRange(u"10", u"20");
    table.TableFileName = u"/tmp/x.tbl";
    table.CodePageIndex = 3;

    table.ResetTable();

    EXPECT_EQ(table.tabCount(), 0);
    EXPECT_EQ(table.currentTab(), -1);
    EXPECT_TRUE(table.Grids().empty());
    EXPECT_EQ(table.LexmoraTabIndex(), -1);
    EXPECT_EQ(table.ExtraListTabIndex(), -1);
    EXPECT_TRUE(table.Memorazr().empty() && table.Memookon().empty() && table.OtherMemo().empty());
    EXPECT_TRUE(table.FirstC().empty() && table.SecondC().empty());
    EXPECT_EQ(table.TableFileName, u"/tmp/x.tbl");
    EXPECT_EQ(table.CodePageIndex, 3);
}

TEST(TableModel, ResetOfAnEmptyTableTellsNobody)
{
    struct Spy : TableObserver {
        int calls = 0;
        void tabsCleared() override { ++calls; }
        void specialTextsChanged() override { ++calls; }
    } spy;
    TableModel table;
    table.addObserver(&spy);
    table.ResetTable();
    EXPECT_EQ(spy.calls, 0);
}

TEST(TGrid, EmptyBlockHasNoCellStorageUntilACellIsWritten)
{
    TGrid grid;
    EXPECT_FALSE(grid.hasStorage());
    EXPECT_TRUE(grid.isEmpty());
    for (int c = 0; c < TGrid::kCells; ++c)
        EXPECT_TRUE(grid.cell(c).empty());
    grid.setCell(0x40, u"");
    EXPECT_FALSE(grid.hasStorage());

    grid.setCell(0xFF, u"\u0416");
    EXPECT_FALSE(grid.isEmpty());
    TGrid copy = grid;
    grid.setCell(0xFF, u"");
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(copy.cell(0xFF), u"\u0416");
    EXPECT_THROW((void)grid.cell(256), std::out_of_range);
}


TEST(TGrid, CellsKeepTheirTextsThroughOverwritesErasesAndCopies)
{
    // A reference model of the block, checked after every step: short and long texts, written in
    // and out of cell order, overwritten longer and shorter, erased, and copied from the block
    // itself (a view into its own buffer).
    TGrid grid;
    std::array<std::u16string, TGrid::kCells> expected;
    const auto write = [&](int c, std::u16string_view text) {
        expected[c] = std::u16string(text);
        grid.setCell(c, text);
        for (int i = 0; i < TGrid::kCells; ++i)
            ASSERT_EQ(grid.cell(i), expected[i]) << "cell " << i;
    };
    write(0x80, u"A");
    write(0x10, u"long text, out of line");
    write(0xFF, u"\u65E5\u672C");
    write(0x10, u"B");
    write(0x80, std::u16string(300, u'x'));
    write(0x81, grid.cell(0x80));
    write(0x00, grid.cell(0xFF));
    write(0x80, u"");
    for (int round = 0; round < 50; ++round)
        write(0x81, std::u16string(static_cast<std::size_t>(3 + round % 7), static_cast<char16_t>(u'a' + round % 26)));
    for (int c = 0; c < TGrid::kCells; ++c)
        write(c, c % 3 ? std::u16string(1, static_cast<char16_t>(0x400 + c)) : u"text " + std::u16string(1, char16_t(c)));
    EXPECT_EQ(grid.cellCount(), TGrid::kCells);

    const TGrid copy = grid;
    for (int c = 0; c < TGrid::kCells; ++c)
        grid.setCell(c, u"");
    EXPECT_FALSE(grid.hasStorage());
    for (int c = 0; c < TGrid::kCells; ++c)
        EXPECT_EQ(copy.cell(c), expected[c]);
}

// The Extra List's lines that define a cell's code again, counted per cell whatever the case of
// their letters, and counted anew when the list changes.
TEST(TableModelTest, CountsTheExtraListsDefinitionsOfACellsCode)
{
    TableModel table;
    ReadTableLines(table, {u"41=A", u"8140=X", u"41=B", u"814a=Y", u"8140=Z", u"8140=W", u"814A=V"});
    const int plain = table.GridOfTab(table.findTab(u"**"));
    const int lead = table.GridOfTab(table.findTab(u"81**"));
    EXPECT_EQ(table.extraDefinitionsOf(plain, 0x41), 1);
    EXPECT_EQ(table.extraDefinitionsOf(lead, 0x40), 2);
    EXPECT_EQ(table.extraDefinitionsOf(lead, 0x4A), 1);
    EXPECT_EQ(table.extraDefinitionsOf(plain, 0x42), 0);
    table.setOtherMemo(u"42=b\r\n");
    EXPECT_EQ(table.extraDefinitionsOf(plain, 0x41), 0);
    EXPECT_EQ(table.extraDefinitionsOf(plain, 0x42), 1);
}

} // namespace
} // namespace tabrix
