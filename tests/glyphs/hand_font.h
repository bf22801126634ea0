#pragma once
// A small game font drawn by hand, five pixels wide: capitals and digits seven rows high, small
// letters five, descenders two. No installed family draws like it, so guessing from it measures
// what guessing does on a game's own font. Also the game data the tests make from it: the glyphs
// stored in a tile format at an odd offset among random bytes.

#include "glyphs/glyph_set.h"
#include "glyphs/tile_format.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::testing {

struct HandGlyph {
    char character;
    std::array<std::string_view, 9> rows;   // rows 0-6 stand on the baseline, 7-8 hang below it
};

// clang-format off
inline const std::vector<HandGlyph>& handFont()
{
    static const std::vector<HandGlyph> font{
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
        {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
        {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
        {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
        {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
        {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
        {'g', {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", "#...#", ".###."}},
        {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
        {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
        {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
        {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
        {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
        {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
        {'p', {".....", ".....", "####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'q', {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", "....#", "....#"}},
        {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
        {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
        {'t', {".....", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
        {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
        {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
        {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
        {'y', {".....", ".....", "#...#", "#...#", "#...#", ".####", "....#", "#...#", ".###."}},
        {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    };
    return font;
}
// clang-format on

// A glyph of the font as palette indices in a cell of width x height: the capitals' top row at
// `top`, one column of margin on the left.
inline std::vector<std::uint8_t> handGlyphPixels(const HandGlyph& glyph, int width, int height, int top,
                                                 std::uint8_t ink, std::uint8_t paper)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), paper);
    for (int row = 0; row < 9; ++row) {
        const std::string_view line = glyph.rows[static_cast<std::size_t>(row)];
        for (int x = 0; x < static_cast<int>(line.size()); ++x) {
            const int px = 1 + x;
            const int py = top + row;
            if (line[static_cast<std::size_t>(x)] == '#' && px < width && py >= 0 && py < height)
                pixels[static_cast<std::size_t>(py * width + px)] = ink;
        }
    }
    return pixels;
}

// Glyph pixels stored as tiles of `format`, in rows or columns of tiles.
inline std::vector<std::uint8_t> encodeGlyph(const std::vector<std::uint8_t>& pixels, int width, int height,
                                             TileFormat format, TileOrder order)
{
    const int across = width / 8;
    const int down = height / 8;
    const int tileBytes = tileFormatInfo(format).bytesPerTile;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(across * down * tileBytes));
    for (int t = 0; t < across * down; ++t) {
        const int tx = order == TileOrder::Rows ? t % across : t / down;
        const int ty = order == TileOrder::Rows ? t / across : t % down;
        encodeTile(format, pixels.data() + ty * 8 * width + tx * 8, static_cast<std::size_t>(width),
                   bytes.data() + t * tileBytes);
    }
    return bytes;
}

// Game data: random bytes, then at `offset` the font's glyphs one after another, then random bytes.
struct GameData {
    std::vector<std::uint8_t> bytes;
    std::uint64_t offset = 0;
    std::vector<std::vector<std::uint8_t>> pixels;   // each glyph as it was drawn
    std::string characters;                          // the character of each glyph, in order
};

inline GameData makeGameData(TileFormat format, int width, int height, TileOrder order, std::uint64_t offset,
                             std::uint8_t ink, std::uint8_t paper, unsigned seed = 7)
{
    GameData data;
    data.offset = offset;
    std::mt19937 random(seed);
    for (std::uint64_t i = 0; i < offset; ++i)
        data.bytes.push_back(static_cast<std::uint8_t>(random()));
    const int top = height >= 16 ? 3 : 0;
    for (const HandGlyph& glyph : handFont()) {
        data.pixels.push_back(handGlyphPixels(glyph, width, height, top, ink, paper));
        const auto bytes = encodeGlyph(data.pixels.back(), width, height, format, order);
        data.bytes.insert(data.bytes.end(), bytes.begin(), bytes.end());
        data.characters.push_back(glyph.character);
    }
    for (int i = 0; i < 301; ++i)
        data.bytes.push_back(static_cast<std::uint8_t>(random()));
    return data;
}

} // namespace tabrix::testing
