#pragma once
// The text of the selected cells of the shown block, as "Extract To String" and the array copy
// take it.

#include "document/cell_set.h"

#include <string>

namespace tabrix {

class TGrid;

// The texts of the cells whose RealSelected flag is set, in ascending cell order, joined with
// nothing between them; empty cells contribute nothing.
[[nodiscard]] std::u16string SelectedCellsAsArray(const TGrid& block, const CellSet& selected);

} // namespace tabrix
