#pragma once
// A set of the 256 cells of one block: what a selection holds, what a command changed, what a
// view redraws.

#include <bitset>

namespace tabrix {

inline constexpr int kGridCells = 256;

using CellSet = std::bitset<kGridCells>;

} // namespace tabrix
