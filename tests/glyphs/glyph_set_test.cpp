// Tiles decoded as each console stores them, glyphs read from game data, and the sheet drawn.

#include <gtest/gtest.h>

#include "hand_font.h"

#include "glyphs/glyph_picture.h"
#include "glyphs/glyph_set.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace tabrix::testing {
namespace {

namespace fs = std::filesystem;

// One set bit of a tile's bytes and the pixel it makes: pins each format's layout independently of
// encodeTile, which the other tests use to write fonts.
struct BitCase {
    TileFormat format;
    int byte;
    std::uint8_t value;
    int x, y;
    std::uint8_t pixel;
};

class TileBits : public ::testing::TestWithParam<BitCase> {};

TEST_P(TileBits, OneByteSetsThePixelItsFormatPlacesIt)
{
    const BitCase c = GetParam();
    std::vector<std::uint8_t> bytes(64, 0);
    bytes[static_cast<std::size_t>(c.byte)] = c.value;
    std::uint8_t pixels[64] = {};
    decodeTile(c.format, bytes.data(), bytes.size(), pixels, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[y * 8 + x], (x == c.x && y == c.y) ? c.pixel : 0) << "at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TileBits, ::testing::Values(
    BitCase{TileFormat::Bpp1, 2, 0x80, 0, 2, 1},
    BitCase{TileFormat::Bpp1, 7, 0x01, 7, 7, 1},
    BitCase{TileFormat::Bpp2Planar, 3, 0x40, 1, 3, 1},            // plane 0, row 3
    BitCase{TileFormat::Bpp2Planar, 8 + 3, 0x40, 1, 3, 2},        // plane 1 follows all of plane 0
    BitCase{TileFormat::Bpp2Interleaved, 2 * 5 + 1, 0x01, 7, 5, 2},   // rows of two bytes
    BitCase{TileFormat::Bpp4Planar, 2 * 4 + 1, 0x20, 2, 4, 2},
    BitCase{TileFormat::Bpp4Planar, 16 + 2 * 4, 0x20, 2, 4, 4},   // planes 2 and 3 after 16 bytes
    BitCase{TileFormat::Bpp4Planar, 16 + 2 * 4 + 1, 0x20, 2, 4, 8},
    BitCase{TileFormat::Bpp4Linear, 4 * 6 + 1, 0x0C, 2, 6, 12},   // low nibble: the left pixel
    BitCase{TileFormat::Bpp4Linear, 4 * 6 + 1, 0xC0, 3, 6, 12},
    BitCase{TileFormat::Bpp8Linear, 8 * 7 + 6, 0xAB, 6, 7, 0xAB}));

// The hand font stored in each format, size and tile order at an odd offset among random bytes.
struct StoredCase {
    TileFormat format;
    int width, height;
    TileOrder order;
    std::uint8_t ink, paper;
};

class StoredFont : public ::testing::TestWithParam<StoredCase> {
protected:
    void TearDown() override { fs::remove(path); }
    fs::path path = fs::path(::testing::TempDir()) / ("tabrix_glyphs_" + std::to_string(::getpid()) + ".bin");
};

TEST_P(StoredFont, EachGlyphReadsBackAsDrawnAtItsCode)
{
    const StoredCase c = GetParam();
    const GameData data = makeGameData(c.format, c.width, c.height, c.order, 1001, c.ink, c.paper);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.bytes.data()),
                                                static_cast<std::streamsize>(data.bytes.size()));
    GlyphSetDefinition definition{path.string(), 1001, c.format, c.width, c.height, c.order, 0x80, 62, {}};
    std::string error;
    const auto sheet = loadGlyphs(definition, error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->count(), 62);
    EXPECT_EQ(sheet->background(), c.paper);
    for (int g = 0; g < 62; ++g) {
        const auto pixels = sheet->glyph(g);
        ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), data.pixels[static_cast<std::size_t>(g)].begin()))
            << "glyph of '" << data.characters[static_cast<std::size_t>(g)] << "'";
    }
    EXPECT_EQ(definition.glyphOf(0x80 + 27), 27);
    EXPECT_EQ(data.characters[27], 'b');
}

INSTANTIATE_TEST_SUITE_P(Formats, StoredFont, ::testing::Values(
    StoredCase{TileFormat::Bpp1, 8, 8, TileOrder::Rows, 1, 0},
    StoredCase{TileFormat::Bpp1, 8, 16, TileOrder::Rows, 1, 0},
    StoredCase{TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 3, 0},
    StoredCase{TileFormat::Bpp2Interleaved, 16, 16, TileOrder::Rows, 2, 0},
    StoredCase{TileFormat::Bpp2Interleaved, 16, 16, TileOrder::Columns, 1, 0},
    StoredCase{TileFormat::Bpp4Planar, 16, 16, TileOrder::Columns, 15, 0},
    StoredCase{TileFormat::Bpp4Linear, 8, 16, TileOrder::Rows, 14, 1},   // a paper that is not index 0
    StoredCase{TileFormat::Bpp8Linear, 8, 8, TileOrder::Rows, 200, 17}));

class GlyphFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> bytes(8 * 3 + 5, 0xFF);   // three 1 bpp glyphs and five rows of a fourth
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { fs::remove(path); }
    fs::path path = fs::path(::testing::TempDir()) / ("tabrix_glyph_file_" + std::to_string(::getpid()) + ".bin");
};

TEST_F(GlyphFile, AShortFileGivesTheGlyphsItHasAndTheCutOneInPart)
{
    std::string error;
    const auto sheet = loadGlyphs({path.string(), 0, TileFormat::Bpp1, 8, 8, TileOrder::Rows, 0x20, 10, {}}, error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->count(), 4);
    EXPECT_NE(sheet->pixel(3, 0, 4), sheet->pixel(3, 0, 5)) << "rows past the end are paper";
}

TEST_F(GlyphFile, AnOffsetAtOrPastTheEndIsRefusedWithTheFileSize)
{
    std::string error;
    EXPECT_FALSE(loadGlyphs({path.string(), 29, TileFormat::Bpp1, 8, 8, TileOrder::Rows, 0, 1, {}}, error));
    EXPECT_NE(error.find("offset 0x1D is past the end"), std::string::npos) << error;
    EXPECT_NE(error.find("(29 bytes)"), std::string::npos) << error;
    EXPECT_FALSE(loadGlyphs({(path.string() + ".missing"), 0, TileFormat::Bpp1, 8, 8, TileOrder::Rows, 0, 1, {}}, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(GlyphSetText, SizesCodeListsAndTheRememberedSetParse)
{
    int w = 0, h = 0;
    EXPECT_TRUE(parseGlyphSize("8x16", w, h));
    EXPECT_EQ(w * 100 + h, 816);
    for (const char* bad : {"8", "7x8", "8x72", "x8", "8x", "8x8x"})
        EXPECT_FALSE(parseGlyphSize(bad, w, h)) << bad;
    EXPECT_EQ(parseCodeList("80-82, A0,8140"), (std::vector<std::uint32_t>{0x80, 0x81, 0x82, 0xA0, 0x8140}));
    EXPECT_FALSE(parseCodeList("82-80"));
    EXPECT_FALSE(parseCodeList("G1"));

    GlyphSetDefinition definition{"/data/game.bin", 0x1F3, TileFormat::Bpp4Planar, 16, 16, TileOrder::Columns, 0x8140, 94, {}};
    EXPECT_EQ(glyphSetFromText(glyphSetToText(definition)), definition);
    definition.codes = {0x41, 0x42, 0x50};
    EXPECT_EQ(glyphSetFromText(glyphSetToText(definition)), definition);
    EXPECT_EQ(definition.glyphOf(0x50), 2);
    EXPECT_FALSE(definition.glyphOf(0x43));
    EXPECT_FALSE(glyphSetFromText("offset=10\nformat=1bpp\n")) << "no data file";
    EXPECT_FALSE(glyphSetFromText("data=a.bin\nformat=3bpp\n"));
}

TEST(GlyphSheetPicture, EachGlyphStandsUnderItsCodeAndThePngHoldsThePixels)
{
    const auto& font = handFont();
    std::vector<std::uint8_t> bytes;
    for (std::size_t g = 0; g < 20; ++g) {
        const auto pixels = handGlyphPixels(font[g], 8, 8, 0, 1, 0);
        const auto tile = encodeGlyph(pixels, 8, 8, TileFormat::Bpp1, TileOrder::Rows);
        bytes.insert(bytes.end(), tile.begin(), tile.end());
    }
    const GlyphSheet sheet({"", 0, TileFormat::Bpp1, 8, 8, TileOrder::Rows, 0x41, 20, {}}, bytes);
    const GrayPicture picture = drawGlyphSheet(sheet, 3);
    for (const int g : {0, 7, 17}) {
        int x = 0, y = 0;
        glyphPlace(sheet, 3, g, x, y);
        const auto pixels = handGlyphPixels(font[static_cast<std::size_t>(g)], 8, 8, 0, 1, 0);
        for (int py = 0; py < 8 * 3; ++py) {
            for (int px = 0; px < 8 * 3; ++px) {
                const bool ink = pixels[static_cast<std::size_t>((py / 3) * 8 + px / 3)] != 0;
                ASSERT_EQ(picture.pixels[static_cast<std::size_t>((y + py) * picture.width + x + px)], ink ? 0 : 255)
                    << "glyph " << g << " at " << px << "," << py;
            }
        }
    }

    const fs::path png = fs::path(::testing::TempDir()) / ("tabrix_sheet_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(writePng(png.string(), picture, error)) << error;
    std::ifstream in(png, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(png);
    ASSERT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const std::size_t idat = file.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const auto length = static_cast<std::uint32_t>(static_cast<unsigned char>(file[idat - 4]) << 24 |
                                                   static_cast<unsigned char>(file[idat - 3]) << 16 |
                                                   static_cast<unsigned char>(file[idat - 2]) << 8 |
                                                   static_cast<unsigned char>(file[idat - 1]));
    std::vector<unsigned char> raw(static_cast<std::size_t>((picture.width + 1) * picture.height));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(file.data() + idat + 4), length), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < picture.height; ++y) {
        ASSERT_EQ(raw[static_cast<std::size_t>(y * (picture.width + 1))], 0);
        ASSERT_TRUE(std::equal(picture.pixels.begin() + y * picture.width, picture.pixels.begin() + (y + 1) * picture.width,
                               raw.begin() + y * (picture.width + 1) + 1));
    }
}

} // namespace
} // namespace tabrix::testing
