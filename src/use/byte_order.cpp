#include "use/byte_order.h"

#include "document/table_model.h"
#include "use/table_codes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tabrix {

std::optional<ByteOrderBlocks> byteOrderBlocks(const TableModel& table)
{
    using Cells = std::array<std::uint64_t, 4>;
    // Read the other way, the byte that varies is the code's first where it was its last, and the
    // other way round. A block whose cell byte stays inside the code gives one new block per cell
    // (grouped by the bytes around the cell, with the cells as a mask); a block whose cell byte
    // becomes the varying one gives exactly one.
    std::unordered_map<std::string, Cells> spread;
    std::unordered_set<std::string> whole;
    const bool littleEndian = table.options.littleEndian;
    std::size_t asRead = 0;
    BlockPrefix prefix;
    for (int t = 0; t < table.tabCount(); ++t) {
        if (!table.isBlockTab(t) || !parseBlockCaption(table.tabCaption(t), prefix)
            || (prefix.head.empty() && prefix.tail.empty()))
            continue;
        const TGrid& grid = table.grid(table.GridOfTab(t));
        if (grid.isEmpty())
            continue;
        ++asRead;
        std::string& dropped = littleEndian ? prefix.tail : prefix.head;   // loses its outer byte
        if (dropped.empty()) {
            whole.insert(littleEndian ? prefix.head : prefix.tail);
            continue;
        }
        if (littleEndian)
            dropped.pop_back();
        else
            dropped.erase(0, 1);
        std::string key;
        key.push_back(static_cast<char>(prefix.head.size()));
        key += prefix.head;
        key += prefix.tail;
        Cells& cells = spread[key];
        const Cells present = grid.presence();
        for (std::size_t w = 0; w < cells.size(); ++w)
            cells[w] |= present[w];
    }
    if (asRead == 0)
        return std::nullopt;
    std::size_t otherOrder = whole.size();
    for (const auto& [key, cells] : spread) {
        for (const std::uint64_t word : cells)
            otherOrder += static_cast<std::size_t>(std::popcount(word));
    }
    return ByteOrderBlocks{asRead, otherOrder};
}

bool otherByteOrderFitsBetter(const ByteOrderBlocks& blocks)
{
    return blocks.otherOrder * 4 <= blocks.asRead && blocks.asRead - blocks.otherOrder >= 8;
}

} // namespace tabrix
