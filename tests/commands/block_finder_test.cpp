// Finding a block from the selector's text, and the blocks in code order, in a table whose tabs
// stand in file order with special tabs among them.

#include "commands/block_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabrix {
namespace {

// 0 E4BA** | 1 ** | 2 Lexmora Codes | 3 E40A** | 4 **E4 | 5 E4** | 6 81** | 7 8140**
void buildTable(TableModel& table)
{
    const std::vector<std::u16string> captions = {u"E4BA**", u"**", kLexmoraCaption, u"E40A**",
                                                  u"**E4", u"E4**", u"81**", u"8140**"};
    for (int t = 0; t < static_cast<int>(captions.size()); ++t) {
        if (t == 2)
            table.SetLexmoraTab(false, t);
        else
            table.AddGrid();
    }
    table.AppendTabs(captions);
}

struct TypedCase {
    const char16_t* text;
    int asTyped;        // the tab while typing
    TypedTarget enter;  // where Enter goes
};

class BlockFinderTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(BlockFinderTest, TypedTextNamesItsTabAndEnterItsCell)
{
    TableModel table;
    buildTable(table);
    const TypedCase& c = GetParam();
    EXPECT_EQ(findTabAsTyped(table, c.text), c.asTyped);
    EXPECT_EQ(findTypedTarget(table, c.text), c.enter);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BlockFinderTest,
    ::testing::Values(TypedCase{u"E4BA**", 0, {0, -1}},
                      TypedCase{u"e4ba", 0, {0, -1}},          // without "**", any case
                      TypedCase{u" E4BA ", 0, {0, -1}},
                      TypedCase{u"E4", 5, {5, -1}},            // "E4**" is whole with "**"
                      TypedCase{u"E4B", 0, {0, -1}},           // a prefix
                      TypedCase{u"E40", 3, {3, -1}},
                      TypedCase{u"E4BA40", -1, {0, 0x40}},     // a whole code goes to its cell
                      TypedCase{u"8140", 7, {7, -1}},          // a block's caption wins over the code
                      TypedCase{u"8141FF", -1, {-1, -1}},      // a code no block holds
                      TypedCase{u"**E", 4, {4, -1}},
                      TypedCase{u"**", 1, {1, -1}},
                      TypedCase{u"8", 6, {6, -1}},             // "81**" before "8140**": fewer digits
                      TypedCase{u"lex", 2, {2, -1}},
                      TypedCase{u"", -1, {-1, -1}},
                      TypedCase{u"Z", -1, {-1, -1}}));

TEST(BlockOrderTest, CodeOrderSortsBlocksAndLeavesSpecialTabsOut)
{
    TableModel table;
    buildTable(table);
    EXPECT_EQ(blockTabs(table, BlockOrder::File), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    // "**", then two digits (81, E4, then the inverted **E4), then four (8140, E40A, E4BA).
    EXPECT_EQ(blockTabs(table, BlockOrder::Code), (std::vector<int>{1, 6, 5, 4, 7, 3, 0}));
    EXPECT_TRUE(captionBefore(u"e4**", u"E5**"));
    EXPECT_FALSE(captionBefore(u"E4**", u"e4**"));
    EXPECT_TRUE(captionBefore(u"FF**", kExtraListCaption));
}

} // namespace
} // namespace tabrix
