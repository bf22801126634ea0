// Guessing characters from a game's glyphs: the hand-drawn font, which no installed family draws,
// must be read nearly right, better once some glyphs are confirmed; and the choices fill a table.

#include <gtest/gtest.h>

#include "hand_font.h"

#include "document/table_document.h"
#include "glyphs/glyph_fill.h"
#include "glyphs/glyph_match.h"

namespace tabrix::testing {
namespace {

struct Accuracy {
    int right = 0;
    int inThree = 0;
    int guessed = 0;
    std::string wrong;
};

Accuracy accuracy(const std::vector<GlyphGuess>& guesses, const std::string& characters,
                  const std::vector<ConfirmedGlyph>& confirmed = {})
{
    Accuracy a;
    for (const GlyphGuess& guess : guesses) {
        if (std::any_of(confirmed.begin(), confirmed.end(), [&](const ConfirmedGlyph& c) { return c.glyph == guess.glyph; }))
            continue;
        const auto want = static_cast<char32_t>(characters[static_cast<std::size_t>(guess.glyph)]);
        ++a.guessed;
        if (!guess.best.empty() && guess.best[0].character == want)
            ++a.right;
        else
            a.wrong += std::string(1, static_cast<char>(want)) + "->" +
                       (guess.best.empty() ? "?" : std::string(1, static_cast<char>(guess.best[0].character))) + " ";
        if (std::any_of(guess.best.begin(), guess.best.end(), [&](const CharacterGuess& g) { return g.character == want; }))
            ++a.inThree;
    }
    return a;
}

class HandFontGuess : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = makeGameData(TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 0, 3, 0);
        sheet = GlyphSheet({"", 0, TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 0x80, 62, {}}, data.bytes);
    }
    std::vector<ConfirmedGlyph> confirm(const std::string& characters) const
    {
        std::vector<ConfirmedGlyph> out;
        for (const char c : characters)
            out.push_back({static_cast<int>(data.characters.find(c)), static_cast<char32_t>(c)});
        return out;
    }
    GameData data;
    GlyphSheet sheet;
};

TEST_F(HandFontGuess, NineInTenRightAndNearlyAllAmongTheBestThree)
{
    std::string error;
    const GlyphMatcher matcher(sheet, latinLettersAndDigits(), {}, error);
    ASSERT_FALSE(matcher.empty()) << error;
    const Accuracy a = accuracy(matcher.guess(), data.characters);
    EXPECT_EQ(a.guessed, 62);
    // l/I/1 and o/O/0 count: only the character the glyph was drawn as is right.
    EXPECT_GE(a.right, 56) << a.wrong;
    EXPECT_GE(a.inThree, 60) << a.wrong;
}

TEST_F(HandFontGuess, OneFamilyAloneDoesWorseThanSeveral)
{
    std::string error;
    const GlyphMatcher one(sheet, latinLettersAndDigits(), {{"DejaVu Sans"}, false}, error);
    const GlyphMatcher several(sheet, latinLettersAndDigits(), {{}, false}, error);
    ASSERT_FALSE(one.empty()) << error;
    EXPECT_LT(accuracy(one.guess(), data.characters).right, accuracy(several.guess(), data.characters).right);
}

TEST_F(HandFontGuess, ConfirmedGlyphsKeepTheirCharactersAndGuideTheRest)
{
    std::string error;
    const GlyphMatcher matcher(sheet, latinLettersAndDigits(), {}, error);
    const auto confirmed = confirm("AVWyndb6");
    const std::vector<GlyphGuess> guesses = matcher.guess(confirmed);
    for (const ConfirmedGlyph& c : confirmed) {
        const GlyphGuess& guess = guesses[static_cast<std::size_t>(c.glyph)];
        ASSERT_EQ(guess.best.size(), 1u);
        EXPECT_EQ(guess.best[0].character, c.character);
        EXPECT_EQ(guess.best[0].score, 1.0);
    }
    // A confirmed character is not offered for another glyph.
    for (const GlyphGuess& guess : guesses) {
        if (guess.glyph != confirmed[0].glyph) {
            EXPECT_NE(guess.best.empty() ? 0 : guess.best[0].character, U'A');
        }
    }
    const Accuracy a = accuracy(guesses, data.characters, confirmed);
    EXPECT_EQ(a.guessed, 54);
    EXPECT_GE(a.right, 52) << a.wrong;
    EXPECT_EQ(a.inThree, 54) << a.wrong;
    // u, q and 9 are drawn as the game draws n, p and 6 turned or mirrored: the game's own glyphs say so.
    for (const char c : std::string("uq9")) {
        const GlyphGuess& guess = guesses[data.characters.find(c)];
        EXPECT_EQ(guess.best[0].character, static_cast<char32_t>(c));
    }
}

TEST_F(HandFontGuess, AGlyphDrawnTwiceTakesTheConfirmedCharacterAndBlankGlyphsNone)
{
    // The glyph of 'K' again at the end, and a blank glyph after it.
    const std::size_t glyphBytes = sheet.definition().glyphBytes();
    std::vector<std::uint8_t> bytes(data.bytes.begin(), data.bytes.begin() + static_cast<std::ptrdiff_t>(62 * glyphBytes));
    const std::size_t k = data.characters.find('K');
    bytes.insert(bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(k * glyphBytes),
                 bytes.begin() + static_cast<std::ptrdiff_t>((k + 1) * glyphBytes));
    bytes.insert(bytes.end(), glyphBytes, 0);
    const GlyphSheet twice({"", 0, TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 0x80, 64, {}}, bytes);
    std::string error;
    const GlyphMatcher matcher(twice, latinLettersAndDigits(), {}, error);
    const auto guesses = matcher.guess({{static_cast<int>(k), U'K'}});
    ASSERT_EQ(guesses.size(), 64u);
    EXPECT_EQ(guesses[62].code, 0x80u + 62);
    EXPECT_EQ(guesses[62].best.at(0).character, U'K');
    EXPECT_TRUE(guesses[63].best.empty());
}

TEST(GlyphMatcherFamilies, AFamilyNotInstalledIsNamedAndTheOthersServe)
{
    const GameData data = makeGameData(TileFormat::Bpp1, 8, 16, TileOrder::Rows, 0, 1, 0);
    const GlyphSheet sheet({"", 0, TileFormat::Bpp1, 8, 16, TileOrder::Rows, 0, 62, {}}, data.bytes);
    std::string error;
    const GlyphMatcher matcher(sheet, latinLettersAndDigits(), {{"No Such Family 9", "DejaVu Sans Mono"}, true}, error);
    EXPECT_NE(error.find("'No Such Family 9'"), std::string::npos) << error;
    EXPECT_EQ(matcher.families(), std::vector<std::string>{"DejaVu Sans Mono"});
    EXPECT_GE(accuracy(matcher.guess(), data.characters).right, 40);
}

TEST(GlyphCharacters, TextGivesEachCharacterOnceWithoutSpaces)
{
    EXPECT_EQ(charactersOf(u"ab a\tc\U0001F600b\u3000"), (std::vector<char32_t>{U'a', U'b', U'c', U'\U0001F600'}));
    EXPECT_EQ(characterText(U'\U0001F600'), u"\U0001F600");
    EXPECT_EQ(latinLettersAndDigits().size(), 62u);
}

TEST(GlyphFill, ChoicesFillTheirCodesAsOneStep)
{
    TableDocument document;
    const HitFillOutcome outcome =
        FillTableFromGlyphs(document, {{0x80, u"A"}, {0x81, u"B"}, {0x8140, u"\u3042"}, {0x82, u""}}, false);
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.cellsWritten, 3);
    EXPECT_EQ(document.table().tabCaptions(), (TArrayOfWideString{u"**", u"81**"}));
    EXPECT_EQ(document.table().grid(0).cell(0x81), u"B");
    EXPECT_EQ(document.table().grid(1).cell(0x40), u"\u3042");
    EXPECT_EQ(document.history().stepCount(), 1u);
    EXPECT_EQ(document.history().undoName(), kFillFromGlyphsStep);
    document.undo();
    EXPECT_EQ(document.table().tabCount(), 0);
    EXPECT_FALSE(document.modified());
}

} // namespace
} // namespace tabrix::testing
