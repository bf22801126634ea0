// The read-out's code of a cell for the three kinds of tab caption, and the fill's final cell.

#include "document/hex.h"
#include "grid/cell_info.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tabrix;

namespace {

TEST(CellCode, FollowsTheTabCaption)
{
    EXPECT_EQ(blockCellCode(u"81**", 0x41), u"8141");
    EXPECT_EQ(blockCellCode(u"**", 0x41), u"41");
    EXPECT_EQ(blockCellCode(u"**81", 0x41), u"4181");
    EXPECT_EQ(blockCellCode(u"8182**", 0x0A), u"81820A");
    EXPECT_EQ(blockCellCode(u"**8182", 0x00), u"008182");
}

GridSelection selecting(const std::vector<int>& cells)
{
    GridSelection s;
    for (int c : cells)
        s.RealSelected[c] = true;
    return s;
}

struct FinalCase {
    std::vector<int> selected;
    std::size_t fillLength;
    std::u16string_view perCell;
    int expected;
};

class Final : public testing::TestWithParam<FinalCase> {};

TEST_P(Final, NamesTheLastCellAFillReaches)
{
    const FinalCase& c = GetParam();
    EXPECT_EQ(FinalCell(selecting(c.selected), c.fillLength, c.perCell), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, Final,
    testing::Values(FinalCase{{0x41}, 8, u"1", 0x48}, FinalCase{{0x41}, 8, u"2", 0x44},
                    FinalCase{{0x41}, 8, u"", 0x48}, FinalCase{{0x41}, 8, u"0", 0x48},
                    FinalCase{{0x41}, 8, u"x", 0x48}, FinalCase{{0x41}, 1, u"3", 0x41},
                    FinalCase{{0x10, 0x20, 0x30, 0x40}, 3, u"1", 0x30},
                    FinalCase{{0x10, 0x20, 0x30, 0x40}, 10, u"1", 0x40},
                    FinalCase{{0xF0}, 40, u"1", 0xFF},   // never past the block's last cell
                    // The fill's last piece may be shorter (AB CD EF G); it uses 255 characters at most.
                    FinalCase{{0x41}, 7, u"2", 0x44}, FinalCase{{0x00}, 300, u"1", 0xFE},
                    FinalCase{{0x41}, 0, u"1", -1}, FinalCase{{}, 5, u"1", -1}));

} // namespace
