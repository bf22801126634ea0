#include "glyphs/glyph_fill.h"

namespace tabrix {

HitFillOutcome FillTableFromGlyphs(TableDocument& document, const std::vector<GlyphChoice>& choices, bool overwrite)
{
    std::vector<ImpliedLetter> letters;
    for (const GlyphChoice& choice : choices) {
        if (choice.text.empty())
            continue;
        ImpliedLetter letter;
        letter.value = choice.code;
        int bytes = 1;
        while (bytes < 4 && (choice.code >> (8 * bytes)) != 0)
            ++bytes;
        for (int i = bytes - 1; i >= 0; --i)
            letter.code.push_back(static_cast<char>((choice.code >> (8 * i)) & 0xFF));
        letter.text = choice.text;
        letters.push_back(std::move(letter));
    }
    return FillTableFromHit(document, letters, overwrite ? OtherTexts::Replace : OtherTexts::Stop, kFillFromGlyphsStep);
}

} // namespace tabrix
