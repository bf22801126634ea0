#pragma once
// Whether a table was read in the byte order it was written in: codes of two bytes or more read in
// the wrong order scatter over many small blocks (256 tabs of a few cells), where read the other
// way they fill a few.

#include <cstddef>
#include <optional>

namespace tabrix {

class TableModel;

struct ByteOrderBlocks {
    std::size_t asRead = 0;       // blocks holding codes of two bytes or more
    std::size_t otherOrder = 0;   // blocks the same codes fall into read in the other byte order
};

// Empty when no block holds codes of two bytes or more. One pass over the blocks, not the cells.
[[nodiscard]] std::optional<ByteOrderBlocks> byteOrderBlocks(const TableModel& table);

// The other byte order gathers the codes into far fewer blocks: a quarter or less, and 8 fewer at
// least, so that a table of a few blocks is never told to change.
[[nodiscard]] bool otherByteOrderFitsBetter(const ByteOrderBlocks& blocks);

} // namespace tabrix
