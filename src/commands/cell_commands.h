#pragma once
// The commands that change cells of the shown block, each one step of the table document: typing,
// the in-place editor, the Move buttons, the fills, the pastes and Clear. Each works on the
// block's working copy the document hands it, and the document takes what changed: a command
// that leaves every text as it was is no step and leaves the table unmodified.

#include "commands/cell_fill.h"
#include "commands/clipboard_keys.h"
#include "grid/grid_editing.h"
#include "grid/grid_selection.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tabrix {

class TableDocument;

// One typed character on block `grid` (TypeOnGrid); a run of typing is one step, "Typing".
TypeOutcome TypeCharacter(TableDocument& document, GridSelection& selection, int grid, std::u16string_view character,
                          bool ctrl);

// What typing a text did: some characters went into cells, and the last one asks for the in-place
// editor (Enter on a cell) instead.
struct TypedText {
    bool typed = false;
    bool openEditor = false;
};
// Text typed on block `grid`, one character a cell (a character outside the basic plane is one
// character); it stops at a character that opens the editor or that typing ignores.
TypedText TypeText(TableDocument& document, GridSelection& selection, int grid, std::u16string_view text, bool ctrl);

// The in-place editor's text for one cell, "Edit Cell".
void EditCell(TableDocument& document, int grid, int cell, std::u16string_view text);

// The Move buttons: "Move Cells To Left" and its siblings.
MoveOutcome MoveCells(TableDocument& document, GridSelection& selection, int grid, MoveDirection direction);

// "Fill Cells" (and the code page fill, under its own step name). The cells it touched are marked
// in the selection's redraw mask.
FillOutcome FillCells(TableDocument& document, GridSelection& selection, int grid, std::u16string_view emptyChar,
                      std::u16string_view countText, std::u16string_view source, std::u16string_view step);

// A paste in one of the three forms (the record only for With Positions); returns the cells written.
int PasteCells(TableDocument& document, GridSelection& selection, int grid, ClipboardForm form,
               std::u16string_view text, std::span<const std::uint8_t> record = {});

// Empties the selected cells ("Clear", or the second half of "Cut").
void ClearCells(TableDocument& document, GridSelection& selection, int grid, std::u16string_view step);

} // namespace tabrix
