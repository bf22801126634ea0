// The selection gestures of the grid, played on the selection alone: each case is a sequence of
// presses, drags, releases, arrow keys and modifier releases, and what the user then sees selected.

#include "grid/grid_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tabrix;

namespace {

constexpr GridModifiers kNone{};
constexpr GridModifiers kCtrl{.ctrl = true};
constexpr GridModifiers kShift{.shift = true};
constexpr GridModifiers kAlt{.alt = true};
constexpr GridModifiers kAltShift{.shift = true, .alt = true};
constexpr GridModifiers kCtrlShift{.ctrl = true, .shift = true};

struct Step {
    enum Kind { Press, RightPress, Drag, Release, Arrow, ShiftUp, AltUp, Focus } kind;
    int cell = 0;
    GridModifiers modifiers{};
    GridArrow arrow = GridArrow::Right;
};

Step press(int cell, GridModifiers m = kNone) { return {Step::Press, cell, m}; }
Step rightPress(int cell) { return {Step::RightPress, cell, kNone}; }
Step drag(int cell, GridModifiers m = kNone) { return {Step::Drag, cell, m}; }
Step release() { return {Step::Release}; }
Step arrow(GridArrow a, GridModifiers m = kNone) { return {Step::Arrow, 0, m, a}; }
Step shiftUp(GridModifiers held = kNone) { return {Step::ShiftUp, 0, held}; }
Step altUp(GridModifiers held = kNone) { return {Step::AltUp, 0, held}; }
Step click(int cell, GridModifiers m = kNone) { return press(cell, m); }

void play(GridSelection& s, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Press:
            s.CSC = step.cell;
            (void)s.press(GridButton::Left, step.modifiers);
            break;
        case Step::RightPress:
            s.CSC = step.cell;
            (void)s.press(GridButton::Right, step.modifiers);
            break;
        case Step::Drag: (void)s.drag(step.cell, step.modifiers, false); break;
        case Step::Release: s.release(); break;
        case Step::Arrow: (void)s.arrowKey(step.arrow, step.modifiers); break;
        case Step::ShiftUp: (void)s.modifierReleased(true, false, step.modifiers); break;
        case Step::AltUp: (void)s.modifierReleased(false, true, step.modifiers); break;
        case Step::Focus: s.focusChanged(); break;
        }
    }
}

std::vector<int> range(int first, int last)
{
    std::vector<int> cells;
    for (int c = first; c <= last; ++c)
        cells.push_back(c);
    return cells;
}

struct GestureCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<int> selected;   // effective selection afterwards, ascending
    int anchor;                  // LSC
    int current;                 // CSC
};

class Gesture : public testing::TestWithParam<GestureCase> {};

TEST_P(Gesture, LeavesSelectionAnchorAndCurrentCell)
{
    const GestureCase& c = GetParam();
    GridSelection s;
    play(s, c.steps);
    EXPECT_EQ(s.selectedCells(), c.selected);
    EXPECT_EQ(s.LSC, c.anchor);
    EXPECT_EQ(s.CSC, c.current);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, Gesture,
    testing::Values(
        GestureCase{"PressSelectsOnlyThePressedCell", {click(0x10), release(), click(0x41), release()}, {0x41}, 0x41, 0x41},
        GestureCase{"CtrlPressAddsACell", {click(0x10), release(), click(0x20, kCtrl), release()}, {0x10, 0x20}, 0x20, 0x20},
        GestureCase{"CtrlPressOnSelectedCellDeselectsItOnRelease",
                    {click(0x10), release(), click(0x20, kCtrl), release(), click(0x10, kCtrl), release()}, {0x20}, 0x10, 0x10},
        GestureCase{"ShiftPressIsAPlainPress", {click(0x10), release(), click(0x20, kShift), release()}, {0x20}, 0x20, 0x20},
        GestureCase{"DragSelectsTheLinearRange", {press(0x12), drag(0x34), release()}, range(0x12, 0x34), 0x12, 0x34},
        GestureCase{"ShiftDragIsAPlainDrag", {press(0x12, kShift), drag(0x34, kShift), release()}, range(0x12, 0x34), 0x12, 0x34},
        GestureCase{"AltDragSelectsTheRectangle", {press(0x12), drag(0x34, kAlt), release()},
                    {0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 0x32, 0x33, 0x34}, 0x12, 0x34},
        GestureCase{"DragBackwardsSelectsDownToTheDragEnd", {press(0x34), drag(0x30), release()}, range(0x30, 0x34), 0x34, 0x30},
        GestureCase{"DraggingBackShrinksTheRange", {press(0x10), drag(0x15), drag(0x12), release()}, range(0x10, 0x12), 0x10, 0x12},
        GestureCase{"ShowsTheRangeWhileTheButtonIsHeld", {press(0x10), drag(0x12)}, range(0x10, 0x12), 0x10, 0x12},
        GestureCase{"CtrlDragTogglesAgainstTheSelectionBefore",
                    {press(0x10), drag(0x13), release(), press(0x12, kCtrl), drag(0x15, kCtrl), release()},
                    {0x10, 0x11, 0x14, 0x15}, 0x12, 0x15},
        GestureCase{"PlainPressReplacesAWholeRange", {press(0x10), drag(0x20), release(), click(0x50), release()}, {0x50}, 0x50, 0x50},
        GestureCase{"RightPressOnUnselectedCellSelectsIt", {press(0x10), drag(0x12), release(), rightPress(0x30), release()},
                    {0x30}, 0x30, 0x30},
        GestureCase{"RightPressInsideTheSelectionKeepsIt", {press(0x10), drag(0x12), release(), rightPress(0x11), release()},
                    range(0x10, 0x12), 0x10, 0x11},
        GestureCase{"ArrowRightRunsOnToTheNextRow", {click(0x0F), release(), arrow(GridArrow::Right)}, {0x10}, 0x10, 0x10},
        GestureCase{"ArrowLeftStopsAtTheFirstCell", {click(0x00), release(), arrow(GridArrow::Left)}, {0x00}, 0x00, 0x00},
        GestureCase{"ArrowRightStopsAtTheLastCell", {click(0xFF), release(), arrow(GridArrow::Right)}, {0xFF}, 0xFF, 0xFF},
        GestureCase{"ArrowUpStopsInTheTopRow", {click(0x05), release(), arrow(GridArrow::Up)}, {0x05}, 0x05, 0x05},
        GestureCase{"ArrowDownStopsInTheBottomRow", {click(0xF5), release(), arrow(GridArrow::Down)}, {0xF5}, 0xF5, 0xF5},
        GestureCase{"ArrowDownMovesOneRow", {click(0x25), release(), arrow(GridArrow::Down)}, {0x35}, 0x35, 0x35},
        GestureCase{"PlainArrowKeepsTheOtherSelectedCells",
                    {click(0x10), release(), click(0x30, kCtrl), release(), arrow(GridArrow::Right)}, {0x10, 0x31}, 0x31, 0x31},
        GestureCase{"CtrlArrowsAddCellsOneByOne",
                    {click(0x40), release(), arrow(GridArrow::Right, kCtrl), arrow(GridArrow::Right, kCtrl)}, range(0x40, 0x42), 0x42, 0x42},
        GestureCase{"ShiftArrowsShowAPendingRange",
                    {click(0x40), release(), arrow(GridArrow::Right, kShift), arrow(GridArrow::Right, kShift)},
                    range(0x40, 0x42), 0x40, 0x42},
        GestureCase{"ReleasingShiftCommitsAndMovesTheAnchor",
                    {click(0x40), release(), arrow(GridArrow::Right, kShift), arrow(GridArrow::Right, kShift), shiftUp()},
                    range(0x40, 0x42), 0x42, 0x42},
        GestureCase{"ShiftArrowReplacesTheSelection",
                    {click(0x10), release(), click(0x40, kCtrl), release(), arrow(GridArrow::Left, kShift), shiftUp()},
                    {0x3F, 0x40}, 0x3F, 0x3F},
        GestureCase{"CtrlShiftArrowKeepsTheSelection",
                    {click(0x10), release(), click(0x40, kCtrl), release(), arrow(GridArrow::Right, kCtrlShift), shiftUp()},
                    {0x10, 0x40, 0x41}, 0x41, 0x41},
        GestureCase{"AltArrowsSelectARectangle",
                    {click(0x11), release(), arrow(GridArrow::Right, kAlt), arrow(GridArrow::Down, kAlt), altUp()},
                    {0x11, 0x12, 0x21, 0x22}, 0x22, 0x22},
        GestureCase{"ReleasingShiftWhileAltIsHeldKeepsTheRangePending",
                    {click(0x11), release(), arrow(GridArrow::Right, kAltShift), shiftUp(kAlt)}, {0x11, 0x12}, 0x11, 0x12},
        GestureCase{"ShiftArrowWithoutAnchorStartsAtTheCurrentCell", {arrow(GridArrow::Right, kShift), shiftUp()},
                    {0x00, 0x01}, 0x01, 0x01},
        GestureCase{"ArrowsAreIgnoredDuringADrag", {press(0x10), arrow(GridArrow::Right), release()}, {0x10}, 0x10, 0x10},
        GestureCase{"FocusChangeCommitsADragSoFar", {press(0x10), drag(0x12), Step{Step::Focus}, release()},
                    range(0x10, 0x12), 0x10, 0x12}),
    [](const testing::TestParamInfo<GestureCase>& info) { return info.param.name; });

TEST(GridSelection, SecondPressOnTheOnlySelectedCellOpensTheEditor)
{
    GridSelection s;
    play(s, {click(0x41), release()});
    s.CSC = 0x41;
    EXPECT_TRUE(s.press(GridButton::Left, kNone).openEditor);
    EXPECT_EQ(s.selectedCells(), std::vector<int>{0x41});
    s.release();

    // A modifier, another cell, or several selected cells select instead.
    s.CSC = 0x41;
    EXPECT_FALSE(s.press(GridButton::Left, kShift).openEditor);
    s.release();
    s.CSC = 0x42;
    EXPECT_FALSE(s.press(GridButton::Left, kNone).openEditor);
    EXPECT_TRUE(s.drag(0x43, kNone, false));
    s.release();
    s.CSC = 0x42;
    EXPECT_FALSE(s.press(GridButton::Left, kNone).openEditor);
}

TEST(GridSelection, EventsFireAsTheGesturesSay)
{
    GridSelection s;
    s.CSC = 0x10;
    const PressOutcome left = s.press(GridButton::Left, kNone);
    EXPECT_TRUE(left.mouseDown);
    EXPECT_FALSE(left.openPopup);
    EXPECT_FALSE(s.drag(0x10, kNone, false)) << "the same cell fires no move";
    EXPECT_FALSE(s.drag(0x11, kNone, true)) << "moves are ignored while the editor is open";
    EXPECT_TRUE(s.drag(0x12, kNone, false));
    s.release();
    EXPECT_FALSE(s.drag(0x13, kNone, false)) << "no drag after the release";

    const PressOutcome right = s.press(GridButton::Right, kNone);
    EXPECT_TRUE(right.mouseDown && right.openPopup);
    const PressOutcome middle = s.press(GridButton::Other, kNone);
    EXPECT_FALSE(middle.mouseDown || middle.openPopup || middle.openEditor);
    EXPECT_FALSE(s.modifierReleased(false, false, kNone));
}

TEST(GridSelection, StateCountsEffectivelySelectedCells)
{
    GridSelection s;
    EXPECT_EQ(s.GetSelectionState(), TVesperGridState::gsNone);
    s.RealSelected[0x05] = true;
    EXPECT_EQ(s.GetSelectionState(), TVesperGridState::gsOneCell);
    s.RealSelected[0x06] = true;
    EXPECT_EQ(s.GetSelectionState(), TVesperGridState::gsManyCells);
    s.Selected[0x06] = true;   // a pending toggle cancels the committed flag
    EXPECT_EQ(s.GetSelectionState(), TVesperGridState::gsOneCell);
}

TEST(GridSelection, RangesRedrawOnlyTheCellsWhosePendingFlagChanges)
{
    GridSelection s;
    s.ShiftSelection(0x10, 0x20);
    EXPECT_EQ(s.takeDirty().count(), 17u);
    s.ShiftSelection(0x10, 0x1E);
    const CellSet shrunk = s.takeDirty();
    EXPECT_EQ(shrunk.count(), 2u);
    EXPECT_TRUE(shrunk.test(0x1F) && shrunk.test(0x20));
    s.RectSelection(0x1E, 0x10);
    EXPECT_EQ(s.takeDirty().count(), 0u) << "a one-row rectangle equals the linear range";
}

TEST(GridSelection, FocusChangeRedrawsTheCommittedCells)
{
    GridSelection s;
    play(s, {press(0x10), drag(0x12), release()});
    (void)s.takeDirty();
    s.focusChanged();
    const CellSet dirty = s.takeDirty();
    EXPECT_EQ(dirty.count(), 3u);
    EXPECT_TRUE(dirty.test(0x10) && dirty.test(0x12));
}

} // namespace
