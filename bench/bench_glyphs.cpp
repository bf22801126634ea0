// Guessing characters from glyphs: 256 glyphs of the tests' hand-drawn font (its 62 glyphs over
// and over) against 100 characters in the default families, with and without confirmed glyphs;
// drawing the families' candidates is timed apart from comparing. And reading 256 glyphs from data.

#include "../tests/glyphs/hand_font.h"
#include "glyphs/glyph_match.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tabrix;

std::vector<std::uint8_t> fontBytes(int count)
{
    std::vector<std::uint8_t> bytes;
    const auto& font = testing::handFont();
    for (int g = 0; g < count; ++g) {
        const auto pixels = testing::handGlyphPixels(font[static_cast<std::size_t>(g) % font.size()], 8, 16, 3, 3, 0);
        const auto glyph = testing::encodeGlyph(pixels, 8, 16, TileFormat::Bpp2Planar, TileOrder::Rows);
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    }
    return bytes;
}

std::vector<char32_t> hundredCharacters()
{
    std::vector<char32_t> chars;
    for (char32_t c = 0x21; c < 0x7F; ++c)
        chars.push_back(c);
    for (const char32_t c : {U'À', U'É', U'Ñ', U'Ö', U'ß', U'é'})
        chars.push_back(c);
    return chars;
}

const GlyphSheet& sheet256()
{
    static const GlyphSheet sheet({"", 0, TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 0, 256, {}}, fontBytes(256));
    return sheet;
}

void BM_DrawCandidates(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        GlyphMatcher matcher(sheet256(), hundredCharacters(), {}, error);
        benchmark::DoNotOptimize(matcher.empty());
    }
}
BENCHMARK(BM_DrawCandidates)->Unit(benchmark::kMillisecond);

void BM_Guess(benchmark::State& state)
{
    std::string error;
    const GlyphMatcher matcher(sheet256(), hundredCharacters(), {}, error);
    std::vector<ConfirmedGlyph> confirmed;
    for (int g = 0; g < state.range(0); ++g)
        confirmed.push_back({g, static_cast<char32_t>(testing::handFont()[static_cast<std::size_t>(g)].character)});
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.guess(confirmed).size());
    state.counters["families"] = static_cast<double>(matcher.families().size());
}
BENCHMARK(BM_Guess)->ArgName("confirmed")->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// Drawing the candidates and guessing, as "Guess" and tabrix-cli guess do it.
void BM_DrawAndGuess(benchmark::State& state)
{
    for (auto _ : state) {
        std::string error;
        const GlyphMatcher matcher(sheet256(), hundredCharacters(), {}, error);
        benchmark::DoNotOptimize(matcher.guess().size());
    }
}
BENCHMARK(BM_DrawAndGuess)->Unit(benchmark::kMillisecond);

void BM_ReadGlyphs(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = fontBytes(256);
    for (auto _ : state) {
        const GlyphSheet sheet({"", 0, TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 0, 256, {}}, bytes);
        benchmark::DoNotOptimize(sheet.count());
    }
}
BENCHMARK(BM_ReadGlyphs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
