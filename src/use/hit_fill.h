#pragma once
// "Fill Table From Hit": the letters a hit implies written into their cells through the table
// document, block tabs added where the table has none for a code, as one step.

#include "document/tab_commands.h"
#include "use/hit_letters.h"

#include <optional>
#include <string>
#include <vector>

namespace tabrix {

class TableDocument;

inline constexpr char16_t kFillFromHitStep[] = u"Fill Table From Hit";

// A cell that holds another text than the letter the hit puts there.
struct FillConflict {
    std::u16string code;   // "8F"
    int tab = -1;
    int cell = -1;
    std::u16string has;
    std::u16string wants;
};

struct HitFillOutcome {
    bool changed = false;                  // a step was taken and the table marked modified
    int cellsWritten = 0;
    int tabsAdded = 0;
    std::vector<FillConflict> conflicts;   // with OtherTexts::Stop nothing is written when there are any
    std::optional<Message> refusal;        // the tabs needed would pass the limit; nothing is written
};

// What becomes of cells that hold another text than the letter the hit puts there.
enum class OtherTexts {
    Stop,      // nothing is written; they are listed, so the user can be asked
    Keep,      // they keep their texts; the free cells are filled
    Replace,   // they take the hit's letters
};

// Each letter goes into the cell its code names: in the block tab that already holds the code
// (either form of caption), else in a new block whose varying byte is the one that changes from
// letter to letter ("**" for 8 bits, "01**" for big-endian 0x0120, "**01" for little-endian).
// Cells that hold a different text are listed whatever `otherTexts` does with them; cells that
// hold the letter already count as written by nobody.
// `step` names the step of Undo.
[[nodiscard]] HitFillOutcome FillTableFromHit(TableDocument& document, const std::vector<ImpliedLetter>& letters,
                                              OtherTexts otherTexts, std::u16string_view step = kFillFromHitStep);

} // namespace tabrix
