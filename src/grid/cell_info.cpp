// The read-out's code forms and the fill's final cell.

#include "grid/cell_info.h"

#include "document/hex.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace tabrix {

namespace {

// The characters-per-cell field; anything but a positive decimal number counts as 1.
std::size_t charsPerCell(std::u16string_view text)
{
    std::string ascii;
    for (char16_t ch : text) {
        if (ch > 0x7F)
            return 1;
        ascii += static_cast<char>(ch);
    }
    long value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || value <= 0)
        return 1;
    return static_cast<std::size_t>(value);
}

} // namespace

int FinalCell(const GridSelection& selection, std::size_t fillLength, std::u16string_view numOfChars)
{
    if (fillLength == 0)
        return -1;
    const std::size_t perCell = charsPerCell(numOfChars);
    // As the fill does: at most 255 characters, and a last cell that takes fewer than perCell.
    const std::size_t used = std::min<std::size_t>(fillLength, kMaxFillLength);
    const std::size_t c = (used + perCell - 1) / perCell - 1;
    const std::vector<int> cells = selection.selectedCells();
    if (cells.empty())
        return -1;
    if (cells.size() == 1)
        return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(cells.front()) + c, kGridCells - 1));
    return cells[std::min(c, cells.size() - 1)];
}

} // namespace tabrix
