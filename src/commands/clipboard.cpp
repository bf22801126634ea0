#include "commands/clipboard.h"

#include "document/table_model.h"
#include "text/line_list.h"
#include "text/utf.h"

#include <algorithm>
#include <iterator>

namespace tabrix {

std::u16string RemoveLineBreaks(std::u16string_view text)
{
    std::u16string kept;
    kept.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char16_t ch) { return ch != u'\r' && ch != u'\n'; });
    return kept;
}

std::u16string SelectedCellsAsLines(const GridSelection& selection, const TGrid& block)
{
    std::u16string text;
    bool first = true;
    for (int c = 0; c < kGridCells; ++c) {
        if (!selection.RealSelected[c])
            continue;
        if (!first)
            text += u"\r\n";
        text += block.cell(c);
        first = false;
    }
    return text;
}

CellsWithPositions SelectedCellsWithPositions(const GridSelection& selection, const TGrid& block)
{
    CellsWithPositions copied;
    int firstCell = -1;
    for (int c = 0; c < kGridCells; ++c) {
        if (!selection.RealSelected[c])
            continue;
        if (firstCell < 0)
            firstCell = c;
        copied.text += block.cell(c);
        copied.text += u"\r\n";
        copied.record.push_back(static_cast<std::uint8_t>(c - firstCell));
    }
    return copied;
}

int PasteArray(GridSelection& selection, TGrid& block, std::u16string_view text)
{
    // The text ends at its first NUL, as for the line pastes: a NUL in a cell would end the table
    // file there when it is next read.
    const std::u16string units = RemoveLineBreaks(text.substr(0, text.find(u'\0')));
    if (units.empty())
        return 0;
    TVesperGridState state = selection.GetSelectionState();
    if (state == TVesperGridState::gsNone) {
        selection.LSC = 0;
        selection.setRealSelected(selection.CSC, true);
        state = TVesperGridState::gsOneCell;
    }
    std::size_t next = 0;
    int written = 0;
    // One character a cell, at most 255 of them; a surrogate pair is one character.
    const int first = state == TVesperGridState::gsOneCell ? selection.CSC : 0;
    for (int c = first; c < kGridCells && next < units.size() && written < 255; ++c) {
        if (state == TVesperGridState::gsManyCells && !selection.RealSelected[c])
            continue;
        const std::size_t length = characterLength(units, next);
        block.setCell(c, std::u16string_view(units).substr(next, length));
        next += length;
        selection.markDirty(c);
        ++written;
    }
    return written;
}

int PasteLines(GridSelection& selection, TGrid& block, std::u16string_view text)
{
    const LineList lines = LineList::fromText(std::u16string(text));
    if (lines.size() == 0)
        return 0;
    int written = 0;
    if (selection.GetSelectionState() == TVesperGridState::gsOneCell) {
        if (!isCell(selection.LSC))
            return 0;
        // Every line is used: past the 256th they land again on cells this paste wrote.
        int cell = selection.LSC;
        for (std::u16string_view line : lines) {
            block.setCell(cell, line);
            selection.markDirty(cell);
            ++written;
            cell = (cell + 1) % kGridCells;
        }
        return written;
    }
    std::size_t next = 0;
    for (int c = 0; c < kGridCells && next < lines.size(); ++c) {
        if (!selection.RealSelected[c])
            continue;
        block.setCell(c, lines[next++]);
        selection.markDirty(c);
        ++written;
    }
    return written;
}

int PasteWithPositions(GridSelection& selection, TGrid& block, std::u16string_view text,
                       std::span<const std::uint8_t> record)
{
    if (!isCell(selection.LSC))
        return 0;
    const LineList lines = LineList::fromText(std::u16string(text));
    const bool oneCell = selection.GetSelectionState() == TVesperGridState::gsOneCell;
    int written = 0;
    for (std::size_t k = 0; k < record.size() && k < lines.size(); ++k) {
        const int target = selection.LSC + record[k];
        if (!isCell(target) || (!oneCell && !selection.RealSelected[target]))
            continue;
        block.setCell(target, lines[k]);
        selection.markDirty(target);
        ++written;
    }
    return written;
}

void ClearSelectedCells(GridSelection& selection, TGrid& block)
{
    for (int c = 0; c < kGridCells; ++c) {
        if (selection.RealSelected[c]) {
            block.setCell(c, {});
            selection.markDirty(c);
        }
    }
}

} // namespace tabrix
