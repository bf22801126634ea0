#pragma once
// Cells to and from the clipboard's texts: "As Lines" (one cell a line) and "With Positions" (one
// cell a line plus a record of where each cell lay relative to the first, so a scattered selection
// keeps its shape). "As Array" is SelectedCellsAsArray (cell_text.h) out and one character a cell in. Pastes and Clear write
// the shown block and mark the cells they wrote in the selection's redraw mask, so the view redraws
// them all at once.

#include "grid/grid_selection.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

class TGrid;

// The text without any CR or LF: a line break in a cell is never what a translator means.
[[nodiscard]] std::u16string RemoveLineBreaks(std::u16string_view text);

// The texts of the selected cells in ascending order joined with CR LF (none after the last).
[[nodiscard]] std::u16string SelectedCellsAsLines(const GridSelection& selection, const TGrid& block);

struct CellsWithPositions {
    std::u16string text;                 // each cell's text followed by CR LF
    std::vector<std::uint8_t> record;    // per cell: its number minus the first cell's number
};
[[nodiscard]] CellsWithPositions SelectedCellsWithPositions(const GridSelection& selection, const TGrid& block);

// As Array paste: the text without line breaks, one character a cell and at most 255 of them, from
// CSC on when one cell or none is selected (none: CSC becomes selected and LSC 0), else into the
// selected cells in order. Returns the cells written.
int PasteArray(GridSelection& selection, TGrid& block, std::u16string_view text);

// As Lines paste: with one cell selected the lines go to LSC onward, wrapping past FF, every line
// used; otherwise to the selected cells in order until either runs out. Returns the cells written.
int PasteLines(GridSelection& selection, TGrid& block, std::u16string_view text);

// With Positions paste: line k goes to LSC + record[k]; targets past FF and bytes without a line are
// skipped, and with several cells or none selected only selected targets are written.
int PasteWithPositions(GridSelection& selection, TGrid& block, std::u16string_view text,
                       std::span<const std::uint8_t> record);

// Empties every selected cell; the selection stays.
void ClearSelectedCells(GridSelection& selection, TGrid& block);

} // namespace tabrix
