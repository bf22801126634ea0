#include "cli/glyph_options.h"

#include "cli/options.h"

#include <charconv>

namespace tabrix::cli {

void declareGlyphOptions(CommandLine& line, GlyphOptions& options, bool firstCodeRequired)
{
    GlyphSetDefinition& definition = options.definition;
    line.option("--data", "FILE", "the game data holding the font", [&](const std::string& value) {
        definition.dataFile = value;
        options.haveData = true;
    });
    line.option("--offset", "N", "where the first glyph begins (decimal, or hexadecimal after 0x)",
                [&](const std::string& value) {
                    definition.offset = byteOffset("--offset", value);
                    options.haveOffset = true;
                });
    line.option("--format", "NAME", "how the tiles are stored: " + tileFormatNames(), [&](const std::string& value) {
        const auto format = tileFormatByName(value);
        if (!format)
            throw ArgumentError{"unknown format '" + value + "'; the formats are " + tileFormatNames()};
        definition.format = *format;
        options.haveFormat = true;
    });
    line.option("--size", "WxH", "a glyph's size in pixels, whole 8x8 tiles (8x8, 8x16, 16x16)",
                [&](const std::string& value) {
                    if (!parseGlyphSize(value, definition.width, definition.height))
                        throw ArgumentError{"--size takes a width and height in whole tiles, such as 8x16, not '" + value + "'"};
                    options.haveSize = true;
                });
    line.option("--order", "rows|columns", "the order of a glyph's tiles (default rows)", [&](const std::string& value) {
        if (value != "rows" && value != "columns")
            throw ArgumentError{"--order takes rows or columns, not '" + value + "'"};
        definition.order = value == "rows" ? TileOrder::Rows : TileOrder::Columns;
    });
    line.option("--first-code", "HEX",
                firstCodeRequired ? "the code of the first glyph; the next glyphs have the next codes"
                                  : "the code of the first glyph; the next glyphs have the next codes (default 00)",
                [&](const std::string& value) {
                    const auto codes = parseCodeList(value);
                    if (!codes || codes->size() != 1)
                        throw ArgumentError{"--first-code takes a code in hexadecimal, such as 80, not '" + value + "'"};
                    definition.firstCode = codes->front();
                    options.haveFirst = true;
                });
    line.option("--count", "N", "the number of glyphs (default 256)", [&](const std::string& value) {
        int count = 0;
        const auto end = std::from_chars(value.data(), value.data() + value.size(), count);
        if (end.ec != std::errc() || end.ptr != value.data() + value.size() || count < 1 || count > 65536)
            throw ArgumentError{"--count takes a number of glyphs from 1 to 65536, not '" + value + "'"};
        definition.count = count;
    });
    line.option("--codes", "LIST", "the code of each glyph in turn, instead of --first-code (80-9F,A4,B0-B3)",
                [&](const std::string& value) {
                    auto codes = parseCodeList(value);
                    if (!codes)
                        throw ArgumentError{"--codes takes codes and ranges in hexadecimal, such as 80-9F,A4, not '" + value + "'"};
                    definition.codes = std::move(*codes);
                    options.haveFirst = true;
                });
}

std::optional<GlyphSheet> readGlyphs(const CommandLine& line, const GlyphOptions& options, int& status,
                                     bool firstCodeRequired)
{
    if (!options.haveData || !options.haveOffset || !options.haveFormat || !options.haveSize ||
        (firstCodeRequired && !options.haveFirst)) {
        status = line.failWithUsage(firstCodeRequired ? "--data, --offset, --format, --size and --first-code are required"
                                                      : "--data, --offset, --format and --size are required");
        return std::nullopt;
    }
    std::string error;
    auto sheet = loadGlyphs(options.definition, error);
    if (!sheet)
        status = line.fail(error);
    return sheet;
}

} // namespace tabrix::cli
