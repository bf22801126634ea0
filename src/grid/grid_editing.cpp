// Typing on the grid and moving the selected cells.

#include "grid/grid_editing.h"

#include "document/table_model.h"

#include <string>

namespace tabrix {

TypeOutcome TypeOnGrid(GridSelection& selection, TGrid& block, std::u16string_view character, bool ctrl)
{
    if (ctrl || selection.MouseIsDown || character.empty()
        || selection.GetSelectionState() != TVesperGridState::gsOneCell || !isCell(selection.LSC))
        return TypeOutcome::Ignored;

    if (character.size() == 1) {
        switch (character.front()) {
        case kEscape:
            return TypeOutcome::Ignored;
        case kEnter:
            return TypeOutcome::OpenEditor;
        case kBackspace: {
            selection.setRealSelected(selection.LSC, false);
            selection.LSC = (selection.LSC + kGridCells - 1) % kGridCells;
            selection.CSC = selection.LSC;
            block.setCell(selection.LSC, {});
            selection.setRealSelected(selection.LSC, true);
            selection.markDirty(selection.LSC);
            return TypeOutcome::Typed;
        }
        default:
            break;
        }
    }
    block.setCell(selection.LSC, character);
    selection.setRealSelected(selection.LSC, false);
    selection.markDirty(selection.LSC);
    selection.LSC = (selection.LSC + 1) % kGridCells;
    selection.CSC = selection.LSC;
    selection.setRealSelected(selection.LSC, true);
    return TypeOutcome::Typed;
}

namespace {

int moveStep(MoveDirection direction)
{
    switch (direction) {
    case MoveDirection::Left: return -1;
    case MoveDirection::Right: return 1;
    case MoveDirection::Up: return -16;
    case MoveDirection::Down: return 16;
    }
    return 0;
}

bool onEdge(int cell, MoveDirection direction)
{
    switch (direction) {
    case MoveDirection::Left: return cell == 0;
    case MoveDirection::Right: return cell == kGridCells - 1;
    case MoveDirection::Up: return cellRow(cell) == 0;
    case MoveDirection::Down: return cellRow(cell) == 15;
    }
    return true;
}

// The k-th cell visited: the order starts on the side the cells move towards, so that a run moves
// as a whole and the cell it passes over ends up behind it.
int visitedCell(int k, MoveDirection direction)
{
    switch (direction) {
    case MoveDirection::Left: return k;
    case MoveDirection::Right: return kGridCells - 1 - k;
    case MoveDirection::Up: return (k % 16) * 16 + k / 16;             // column by column, top down
    case MoveDirection::Down: return (15 - k % 16) * 16 + 15 - k / 16;  // from column F, bottom up
    }
    return k;
}

} // namespace

MoveOutcome MoveSelectedCells(GridSelection& selection, TGrid& block, MoveDirection direction)
{
    MoveOutcome outcome;
    selection.ApplySelection();   // a range still pending (Shift held) moves with the rest
    bool any = false;
    for (int c = 0; c < kGridCells; ++c) {
        if (selection.RealSelected[c]) {
            if (onEdge(c, direction))
                return outcome;
            any = true;
        }
    }
    if (!any)
        return outcome;

    const int step = moveStep(direction);
    for (int k = 0; k < kGridCells; ++k) {
        const int s = visitedCell(k, direction);
        if (!selection.RealSelected[s])
            continue;
        const int d = s + step;
        const std::u16string source(block.cell(s));
        const std::u16string target(block.cell(d));
        const bool sourceDefined = block.isDefined(s);
        const bool targetDefined = block.isDefined(d);
        if (source != target || sourceDefined != targetDefined) {
            // An entry with an empty text moves as an entry.
            const auto put = [&](int c, const std::u16string& text, bool defined) {
                if (defined && text.empty())
                    block.defineEmpty(c);
                else
                    block.setCell(c, text);
            };
            put(s, target, targetDefined);
            put(d, source, sourceDefined);
            outcome.textsChanged = true;
        }
        selection.RealSelected[s] = false;
        selection.Selected[d] = true;
        selection.markDirty(s);
        selection.markDirty(d);
    }
    selection.RealSelected = selection.Selected;
    selection.Selected.reset();
    outcome.moved = true;
    return outcome;
}

} // namespace tabrix
