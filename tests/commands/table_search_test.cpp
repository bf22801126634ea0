// Finding texts over the whole table and going to a code, with tabs in different places.

#include "commands/table_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabrix {
namespace {

// "**" | 81** | Lexmora Codes | **90 | Extra List | 82**
void buildTable(TableModel& table)
{
    const std::vector<std::u16string> captions = {u"**", u"81**", kLexmoraCaption, u"**90", kExtraListCaption,
                                                  u"82**"};
    // Tabs are added strictly in caption order, with the two special ones at positions 2 and 4, so
    // a caption's index is also its tab and grid number. The captions are set only once all the
    // tabs exist.
    for (int t = 0; t < static_cast<int>(captions.size()); ++t) {
        if (t == 2)
            table.SetLexmoraTab(false, t);
        else if (t == 4)
            table.SetExtraListTab(false, t);
        else
            table.AddGrid();
    }
    table.AppendTabs(captions);
    table.grid(0).setCell(0x41, u"A");
    table.grid(1).setCell(0x40, u"語");
    table.grid(1).setCell(0x41, u"語る");
    table.grid(2).setCell(0x00, u"物語");
    table.grid(3).setCell(0xFF, u"語");
    table.setOtherMemo(u"語=語\r\n");   // lists are not searched
}

// With false a cell matches when it contains the text, with true only when it equals it, which
// drops the longer texts in 1/41 and 2/00. Each search replaces the matches of the one before, and
// an empty text finds nothing rather than every cell.
TEST(CellMatches, FindsCellsInTabOrderContainingOrEqualToTheText)
{
    TableModel table;
    buildTable(table);
    CellMatches matches;
    matches.search(table, u"語", false);
    ASSERT_EQ(matches.count(), 4);
    EXPECT_EQ(matches.at(0), (CellPlace{1, 0x40}));
    EXPECT_EQ(matches.at(1), (CellPlace{1, 0x41}));
    EXPECT_EQ(matches.at(2), (CellPlace{2, 0x00}));
    EXPECT_EQ(matches.at(3), (CellPlace{3, 0xFF}));

    matches.search(table, u"語", true);
    ASSERT_EQ(matches.count(), 2);
    EXPECT_EQ(matches.at(1), (CellPlace{3, 0xFF}));

    matches.search(table, u"a", false);   // letter case counts
    EXPECT_EQ(matches.count(), 0);
    matches.search(table, u"", false);
    EXPECT_EQ(matches.count(), 0);
}

// The results are indexes into the four matches 1/40, 1/41, 2/00 and 3/FF. atOrAfter accepts the
// given place itself, while after and before do not. The place need not be a match: from 1/42 the
// next is index 2. Past the last match comes 0, ahead of the first comes 3, and without matches
// the answer is -1.
TEST(CellMatches, NextAndPreviousWrapAroundTheTable)
{
    TableModel table;
    buildTable(table);
    CellMatches matches;
    matches.search(table, u"語", false);
    EXPECT_EQ(matches.atOrAfter({1, 0x40}), 0);
    EXPECT_EQ(matches.after({1, 0x40}), 1);
    EXPECT_EQ(matches.atOrAfter({1, 0x42}), 2);
    EXPECT_EQ(matches.after({3, 0xFF}), 0);
    EXPECT_EQ(matches.before({1, 0x40}), 3);
    EXPECT_EQ(matches.before({2, 0x10}), 2);
    EXPECT_EQ(matches.atOrAfter({0, 0}), 0);

    matches.search(table, u"none", false);
    EXPECT_EQ(matches.after({0, 0}), -1);
    EXPECT_EQ(matches.before({0, 0}), -1);
}

struct CodeCase {
    const char* code;
    CodeLookup result;
    int tab;
    int cell;
};

class FindCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FindCodeTest, GoesToTheTabAndCellOfTheCode)
{
    TableModel table;
    buildTable(table);
    const CodeCase& c = GetParam();
    // Widens the code character by character, which is right here because the codes are plain
    // ASCII.
    const std::u16string code(c.code, c.code + std::char_traits<char>::length(c.code));
    const CodeTarget target = FindCode(table, code);
    EXPECT_EQ(target.result, c.result);
    // Tab and cell mean something only for a found code; the -1 values in the other cases are not
    // compared.
    if (c.result == CodeLookup::Found) {
        EXPECT_EQ(target.tab, c.tab);
        EXPECT_EQ(target.cell, c.cell);
    }
}

// The stars in a caption stand for the byte that picks the cell: 8140 is cell 40 of "81**", but
// 4190 is cell 41 of "**90". Surrounding blanks, a closing "=" and lower case are accepted. 8340
// is a proper code that no caption covers, while three digits, a "G" or a bare "=" are not codes
// at all.
INSTANTIATE_TEST_SUITE_P(Codes, FindCodeTest,
                         ::testing::Values(CodeCase{"8140", CodeLookup::Found, 1, 0x40},
                                           CodeCase{"8140=", CodeLookup::Found, 1, 0x40},
                                           CodeCase{" 81ff ", CodeLookup::Found, 1, 0xFF},
                                           CodeCase{"41", CodeLookup::Found, 0, 0x41},
                                           CodeCase{"4190", CodeLookup::Found, 3, 0x41},
                                           // both "82**" (cell 90) and "**90" hold it: the first tab wins
                                           CodeCase{"8290", CodeLookup::Found, 3, 0x82},
                                           CodeCase{"8340", CodeLookup::NoTab, -1, -1},
                                           CodeCase{"814", CodeLookup::NotACode, -1, -1},
                                           CodeCase{"81G0", CodeLookup::NotACode, -1, -1},
                                           CodeCase{"=", CodeLookup::NotACode, -1, -1}));

} // namespace
} // namespace tabrix
