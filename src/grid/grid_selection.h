#pragma once
// The selection of the shown block and the gestures that change it. Two flag arrays let a gesture
// in progress (a drag, a Shift or Alt arrow) be shown and revised without touching the committed
// selection until it ends. Nothing here draws: every operation marks the cells whose look changed,
// and the view redraws those in their effective state.

#include "document/cell_set.h"

#include <vector>

namespace tabrix {

// GetSelectionState yields gsOneCell, gsManyCells and gsNone only; the other two name gestures.
enum class TVesperGridState { gsOneCell, gsShift, gsRect, gsManyCells, gsNone };

struct GridModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

enum class GridButton { Left, Right, Other };
enum class GridArrow { Left, Right, Up, Down };

// What the view does after a press on the cell area.
struct PressOutcome {
    bool openEditor = false;   // the editor opens on LSC
    bool mouseDown = false;    // the grid's mouse-down event fires
    bool openPopup = false;    // the popup menu opens at the pointer
};

class GridSelection {
public: // state
    CellSet RealSelected;   // the committed selection
    CellSet Selected;       // the pending toggle mask of a gesture; all false between gestures
    int LSC = -1;               // anchor and typing position, -1 for none yet
    int CSC = 0;                // current cell
    bool MouseIsDown = false;   // a left-button drag is in progress

public: // queries
    [[nodiscard]] bool isSelected(int cell) const { return RealSelected[cell] != Selected[cell]; }
    [[nodiscard]] TVesperGridState GetSelectionState() const;
    // The effectively selected cells in ascending order.
    [[nodiscard]] std::vector<int> selectedCells() const;

public: // operations
    void ApplySelection();
    void ClearSelected();
    void SingleSelect(int cell);
    void ShiftSelection(int lastCell, int curCell);
    void RectSelection(int lastCell, int curCell);
    void setRealSelected(int cell, bool on);
    void toggleRealSelected(int cell);
    // Drops every flag and the anchor, as for a new table.
    void reset();

public: // gestures; CSC is the pressed cell when press() runs
    [[nodiscard]] PressOutcome press(GridButton button, GridModifiers modifiers);
    // A drag onto a cell: true when it entered another cell and the mouse-move event fires.
    [[nodiscard]] bool drag(int cell, GridModifiers modifiers, bool editing);
    void release();
    // true when the key was taken (the key event fires and the read-out follows).
    [[nodiscard]] bool arrowKey(GridArrow arrow, GridModifiers modifiers);
    // A released Shift or Alt commits a pending range; true when it did.
    [[nodiscard]] bool modifierReleased(bool shiftReleased, bool altReleased, GridModifiers stillHeld);
    // Focus gained or lost: commits a pending gesture and marks the selected cells for a redraw
    // in the colour that shows whether the grid has the focus.
    void focusChanged();

public: // cells to redraw
    void markDirty(int cell) { m_dirty.set(static_cast<std::size_t>(cell)); }
    void markAllDirty() { m_dirty.set(); }
    [[nodiscard]] const CellSet& dirty() const { return m_dirty; }
    CellSet takeDirty();

private:
    template <typename InRange>
    void setPendingRange(InRange inRange);

    CellSet m_dirty;
};

[[nodiscard]] constexpr bool isCell(int cell) { return cell >= 0 && cell < kGridCells; }
[[nodiscard]] constexpr int cellColumn(int cell) { return cell % 16; }
[[nodiscard]] constexpr int cellRow(int cell) { return cell / 16; }

} // namespace tabrix
