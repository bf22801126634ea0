#pragma once
// The read-out beside the grid: the full code of a cell of the shown block, and the last cell a
// fill of the typed characters would reach.

#include "grid/grid_selection.h"

#include <string>
#include <string_view>

namespace tabrix {


// A fill uses at most this many characters of its string.
inline constexpr std::size_t kMaxFillLength = 255;

// The cell a fill of fillLength characters, numOfChars (the field's text) per cell, would end on;
// -1 when the fill text is empty or nothing is selected. Never past the block's last cell.
[[nodiscard]] int FinalCell(const GridSelection& selection, std::size_t fillLength, std::u16string_view numOfChars);

} // namespace tabrix
