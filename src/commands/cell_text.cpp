#include "commands/cell_text.h"

#include "document/table_model.h"

namespace tabrix {

std::u16string SelectedCellsAsArray(const TGrid& block, const CellSet& selected)
{
    std::u16string text;
    for (int c = 0; c < TGrid::kCells; ++c) {
        if (selected[static_cast<std::size_t>(c)])
            text += block.cell(c);
    }
    return text;
}

} // namespace tabrix
