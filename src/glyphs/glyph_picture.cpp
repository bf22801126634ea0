#include "glyphs/glyph_picture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

namespace tabrix {

namespace {

// Hexadecimal digits three pixels wide and five high, a row a nibble (bit 2 is the left pixel).
constexpr std::array<std::array<std::uint8_t, 5>, 16> kDigits{{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
}};

constexpr int kColumns = 16;
constexpr int kLabelHeight = 8;
constexpr int kGap = 4;

int codeDigits(const GlyphSheet& sheet)
{
    const std::uint32_t last = sheet.count() ? sheet.definition().codeOf(sheet.count() - 1) : 0;
    std::uint32_t most = last;
    for (int i = 0; i < sheet.count(); ++i)
        most = std::max(most, sheet.definition().codeOf(i));
    int digits = 2;
    while (digits < 8 && (most >> (4 * digits)) != 0)
        ++digits;
    return digits;
}

// The codes grow with the glyphs, at half their scale.
int labelScale(int scale)
{
    return std::max(1, scale / 2);
}

void cellSize(const GlyphSheet& sheet, int scale, int& width, int& height)
{
    width = std::max(sheet.width() * scale, codeDigits(sheet) * 4 * labelScale(scale)) + kGap;
    height = sheet.height() * scale + kLabelHeight * labelScale(scale) + kGap;
}

void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data)
{
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    putBigEndian(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                       static_cast<uInt>(body.size()))));
}

} // namespace

std::uint8_t glyphShade(const GlyphSheet& sheet, std::uint8_t index)
{
    if (index == sheet.background())
        return 255;
    const int top = std::max<int>(sheet.maxIndex(), 1);
    return static_cast<std::uint8_t>(std::clamp(200 - 200 * index / top, 0, 200));
}

void glyphPlace(const GlyphSheet& sheet, int scale, int index, int& x, int& y)
{
    int w = 0, h = 0;
    cellSize(sheet, scale, w, h);
    x = (index % kColumns) * w + kGap / 2;
    y = (index / kColumns) * h + kLabelHeight * labelScale(scale) + kGap / 2;
}

GrayPicture drawGlyphSheet(const GlyphSheet& sheet, int scale)
{
    scale = std::max(scale, 1);
    int cellW = 0, cellH = 0;
    cellSize(sheet, scale, cellW, cellH);
    const int rows = std::max(1, (sheet.count() + kColumns - 1) / kColumns);
    GrayPicture picture;
    picture.width = cellW * std::min(std::max(sheet.count(), 1), kColumns);
    picture.height = cellH * rows;
    picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 255);
    auto put = [&](int x, int y, std::uint8_t shade) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
            picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = shade;
    };
    const int digits = codeDigits(sheet);
    const int ls = labelScale(scale);
    for (int g = 0; g < sheet.count(); ++g) {
        int gx = 0, gy = 0;
        glyphPlace(sheet, scale, g, gx, gy);
        const std::uint32_t code = sheet.definition().codeOf(g);
        for (int d = 0; d < digits; ++d) {
            const auto& digit = kDigits[(code >> (4 * (digits - 1 - d))) & 0xF];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (!((digit[static_cast<std::size_t>(row)] >> (2 - col)) & 1))
                        continue;
                    for (int dy = 0; dy < ls; ++dy) {
                        for (int dx = 0; dx < ls; ++dx)
                            put(gx + (d * 4 + col) * ls + dx, gy - (kLabelHeight - 1 - row) * ls + dy, 96);
                    }
                }
            }
        }
        // A faint frame shows the glyph's cell, so blank glyphs and margins can be told apart.
        for (int x = -1; x <= sheet.width() * scale; ++x) {
            put(gx + x, gy - 1, 220);
            put(gx + x, gy + sheet.height() * scale, 220);
        }
        for (int y = -1; y <= sheet.height() * scale; ++y) {
            put(gx - 1, gy + y, 220);
            put(gx + sheet.width() * scale, gy + y, 220);
        }
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const std::uint8_t shade = glyphShade(sheet, sheet.pixel(g, x, y));
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx)
                        put(gx + x * scale + dx, gy + y * scale + dy, shade);
                }
            }
        }
    }
    return picture;
}

bool writePng(const std::string& path, const GrayPicture& picture, std::string& error)
{
    std::string raw;
    raw.reserve(static_cast<std::size_t>((picture.width + 1) * picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back('\0');   // no filter
        raw.append(reinterpret_cast<const char*>(picture.pixels.data()) + static_cast<std::ptrdiff_t>(y) * picture.width,
                   static_cast<std::size_t>(picture.width));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK) {
        error = "cannot compress the picture";
        return false;
    }
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header += std::string("\x08\x00\x00\x00\x00", 5);   // 8-bit gray, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace tabrix
