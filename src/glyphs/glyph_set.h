#pragma once
// A game's font in its data: where the glyphs begin, how their tiles are stored, how big a glyph
// is, and which code each glyph draws; and the glyphs read from there.

#include "glyphs/tile_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tabrix {

enum class TileOrder {
    Rows,      // a 16x16 glyph's tiles: top left, top right, bottom left, bottom right
    Columns,   // top left, bottom left, top right, bottom right
};

struct GlyphSetDefinition {
    std::string dataFile;
    std::uint64_t offset = 0;
    TileFormat format = TileFormat::Bpp1;
    int width = 8;    // pixels, a multiple of 8
    int height = 8;
    TileOrder order = TileOrder::Rows;
    std::uint32_t firstCode = 0;
    int count = 256;
    // When not empty, glyph i draws codes[i] (and count is its size); otherwise firstCode + i.
    std::vector<std::uint32_t> codes;

    [[nodiscard]] std::size_t glyphBytes() const;
    [[nodiscard]] int glyphCount() const;
    [[nodiscard]] std::uint32_t codeOf(int glyph) const;
    [[nodiscard]] std::optional<int> glyphOf(std::uint32_t code) const;
    bool operator==(const GlyphSetDefinition&) const = default;
};

// The glyphs as palette indices, glyph after glyph, each row after row.
class GlyphSheet {
public:
    GlyphSheet() = default;
    GlyphSheet(GlyphSetDefinition definition, std::span<const std::uint8_t> bytes);

    [[nodiscard]] const GlyphSetDefinition& definition() const { return m_spec; }
    [[nodiscard]] int width() const { return m_spec.width; }
    [[nodiscard]] int height() const { return m_spec.height; }
    // Glyphs that have at least their first byte in the data (the last may be cut short).
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] std::span<const std::uint8_t> glyph(int index) const;
    [[nodiscard]] std::uint8_t pixel(int index, int x, int y) const;
    // The index most pixels have: the paper the font is drawn on.
    [[nodiscard]] std::uint8_t background() const { return m_background; }
    [[nodiscard]] std::uint8_t maxIndex() const { return m_maxIndex; }
    [[nodiscard]] bool ink(int index, int x, int y) const { return pixel(index, x, y) != m_background; }
    [[nodiscard]] bool blank(int index) const;

private:
    GlyphSetDefinition m_spec;
    std::vector<std::uint8_t> m_pixels;
    int m_count = 0;
    std::uint8_t m_background = 0;
    std::uint8_t m_maxIndex = 1;
};

// Reads the glyphs from the data file. Nothing, with `error`, when the file cannot be read or the
// offset lies at or past its end; a file shorter than the glyphs asked for gives those it has.
[[nodiscard]] std::optional<GlyphSheet> loadGlyphs(const GlyphSetDefinition& definition, std::string& error);

// "8x16": a width and height of 8 to 64 pixels in whole tiles.
[[nodiscard]] bool parseGlyphSize(std::string_view text, int& width, int& height);

// "80-9F,A0,C4": codes in hexadecimal, ranges inclusive.
[[nodiscard]] std::optional<std::vector<std::uint32_t>> parseCodeList(std::string_view text);

// The definition as key=value lines and back, for remembering it beside a table.
[[nodiscard]] std::string glyphSetToText(const GlyphSetDefinition& definition);
[[nodiscard]] std::optional<GlyphSetDefinition> glyphSetFromText(std::string_view text);

} // namespace tabrix
