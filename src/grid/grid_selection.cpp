// The selection of the shown block: flag operations and the mouse, keyboard and focus gestures.

#include "grid/grid_selection.h"

#include <algorithm>

namespace tabrix {

TVesperGridState GridSelection::GetSelectionState() const
{
    int count = 0;
    for (int c = 0; c < kGridCells; ++c) {
        if (isSelected(c) && ++count == 2)
            return TVesperGridState::gsManyCells;
    }
    return count == 0 ? TVesperGridState::gsNone : TVesperGridState::gsOneCell;
}

std::vector<int> GridSelection::selectedCells() const
{
    std::vector<int> cells;
    for (int c = 0; c < kGridCells; ++c) {
        if (isSelected(c))
            cells.push_back(c);
    }
    return cells;
}

void GridSelection::ApplySelection()
{
    for (int c = 0; c < kGridCells; ++c) {
        if (Selected[c]) {
            RealSelected[c] = !RealSelected[c];
            Selected[c] = false;
        }
    }
}

void GridSelection::ClearSelected()
{
    for (int c = 0; c < kGridCells; ++c) {
        if (RealSelected[c]) {
            RealSelected[c] = false;
            markDirty(c);
        }
    }
}

void GridSelection::SingleSelect(int cell)
{
    Selected[cell] = true;
    markDirty(cell);
}

template <typename InRange>
void GridSelection::setPendingRange(InRange inRange)
{
    for (int c = 0; c < kGridCells; ++c) {
        const bool in = inRange(c);
        if (Selected[c] != in) {
            Selected[c] = in;
            markDirty(c);
        }
    }
}

void GridSelection::ShiftSelection(int lastCell, int curCell)
{
    const int low = std::min(lastCell, curCell);
    const int high = std::max(lastCell, curCell);
    setPendingRange([=](int c) { return c >= low && c <= high; });
}

void GridSelection::RectSelection(int lastCell, int curCell)
{
    const int left = std::min(cellColumn(lastCell), cellColumn(curCell));
    const int right = std::max(cellColumn(lastCell), cellColumn(curCell));
    const int top = std::min(cellRow(lastCell), cellRow(curCell));
    const int bottom = std::max(cellRow(lastCell), cellRow(curCell));
    setPendingRange([=](int c) {
        return cellColumn(c) >= left && cellColumn(c) <= right && cellRow(c) >= top && cellRow(c) <= bottom;
    });
}

void GridSelection::setRealSelected(int cell, bool on)
{
    if (RealSelected[cell] != on) {
        RealSelected[cell] = on;
        markDirty(cell);
    }
}

void GridSelection::toggleRealSelected(int cell)
{
    setRealSelected(cell, !RealSelected[cell]);
}

void GridSelection::reset()
{
    for (int c = 0; c < kGridCells; ++c) {
        if (isSelected(c))
            markDirty(c);
    }
    RealSelected.reset();
    Selected.reset();
    LSC = -1;
    CSC = 0;
    MouseIsDown = false;
}

PressOutcome GridSelection::press(GridButton button, GridModifiers modifiers)
{
    PressOutcome outcome;
    switch (button) {
    case GridButton::Left:
        MouseIsDown = true;
        // A second press on the one selected cell edits it.
        if (GetSelectionState() == TVesperGridState::gsOneCell && RealSelected[CSC] && !modifiers.ctrl
            && !modifiers.shift && !modifiers.alt) {
            LSC = CSC;
            outcome.openEditor = true;
        } else {
            if (!modifiers.ctrl)
                ClearSelected();
            SingleSelect(CSC);
            LSC = CSC;
        }
        outcome.mouseDown = true;
        break;
    case GridButton::Right:
        // The popup acts on the selection; a press outside it selects the pressed cell first.
        if (!RealSelected[CSC]) {
            ClearSelected();
            SingleSelect(CSC);
            LSC = CSC;
            MouseIsDown = false;
            ApplySelection();
        }
        outcome.mouseDown = true;
        outcome.openPopup = true;
        break;
    case GridButton::Other:
        break;
    }
    return outcome;
}

bool GridSelection::drag(int cell, GridModifiers modifiers, bool editing)
{
    if (!MouseIsDown || editing || cell == CSC)
        return false;
    CSC = cell;
    const int anchor = isCell(LSC) ? LSC : CSC;
    if (modifiers.alt)
        RectSelection(anchor, CSC);
    else
        ShiftSelection(anchor, CSC);
    return true;
}

void GridSelection::release()
{
    MouseIsDown = false;
    ApplySelection();
}

bool GridSelection::arrowKey(GridArrow arrow, GridModifiers modifiers)
{
    if (MouseIsDown)
        return false;
    const int step = arrow == GridArrow::Left ? -1 : arrow == GridArrow::Right ? 1 : arrow == GridArrow::Up ? -16 : 16;
    const int next = CSC + step;
    if (!isCell(next))
        return true;

    const bool plain = !modifiers.ctrl && !modifiers.alt && !modifiers.shift;
    if (plain)
        toggleRealSelected(CSC);
    const int start = CSC;
    CSC = next;
    if (modifiers.alt || modifiers.shift) {
        // Without an anchor yet, the range starts where the key was pressed.
        if (!isCell(LSC))
            LSC = start;
        setRealSelected(LSC, false);
        if (!modifiers.ctrl)
            ClearSelected();
        if (modifiers.alt)
            RectSelection(LSC, CSC);
        else
            ShiftSelection(LSC, CSC);
    } else {
        toggleRealSelected(CSC);
        LSC = CSC;
    }
    return true;
}

bool GridSelection::modifierReleased(bool shiftReleased, bool altReleased, GridModifiers stillHeld)
{
    if (!((shiftReleased && !stillHeld.alt) || (altReleased && !stillHeld.shift)))
        return false;
    ApplySelection();
    LSC = CSC;
    return true;
}

void GridSelection::focusChanged()
{
    ApplySelection();
    for (int c = 0; c < kGridCells; ++c) {
        if (RealSelected[c])
            markDirty(c);
    }
}

CellSet GridSelection::takeDirty()
{
    const CellSet taken = m_dirty;
    m_dirty.reset();
    return taken;
}

} // namespace tabrix
