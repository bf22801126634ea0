#pragma once
// Reads the lines of a table file into an empty table model.

#include "text/line_list.h"

namespace tabrix {

class TableModel;

// Fills the model (which must be empty) from the decoded lines of one file. Lines that fit no
// class are dropped silently; any list of lines gives a valid table. Reads the little-endian
// option from the model. Costs O(number of lines), however many blocks the table has.
void ReadTableLines(TableModel& table, const LineList& lines);

} // namespace tabrix
