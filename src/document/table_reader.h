#pragma once
// Reads the lines of a table file into an empty table model.

#include "text/line_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tabrix {

class TableModel;

// What each line of a file became, told line by line as the reader reads, for a caller that keeps
// the file's layout. Lines come in order; `line` indexes the list of lines read.
class LineRoles {
public:
    virtual ~LineRoles() = default;
    // The line filled cell `cell` of block `grid` (an index into the model's blocks); its code is
    // its first codeLength characters.
    virtual void entry(std::size_t line, std::size_t codeLength, int grid, int cell) = 0;
    // The line went to the Extra List as its `index`-th line, counted before the drop below.
    virtual void extraLine(std::size_t line, std::size_t index) = 0;
    virtual void lineBreakCode(std::size_t line) = 0;
    virtual void sectionMark(std::size_t line) = 0;
    virtual void terminator(std::size_t line) = 0;
    // The line is the special code with this id (TableModel::specialCodes), in the table's dialect.
    virtual void special(std::size_t line, std::uint32_t id) = 0;
    // The line is an entry with an empty text ("42=") that defined cell `cell` of block `grid`.
    virtual void emptyEntry(std::size_t line, int grid, int cell) = 0;
    // A line of the file's tables: an "@id" line or an entry of a table after the first; `table`
    // is 0 for the first table's id line, k + 1 for the further table k.
    virtual void tableLine(std::size_t line, std::size_t table) = 0;
    // Not part of the table: ignored or empty.
    virtual void other(std::size_t line) = 0;
    // After the last line, when there were empty entries: those (numbered in file order from 0)
    // whose cell a later entry gave a text; they are `other` lines now.
    virtual void emptyEntriesSuperseded(const std::vector<std::size_t>& ordinals) = 0;
};

// Fills the model (which must be empty) from the decoded lines of one file; any list of lines
// gives a valid table. Reads the little-endian option and the dialect from the model: in another
// tool's dialect its special codes, table ids and further tables are read too. Costs O(number of lines),
// however many blocks the table has. An entry with an empty text defines its cell empty unless a
// later entry gives the cell a text. Returns the indices (into `lines`, ascending) of the lines that are
// not kept: neither entries, code list lines, the section mark nor empty lines; and after them
// the lines a NUL cut off (LineList::linesCutOff).
std::vector<std::size_t> ReadTableLines(TableModel& table, const LineList& lines, LineRoles* roles = nullptr);

// Whether the reader, given this line alone, reads anything from it.
[[nodiscard]] bool ReaderTakesLine(std::u16string_view line, bool littleEndian);

} // namespace tabrix
