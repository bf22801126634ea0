#pragma once
// "Guess Characters From Glyphs": the characters the translator chose written into their codes'
// cells through the table document, block tabs added where the table has none, as one step.

#include "use/hit_fill.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tabrix {

inline constexpr char16_t kFillFromGlyphsStep[] = u"Fill From Glyphs";

struct GlyphChoice {
    std::uint32_t code = 0;
    std::u16string text;
};

// Codes up to FF are one byte, up to FFFF two (the high byte first), and so on. Cells that hold
// another text are listed and kept unless `overwrite`, as a hit's fill does.
[[nodiscard]] HitFillOutcome FillTableFromGlyphs(TableDocument& document, const std::vector<GlyphChoice>& choices,
                                                 bool overwrite);

} // namespace tabrix
