#pragma once
// Changing cell texts from the grid: typing one character per cell, and moving the selected cells
// one place. Both work on the shown block and its selection and report the cells to redraw through
// the selection's dirty mask.

#include "grid/grid_selection.h"

#include <string_view>

namespace tabrix {

class TGrid;

enum class TypeOutcome {
    Ignored,      // nothing changed, no event
    Typed,        // a cell changed; the text-changed event fires
    OpenEditor,   // Enter: the editor opens on LSC, then the text-changed event fires
};

inline constexpr char16_t kBackspace = u'\b';
inline constexpr char16_t kEnter = u'\r';
inline constexpr char16_t kEscape = u'\x1b';

// One typed character: kBackspace, kEnter, kEscape or the one character (one code point, so one or
// two UTF-16 units) the cell LSC becomes. Typing is taken only with one cell selected, without Ctrl
// and outside a drag; the typing position wraps around within the block.
[[nodiscard]] TypeOutcome TypeOnGrid(GridSelection& selection, TGrid& block, std::u16string_view character,
                                     bool ctrl);

enum class MoveDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

struct MoveOutcome {
    bool moved = false;          // the selection moved (false: refused at an edge, or nothing selected)
    bool textsChanged = false;   // some cell now holds another text
};

// Moves the selected cells one place, each run of adjacent cells as a whole, exchanging texts with the
// cell it passes over. Refused as a whole when a selected cell lies on the edge the move would cross.
MoveOutcome MoveSelectedCells(GridSelection& selection, TGrid& block, MoveDirection direction);

} // namespace tabrix
