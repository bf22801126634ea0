#pragma once
// Laying a string of characters over cells of the shown block ("Fill Cells", and the array paste
// and the code page fill, which fill one character per cell), the fill string's presets and
// files, and the "Empty cells" lines of the Extra List.

#include "document/cell_set.h"
#include "grid/cell_info.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

class TGrid;
class TableDocument;
class TableModel;

// The characters-per-cell field: empty counts as 1, a text that is not a whole number as 254,
// otherwise the number kept to 8 bits (0 writes empty cells).
[[nodiscard]] std::uint8_t FillCount(std::u16string_view countText);

// The selection of the shown block as a fill reads and changes it: the committed flags, the
// anchor and the current cell.
struct FillSelection {
    CellSet& RealSelected;
    int& LSC;
    int CSC;
};

struct FillOutcome {
    bool filled = false;        // the fill ran (its string was not empty)
    int cellsWritten = 0;       // cells given a piece of the string, emptied ones included
    CellSet redraw;             // cells whose text or selection the view redraws, in one go
};

// "Fill Cells". With no cell selected the current cell CSC becomes selected and the anchor LSC 0,
// then as with one cell: from CSC on, selected or not, until the string or the block ends. With
// several cells selected, exactly those in ascending order. Each cell takes `countText` characters
// (FillCount) with every `emptyChar` removed; an empty piece erases the cell. Touched cells are
// reported in `redraw`.
FillOutcome FillFromText(FillSelection selection, TGrid& block, std::u16string_view emptyChar,
                         std::u16string_view countText, std::u16string_view source);

// The "Add Symbols" presets, in menu order.
struct FillPreset {
    std::u16string_view caption;
    std::u16string_view text;
};
extern const std::vector<FillPreset> kFillPresets;

// A fill string file: its lines joined without line breaks, since a break in a cell is never what
// a list of characters means. codePage 0 detects the file's code page. False with *error when
// the file cannot be read; `text` is then unchanged.
[[nodiscard]] bool LoadFillString(const std::filesystem::path& file, std::uint16_t codePage, std::u16string& text,
                                  std::string* error = nullptr);

// The fill string split into lines at CR LF, CR or LF and saved in codePage, with the code page
// identifier line when `identifierLine` is set. False with *error when it cannot be written.
[[nodiscard]] bool SaveFillString(const std::filesystem::path& file, std::u16string_view text,
                                  std::uint16_t codePage, bool identifierLine, std::string* error = nullptr);

// The count field's key filter: the character typed, or 0 to refuse it. Control characters, the
// digits and characters above U+044F pass.
[[nodiscard]] constexpr char16_t FilterCountKey(char16_t typed)
{
    if (typed >= 0x20 && typed <= 0x44F && (typed < u'0' || typed > u'9'))
        return 0;
    return typed;
}

// "Create" of "Empty cells": the Extra List lines ("0A=") for the codes from `first` to `last`
// (counting down when first is greater), padded to the fields' length; one line "7F=" when only
// one field holds text; none when both are empty, their lengths differ or one is not hexadecimal.
[[nodiscard]] std::vector<std::u16string> EmptyCellsLines(std::u16string_view first, std::u16string_view last);

// Appends the lines to the Extra List as one step, "Create Empty Cells"; false (and nothing
// changed) when there are none.
bool AppendExtraListLines(TableDocument& document, const std::vector<std::u16string>& lines);

} // namespace tabrix
