// Typing on the grid and moving the selected cells, on a real block.

#include "grid/grid_editing.h"

#include "document/table_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tabrix;

namespace {

// A block whose cell c holds "t<c in hex>", so every text shows where it came from.
TGrid labelledBlock()
{
    TGrid block;
    for (int c = 0; c < kGridCells; ++c) {
        static constexpr char16_t digits[] = u"0123456789ABCDEF";
        block.setCell(c, std::u16string{u't', digits[c >> 4], digits[c & 15]});
    }
    return block;
}

std::u16string label(int c)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    return std::u16string{u't', digits[c >> 4], digits[c & 15]};
}

GridSelection selectOnly(int cell)
{
    GridSelection s;
    s.RealSelected[cell] = true;
    s.LSC = s.CSC = cell;
    return s;
}

TEST(TypeOnGrid, CharactersFillSuccessiveCells)
{
    TGrid block = labelledBlock();
    GridSelection s = selectOnly(0x41);
    for (std::u16string_view ch : {u"A", u"B", u"C"})
        EXPECT_EQ(TypeOnGrid(s, block, ch, false), TypeOutcome::Typed);
    EXPECT_EQ(block.cell(0x41), u"A") << "a longer text is replaced whole";
    EXPECT_EQ(block.cell(0x42), u"B");
    EXPECT_EQ(block.cell(0x43), u"C");
    EXPECT_EQ(block.cell(0x44), label(0x44));
    EXPECT_EQ(s.selectedCells(), std::vector<int>{0x44});
    EXPECT_EQ(s.LSC, 0x44);
    EXPECT_EQ(s.CSC, 0x44);
    const CellSet dirty = s.takeDirty();
    EXPECT_EQ(dirty.count(), 4u);
}

TEST(TypeOnGrid, WrapsAroundWithinTheBlock)
{
    TGrid block = labelledBlock();
    GridSelection s = selectOnly(0xFF);
    EXPECT_EQ(TypeOnGrid(s, block, u"Я", false), TypeOutcome::Typed);
    EXPECT_EQ(block.cell(0xFF), u"Я");
    EXPECT_EQ(s.selectedCells(), std::vector<int>{0x00});

    s = selectOnly(0x00);
    EXPECT_EQ(TypeOnGrid(s, block, std::u16string(1, kBackspace), false), TypeOutcome::Typed);
    EXPECT_EQ(block.cell(0xFF), u"") << "Backspace empties the cell before the selected one";
    EXPECT_EQ(block.cell(0x00), label(0x00));
    EXPECT_EQ(s.selectedCells(), std::vector<int>{0xFF});
    EXPECT_EQ(s.LSC, 0xFF);
    EXPECT_EQ(s.CSC, 0xFF);
}

TEST(TypeOnGrid, ACharacterOutsideTheBasicPlaneFillsOneCell)
{
    TGrid block;
    GridSelection s = selectOnly(0x10);
    EXPECT_EQ(TypeOnGrid(s, block, u"\U00020BB7", false), TypeOutcome::Typed);
    EXPECT_EQ(block.cell(0x10), u"\U00020BB7");
    EXPECT_EQ(s.LSC, 0x11);
}

TEST(TypeOnGrid, EnterOpensTheEditorAndEscDoesNothing)
{
    TGrid block = labelledBlock();
    GridSelection s = selectOnly(0x20);
    EXPECT_EQ(TypeOnGrid(s, block, std::u16string(1, kEnter), false), TypeOutcome::OpenEditor);
    EXPECT_EQ(TypeOnGrid(s, block, std::u16string(1, kEscape), false), TypeOutcome::Ignored);
    EXPECT_EQ(block.cell(0x20), label(0x20));
    EXPECT_EQ(s.LSC, 0x20);
}

TEST(TypeOnGrid, TakesNothingWithoutExactlyOneCellOrWithCtrlOrDuringADrag)
{
    TGrid block = labelledBlock();
    GridSelection none;
    none.LSC = 0x10;
    EXPECT_EQ(TypeOnGrid(none, block, u"A", false), TypeOutcome::Ignored);

    GridSelection two = selectOnly(0x10);
    two.RealSelected[0x11] = true;
    EXPECT_EQ(TypeOnGrid(two, block, u"A", false), TypeOutcome::Ignored);

    GridSelection one = selectOnly(0x10);
    EXPECT_EQ(TypeOnGrid(one, block, u"A", true), TypeOutcome::Ignored);
    one.MouseIsDown = true;
    EXPECT_EQ(TypeOnGrid(one, block, u"A", false), TypeOutcome::Ignored);
    EXPECT_EQ(block.cell(0x10), label(0x10));
}

struct MoveCase {
    std::string name;
    MoveDirection direction;
    std::vector<int> selected;
    std::vector<std::pair<int, int>> expected;   // (cell, the cell whose old text it now holds)
    std::vector<int> selectedAfter;
};

class Move : public testing::TestWithParam<MoveCase> {};

TEST_P(Move, ExchangesTextsAndMovesTheSelection)
{
    const MoveCase& c = GetParam();
    TGrid block = labelledBlock();
    GridSelection s;
    for (int cell : c.selected)
        s.RealSelected[cell] = true;
    s.LSC = 0x77;
    s.CSC = 0x78;
    const MoveOutcome outcome = MoveSelectedCells(s, block, c.direction);
    EXPECT_EQ(outcome.moved, !c.expected.empty());
    EXPECT_EQ(outcome.textsChanged, !c.expected.empty());
    int moved = 0;
    for (int cell = 0; cell < kGridCells; ++cell) {
        int from = cell;
        for (const auto& [to, source] : c.expected) {
            if (to == cell)
                from = source;
        }
        moved += from != cell;
        EXPECT_EQ(block.cell(cell), label(from)) << "cell " << cell;
    }
    EXPECT_EQ(moved, static_cast<int>(c.expected.size())) << "no text is lost or duplicated";
    EXPECT_EQ(s.selectedCells(), c.selectedAfter);
    EXPECT_EQ(s.LSC, 0x77);
    EXPECT_EQ(s.CSC, 0x78);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, Move,
    testing::Values(
        MoveCase{"RunMovesLeftAndThePassedCellLandsBehind", MoveDirection::Left, {0x05, 0x06, 0x07},
                 {{0x04, 0x05}, {0x05, 0x06}, {0x06, 0x07}, {0x07, 0x04}}, {0x04, 0x05, 0x06}},
        MoveCase{"LeftCrossesToTheEndOfTheRowAbove", MoveDirection::Left, {0x10}, {{0x0F, 0x10}, {0x10, 0x0F}}, {0x0F}},
        MoveCase{"RunMovesRight", MoveDirection::Right, {0x05, 0x06}, {{0x06, 0x05}, {0x07, 0x06}, {0x05, 0x07}}, {0x06, 0x07}},
        MoveCase{"ColumnRunMovesDown", MoveDirection::Down, {0x25, 0x35},
                 {{0x35, 0x25}, {0x45, 0x35}, {0x25, 0x45}}, {0x35, 0x45}},
        MoveCase{"ScatteredCellsMoveUp", MoveDirection::Up, {0x12, 0x34},
                 {{0x02, 0x12}, {0x12, 0x02}, {0x24, 0x34}, {0x34, 0x24}}, {0x02, 0x24}},
        MoveCase{"UpIsRefusedWithACellInTheTopRow", MoveDirection::Up, {0x05, 0x45}, {}, {0x05, 0x45}},
        MoveCase{"RightIsRefusedWithTheLastCell", MoveDirection::Right, {0x10, 0xFF}, {}, {0x10, 0xFF}},
        MoveCase{"LeftIsRefusedWithTheFirstCell", MoveDirection::Left, {0x00, 0x10}, {}, {0x00, 0x10}},
        MoveCase{"DownIsRefusedWithACellInTheBottomRow", MoveDirection::Down, {0xF0}, {}, {0xF0}},
        MoveCase{"NothingSelectedMovesNothing", MoveDirection::Right, {}, {}, {}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(MoveSelectedCells, EmptyCellsMoveWithoutChangingTexts)
{
    TGrid block;
    block.setCell(0x30, u"A");
    GridSelection s;
    s.RealSelected[0x10] = true;
    const MoveOutcome outcome = MoveSelectedCells(s, block, MoveDirection::Right);
    EXPECT_TRUE(outcome.moved);
    EXPECT_FALSE(outcome.textsChanged) << "nothing new to save";
    EXPECT_EQ(s.selectedCells(), std::vector<int>{0x11});
    EXPECT_EQ(block.cellCount(), 1);
}

} // namespace
