#pragma once
// Reads the lines of a table file into an empty table model.

#include "text/line_list.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tabrix {

class TableModel;

// Fills the model (which must be empty) from the decoded lines of one file; any list of lines
// gives a valid table. Reads the little-endian option from the model. Costs O(number of lines),
// however many blocks the table has. An entry with an empty text goes to the Extra List unless a
// later entry fills its cell. Returns the indices (into `lines`, ascending) of the lines that are
// not kept: neither entries, code list lines, the section mark nor empty lines; and after them
// the lines a NUL cut off (LineList::linesCutOff).
std::vector<std::size_t> ReadTableLines(TableModel& table, const LineList& lines);

// Whether the reader, given this line alone, reads anything from it.
[[nodiscard]] bool ReaderTakesLine(std::u16string_view line, bool littleEndian);

} // namespace tabrix
