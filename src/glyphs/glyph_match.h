#pragma once
// Guessing which character each glyph of a game's font draws, by comparing it with the characters
// of installed font families drawn the way the game draws: lined up by the baseline, x-height and
// capital height of the whole glyph set, strokes made as thick as the game's, compared on a common
// grid allowing a little shift. Glyphs the translator confirmed are the game's own font: they tune
// each family's proportions, rank the families by how well they fit, and give references of their
// own for their mirror and turned shapes (b/d, p/q, n/u, M/W, 6/9).

#include "glyphs/glyph_set.h"

#include <memory>
#include <string>
#include <vector>

namespace tabrix {

struct CharacterGuess {
    char32_t character = 0;
    double score = 0;        // 0 (unlike) to 1 (the same picture)
    std::string family;      // where the best picture of it came from; "game" for the game's own glyphs
};

struct GlyphGuess {
    int glyph = 0;
    std::uint32_t code = 0;
    std::vector<CharacterGuess> best;   // up to three, best first; empty for a blank glyph
};

struct ConfirmedGlyph {
    int glyph = 0;
    char32_t character = 0;
};

struct MatchOptions {
    std::vector<std::string> families;   // empty: defaultMatchFamilies()
    // A font draws each character once: a character confirmed for one glyph is not proposed for
    // another that differs from it, and the best proposals are shared out so that no two glyphs
    // get the same character while another fits nearly as well.
    bool eachCharacterOnce = true;
};

class GlyphMatcher {
public:
    // Renders the characters in each family. Families that are not installed are named in
    // `error`; the matcher works with those that are (none: empty()).
    GlyphMatcher(const GlyphSheet& sheet, std::vector<char32_t> characters, const MatchOptions& options,
                 std::string& error);
    ~GlyphMatcher();
    GlyphMatcher(const GlyphMatcher&) = delete;
    GlyphMatcher& operator=(const GlyphMatcher&) = delete;

    [[nodiscard]] bool empty() const;
    [[nodiscard]] std::vector<std::string> families() const;

    // A guess for each glyph of the sheet (blank glyphs get none); confirmed glyphs keep their
    // character with score 1.
    [[nodiscard]] std::vector<GlyphGuess> guess(const std::vector<ConfirmedGlyph>& confirmed = {}) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The characters of a text (each once, in order, white space and controls left out).
[[nodiscard]] std::vector<char32_t> charactersOf(std::u16string_view text);
[[nodiscard]] std::u16string characterText(char32_t c);
// A-Z, a-z, 0-9.
[[nodiscard]] std::vector<char32_t> latinLettersAndDigits();

} // namespace tabrix
