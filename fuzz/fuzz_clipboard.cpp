// libFuzzer target: any clipboard text and any cell-position record pasted in each of the three
// forms over any selection of a block, and the cells copied back. Properties:
// - nothing crashes, reads out of bounds or overflows (ASan, UBSan);
// - no paste puts a CR, LF or NUL into a cell (a table line could not hold it);
// - a paste writes only where its form may: the selected cells when several are selected, the
//   cells at LSC plus a record byte for With Positions; every cell it changes is marked for a
//   redraw;
// - cells copied With Positions or As Lines and pasted into an empty block over the same cells
//   come back as they were.
//
// Input: byte 0 bits 0-1 pick the form (0 As Array, 1 As Lines, 2-3 With Positions), bit 2 leaves
// the anchor LSC unset; bytes 1-32 are the selection, one bit a cell; byte 33 is CSC, byte 34 LSC;
// byte 35 the length of the record that follows; the rest is the text, two bytes a UTF-16 unit
// (little-endian).

#include "commands/clipboard.h"
#include "document/table_model.h"
#include "grid/grid_selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tabrix;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "clipboard: %s\n", what);
    std::abort();
}

bool breaksALine(std::u16string_view text)
{
    return text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

// Where the paste may write, before it runs.
std::vector<bool> writable(const GridSelection& selection, int form, std::span<const std::uint8_t> record)
{
    std::vector<bool> may(kGridCells, false);
    const TVesperGridState state = selection.GetSelectionState();
    for (int c = 0; c < kGridCells; ++c)
        may[c] = state == TVesperGridState::gsManyCells ? selection.RealSelected[c] : true;
    if (form == 2) {
        std::vector<bool> targets(kGridCells, false);
        for (const std::uint8_t step : record) {
            const int target = selection.LSC + step;
            if (isCell(target) && (state == TVesperGridState::gsOneCell || selection.RealSelected[target]))
                targets[target] = true;
        }
        return targets;
    }
    return may;
}

void expectCopiedBack(const GridSelection& selection, const TGrid& block, int form)
{
    GridSelection target;
    target.RealSelected = selection.RealSelected;
    target.CSC = selection.CSC;
    TGrid pasted;
    if (form == 2) {
        const CellsWithPositions copied = SelectedCellsWithPositions(selection, block);
        if (copied.record.empty())
            return;
        // One cell selected: the record lays the cells out from the anchor, the first copied cell.
        target = GridSelection();
        target.LSC = 0;
        while (target.LSC < kGridCells && !selection.RealSelected.test(static_cast<std::size_t>(target.LSC)))
            ++target.LSC;
        target.setRealSelected(target.LSC, true);
        PasteWithPositions(target, pasted, copied.text, copied.record);
    } else {
        if (target.GetSelectionState() != TVesperGridState::gsManyCells)
            return;
        PasteLines(target, pasted, SelectedCellsAsLines(selection, block));
    }
    for (int c = 0; c < kGridCells; ++c) {
        if (selection.RealSelected[c] && pasted.cell(c) != block.cell(c))
            fail("cells copied and pasted back differ");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 36)
        return 0;
    const int form = std::min(data[0] & 3, 2);
    GridSelection selection;
    for (int c = 0; c < kGridCells; ++c)
        selection.RealSelected[c] = (data[1 + c / 8] >> (c % 8) & 1) != 0;
    selection.CSC = data[33];
    selection.LSC = (data[0] & 4) != 0 ? -1 : data[34];
    const std::size_t recordSize = std::min<std::size_t>(data[35], size - 36);
    const std::span<const std::uint8_t> record(data + 36, recordSize);
    std::u16string text;
    for (std::size_t i = 36 + recordSize; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    // Every cell holds text before the paste, so that a write of any kind shows.
    static const TGrid full = [] {
        TGrid grid;
        for (int c = 0; c < kGridCells; ++c)
            grid.setCell(c, u"before");
        return grid;
    }();
    TGrid block = full;
    const std::vector<bool> may = writable(selection, form, record);
    switch (form) {
    case 0: PasteArray(selection, block, text); break;
    case 1: PasteLines(selection, block, text); break;
    default: PasteWithPositions(selection, block, text, record); break;
    }
    for (int c = 0; c < kGridCells; ++c) {
        const std::u16string_view cell = block.cell(c);
        if (breaksALine(cell))
            fail("a cell holds a line break or a NUL");
        if (cell != u"before" && !may[c])
            fail("a cell outside the paste's reach changed");
        if (cell != u"before" && !selection.dirty().test(c))
            fail("a changed cell is not redrawn");
    }
    expectCopiedBack(selection, block, form);
    return 0;
}
