// tabrix-cli glyphs and guess, run as a user runs them on game data the test makes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../glyphs/hand_font.h"
#include "cli_run.h"

namespace tabrix::testing {
namespace {

class CliGlyphs : public CliFiles {
protected:
    std::filesystem::path store(TileFormat format, int width, int height, std::uint8_t ink)
    {
        data = makeGameData(format, width, height, TileOrder::Rows, 777, ink, 0);
        return write("game.bin", std::string(data.bytes.begin(), data.bytes.end()));
    }
    GameData data;
};

struct FormatCase {
    const char* name;
    TileFormat format;
    std::uint8_t ink;
};

class CliGlyphFormats : public CliGlyphs, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(CliGlyphFormats, SheetIsDrawnAndGuessReadsTheLetters)
{
    const FormatCase c = GetParam();
    const auto game = store(c.format, 8, 16, c.ink);
    const std::string set = " --data " + q(game) + " --offset 0x309 --format " + c.name + " --size 8x16 --first-code 80";
    CliResult r = runCli("glyphs" + set + " --count 62 --png " + q(dir / "sheet.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = read(dir / "sheet.png");
    ASSERT_GT(png.size(), 100u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    r = runCli("guess" + set + " --count 62 --chars ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto guesses = nlohmann::json::parse(r.out).at("guesses");
    ASSERT_EQ(guesses.size(), 62u);
    int right = 0;
    for (std::size_t i = 0; i < guesses.size(); ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(0x80 + i));
        EXPECT_EQ(guesses[i].at("code"), code);
        EXPECT_LE(guesses[i].at("alternatives").size(), 2u);
        right += guesses[i].at("char") == std::string(1, data.characters[i]);
    }
    EXPECT_GE(right, 56);
}

INSTANTIATE_TEST_SUITE_P(Formats, CliGlyphFormats, ::testing::Values(
    FormatCase{"1bpp", TileFormat::Bpp1, 1}, FormatCase{"2bpp-nes", TileFormat::Bpp2Planar, 3},
    FormatCase{"2bpp-gb", TileFormat::Bpp2Interleaved, 1}, FormatCase{"4bpp-snes", TileFormat::Bpp4Planar, 9},
    FormatCase{"4bpp-gba", TileFormat::Bpp4Linear, 15}, FormatCase{"8bpp", TileFormat::Bpp8Linear, 255}),
    [](const auto& info) { std::string n = info.param.name; n.erase(std::remove(n.begin(), n.end(), '-'), n.end()); return n; });

TEST_F(CliGlyphs, BadInputIsExplained)
{
    const auto game = store(TileFormat::Bpp1, 8, 8, 1);
    const std::string data = " --data " + q(game) + " --size 8x8 --png " + q(dir / "s.png");
    CliResult r = runCli("glyphs" + data + " --offset 0 --format 3bpp");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown format '3bpp'; the formats are 1bpp, 2bpp-nes, 2bpp-gb, 4bpp-snes, 4bpp-gba, 8bpp"),
              std::string::npos) << r.err;
    r = runCli("glyphs" + data + " --offset 0x100000 --format 1bpp");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("offset 0x100000 is past the end of"), std::string::npos) << r.err;
    // 797 bytes from 777 on (the font and 301 random bytes): the file ends within glyph 100.
    r = runCli("glyphs" + data + " --offset 777 --format 1bpp");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the file ends after 100 of 256 glyphs"), std::string::npos) << r.err;
    r = runCli("glyphs" + data + " --offset 0 --format 1bpp --size 12x8");
    EXPECT_EQ(r.status, 2);
    r = runCli("guess --data " + q(game) + " --offset 777 --format 1bpp --size 8x8 --chars AB");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--first-code are required"), std::string::npos) << r.err;
    r = runCli("guess --data " + q(game) + " --offset 777 --format 1bpp --size 8x8 --first-code 0 --chars AB --font 'No Such Family 9'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no installed font family 'No Such Family 9'"), std::string::npos) << r.err;
}

TEST_F(CliGlyphs, GuessFillsTheTableWithTheBestGuessesAndTakesConfirmedOnes)
{
    const auto game = store(TileFormat::Bpp2Planar, 8, 16, 3);
    const auto in = write("in.tbl", "20= \n");
    const CliResult r = runCli("guess --data " + q(game) + " --offset 777 --format 2bpp-nes --size 8x16 --first-code 41 "
                               "--count 62 --chars-file " + q(write("chars.txt", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\nabcdefghijklmnopqrstuvwxyz\n0123456789\n")) +
                               " --confirm 41=A,56=V --fill " + q(in) + " " + q(dir / "out.tbl"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = read(dir / "out.tbl");
    EXPECT_EQ(out.substr(0, 5), "20= \n");
    for (const char* line : {"41=A\n", "42=B\n", "56=V\n", "5A=Z\n", "5B=a\n", "7E=9\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    // The text lists each glyph with its best guess and score.
    EXPECT_NE(r.out.find("41  A  1.00"), std::string::npos) << r.out;
}

} // namespace
} // namespace tabrix::testing
