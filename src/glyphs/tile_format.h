#pragma once
// How consoles store 8x8 tiles of palette indices, and glyphs made of such tiles.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tabrix {

enum class TileFormat {
    Bpp1,          // one bit a pixel, a byte a row
    Bpp2Planar,    // NES: the 8 bytes of plane 0, then the 8 of plane 1
    Bpp2Interleaved,   // Game Boy, SNES 2 bpp: planes 0 and 1 alternate row by row
    Bpp4Planar,    // SNES, PC Engine: planes 0/1 row by row, then planes 2/3 row by row
    Bpp4Linear,    // GBA, DS: two pixels a byte, the left one in the low nibble
    Bpp8Linear,    // a byte a pixel
};

struct TileFormatInfo {
    TileFormat format;
    std::string_view name;    // what the command line takes: "2bpp-nes"
    std::string_view label;   // what the window shows: "2 bpp planar (NES)"
    int bitsPerPixel;
    int bytesPerTile;
};

[[nodiscard]] std::span<const TileFormatInfo> tileFormats();
[[nodiscard]] const TileFormatInfo& tileFormatInfo(TileFormat format);
[[nodiscard]] std::optional<TileFormat> tileFormatByName(std::string_view name);
// "1bpp, 2bpp-nes, ...", for the message that names the formats.
[[nodiscard]] std::string tileFormatNames();

// The palette indices of one 8x8 tile, row by row. Bytes past `size` read as 0, so a tile cut
// short by the end of the file still draws what it has.
void decodeTile(TileFormat format, const std::uint8_t* bytes, std::size_t size, std::uint8_t* pixels,
                std::size_t rowStride);

// The reverse, for tests and for writing fonts into game data.
void encodeTile(TileFormat format, const std::uint8_t* pixels, std::size_t rowStride, std::uint8_t* bytes);

} // namespace tabrix
