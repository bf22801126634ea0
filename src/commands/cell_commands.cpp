#include "commands/cell_commands.h"

#include "commands/clipboard.h"
#include "document/table_document.h"

namespace tabrix {

TypeOutcome TypeCharacter(TableDocument& document, GridSelection& selection, int grid, std::u16string_view character,
                          bool ctrl)
{
    TypeOutcome outcome = TypeOutcome::Ignored;
    document.changeCells(u"Typing", grid, [&](TGrid& block) { outcome = TypeOnGrid(selection, block, character, ctrl); },
                         true);
    return outcome;
}

TypedText TypeText(TableDocument& document, GridSelection& selection, int grid, std::u16string_view text, bool ctrl)
{
    TypedText result;
    for (std::size_t i = 0; i < text.size();) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
                       && text[i + 1] <= 0xDFFF;
        const std::size_t length = pair ? 2 : 1;
        const TypeOutcome outcome = TypeCharacter(document, selection, grid, text.substr(i, length), ctrl);
        i += length;
        if (outcome == TypeOutcome::Ignored)
            break;
        if (outcome == TypeOutcome::OpenEditor) {
            result.openEditor = true;
            break;
        }
        result.typed = true;
    }
    return result;
}

void EditCell(TableDocument& document, int grid, int cell, std::u16string_view text)
{
    document.changeCells(u"Edit Cell", grid, [&](TGrid& block) { block.setCell(cell, text); });
}

MoveOutcome MoveCells(TableDocument& document, GridSelection& selection, int grid, MoveDirection direction)
{
    static constexpr const char16_t* steps[] = {u"Move Cells To Left", u"Move Cells To Right", u"Move Cells To Up",
                                                u"Move Cells To Down"};
    MoveOutcome outcome;
    document.changeCells(steps[static_cast<int>(direction)], grid,
                         [&](TGrid& block) { outcome = MoveSelectedCells(selection, block, direction); });
    return outcome;
}

FillOutcome FillCells(TableDocument& document, GridSelection& selection, int grid, std::u16string_view emptyChar,
                      std::u16string_view countText, std::u16string_view source, std::u16string_view step)
{
    FillOutcome outcome;
    document.changeCells(step, grid, [&](TGrid& block) {
        outcome = FillFromText({selection.RealSelected, selection.LSC, selection.CSC}, block, emptyChar, countText,
                               source);
    });
    for (int c = 0; c < TGrid::kCells; ++c) {
        if (outcome.redraw.test(static_cast<std::size_t>(c)))
            selection.markDirty(c);
    }
    return outcome;
}

int PasteCells(TableDocument& document, GridSelection& selection, int grid, ClipboardForm form,
               std::u16string_view text, std::span<const std::uint8_t> record)
{
    static constexpr const char16_t* steps[] = {u"Paste As Array", u"Paste As Lines", u"Paste With Positions"};
    int written = 0;
    document.changeCells(steps[static_cast<int>(form)], grid, [&](TGrid& block) {
        switch (form) {
        case ClipboardForm::AsArray: written = PasteArray(selection, block, text); break;
        case ClipboardForm::AsLines: written = PasteLines(selection, block, text); break;
        case ClipboardForm::WithPositions: written = PasteWithPositions(selection, block, text, record); break;
        }
    });
    return written;
}

void ClearCells(TableDocument& document, GridSelection& selection, int grid, std::u16string_view step)
{
    document.changeCells(step, grid, [&](TGrid& block) { ClearSelectedCells(selection, block); });
}

} // namespace tabrix
