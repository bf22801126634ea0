#pragma once
// A sheet of glyphs as a picture: the glyphs in rows of sixteen, each under its code, written as
// PNG. The command line draws it without Qt.

#include "glyphs/glyph_set.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tabrix {

struct GrayPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;   // 0 black to 255 white, row after row
};

// A glyph pixel's shade: the background white, the highest palette index black, others between.
[[nodiscard]] std::uint8_t glyphShade(const GlyphSheet& sheet, std::uint8_t index);

// The glyphs scaled by `scale` (a whole number), sixteen a row, each with its code in hexadecimal
// above it.
[[nodiscard]] GrayPicture drawGlyphSheet(const GlyphSheet& sheet, int scale);

// Where glyph `index` of a sheet drawn by drawGlyphSheet stands (its top left pixel).
void glyphPlace(const GlyphSheet& sheet, int scale, int index, int& x, int& y);

// False, with `error`, when the file cannot be written.
[[nodiscard]] bool writePng(const std::string& path, const GrayPicture& picture, std::string& error);

} // namespace tabrix
