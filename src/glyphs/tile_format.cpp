#include "glyphs/tile_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tabrix {

namespace {

constexpr std::array kFormats{
    TileFormatInfo{TileFormat::Bpp1, "1bpp", "1 bpp", 1, 8},
    TileFormatInfo{TileFormat::Bpp2Planar, "2bpp-nes", "2 bpp planar (NES)", 2, 16},
    TileFormatInfo{TileFormat::Bpp2Interleaved, "2bpp-gb", "2 bpp interleaved (Game Boy, SNES)", 2, 16},
    TileFormatInfo{TileFormat::Bpp4Planar, "4bpp-snes", "4 bpp planar (SNES, PC Engine)", 4, 32},
    TileFormatInfo{TileFormat::Bpp4Linear, "4bpp-gba", "4 bpp linear (GBA, DS)", 4, 32},
    TileFormatInfo{TileFormat::Bpp8Linear, "8bpp", "8 bpp linear", 8, 64},
};

// Where bit plane `plane` of row `row` lies in a planar tile.
std::size_t planeByte(TileFormat format, int plane, int row)
{
    switch (format) {
    case TileFormat::Bpp2Planar:
        return static_cast<std::size_t>(plane * 8 + row);
    case TileFormat::Bpp2Interleaved:
        return static_cast<std::size_t>(row * 2 + plane);
    case TileFormat::Bpp4Planar:
        return static_cast<std::size_t>((plane / 2) * 16 + row * 2 + (plane % 2));
    default:
        return static_cast<std::size_t>(row);
    }
}

} // namespace

std::span<const TileFormatInfo> tileFormats()
{
    return kFormats;
}

const TileFormatInfo& tileFormatInfo(TileFormat format)
{
    return kFormats[static_cast<std::size_t>(format)];
}

std::optional<TileFormat> tileFormatByName(std::string_view name)
{
    for (const TileFormatInfo& info : kFormats) {
        if (info.name == name)
            return info.format;
    }
    return std::nullopt;
}

std::string tileFormatNames()
{
    std::string names;
    for (const TileFormatInfo& info : kFormats) {
        if (!names.empty())
            names += ", ";
        names += info.name;
    }
    return names;
}

void decodeTile(TileFormat format, const std::uint8_t* bytes, std::size_t size, std::uint8_t* pixels,
                std::size_t rowStride)
{
    const TileFormatInfo& info = tileFormatInfo(format);
    std::array<std::uint8_t, 64> tile{};
    const std::size_t have = std::min<std::size_t>(size, static_cast<std::size_t>(info.bytesPerTile));
    std::memcpy(tile.data(), bytes, have);
    for (int y = 0; y < 8; ++y) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rowStride;
        switch (format) {
        case TileFormat::Bpp4Linear:
            for (int x = 0; x < 8; ++x) {
                const std::uint8_t byte = tile[static_cast<std::size_t>(y * 4 + x / 2)];
                row[x] = (x % 2 == 0) ? (byte & 0x0F) : (byte >> 4);
            }
            break;
        case TileFormat::Bpp8Linear:
            std::memcpy(row, tile.data() + y * 8, 8);
            break;
        default:
            for (int x = 0; x < 8; ++x) {
                std::uint8_t value = 0;
                for (int plane = 0; plane < info.bitsPerPixel; ++plane) {
                    const std::uint8_t byte = tile[planeByte(format, plane, y)];
                    value |= static_cast<std::uint8_t>(((byte >> (7 - x)) & 1) << plane);
                }
                row[x] = value;
            }
        }
    }
}

void encodeTile(TileFormat format, const std::uint8_t* pixels, std::size_t rowStride, std::uint8_t* bytes)
{
    const TileFormatInfo& info = tileFormatInfo(format);
    std::memset(bytes, 0, static_cast<std::size_t>(info.bytesPerTile));
    const int mask = (1 << info.bitsPerPixel) - 1;
    for (int y = 0; y < 8; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rowStride;
        for (int x = 0; x < 8; ++x) {
            const int value = row[x] & mask;
            switch (format) {
            case TileFormat::Bpp4Linear:
                bytes[y * 4 + x / 2] |= static_cast<std::uint8_t>(value << ((x % 2) * 4));
                break;
            case TileFormat::Bpp8Linear:
                bytes[y * 8 + x] = static_cast<std::uint8_t>(value);
                break;
            default:
                for (int plane = 0; plane < info.bitsPerPixel; ++plane) {
                    if ((value >> plane) & 1)
                        bytes[planeByte(format, plane, y)] |= static_cast<std::uint8_t>(0x80 >> x);
                }
            }
        }
    }
}

} // namespace tabrix
