// tabrix-cli glyphs: a sheet of the glyphs of a game's font, each under its code, as PNG.

#include "cli/commands.h"
#include "cli/glyph_options.h"
#include "glyphs/glyph_picture.h"

#include <charconv>
#include <iostream>

namespace tabrix::cli {

const CommandHelp glyphsHelp{
    "glyphs",
    "glyphs --data FILE --offset N --format NAME --size WxH [--order rows|columns]\n[--first-code HEX] [--count N] "
    "[--codes LIST] [--scale N] --png OUT",
    "Draws the glyphs of a font in game data, each under its code, into a PNG picture.",
};

int glyphs(const Args& args)
{
    GlyphOptions options;
    std::optional<std::string> png;
    int scale = 2;
    CommandLine line(glyphsHelp);
    declareGlyphOptions(line, options, false);
    line.option("--scale", "N", "draw each glyph pixel N pixels wide and high (default 2)", [&](const std::string& value) {
        const auto end = std::from_chars(value.data(), value.data() + value.size(), scale);
        if (end.ec != std::errc() || end.ptr != value.data() + value.size() || scale < 1 || scale > 16)
            throw ArgumentError{"--scale takes a whole number from 1 to 16, not '" + value + "'"};
    });
    line.option("--png", "OUT", "the picture to write", png);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (!png)
        return line.failWithUsage("--png is required");
    int status = 0;
    const std::optional<GlyphSheet> sheet = readGlyphs(line, options, status, false);
    if (!sheet)
        return status;
    if (sheet->count() < options.definition.glyphCount())
        std::cerr << "tabrix-cli glyphs: the file ends after " << sheet->count() << " of " << options.definition.glyphCount()
                  << " glyphs; drawing those\n";
    std::string error;
    if (!writePng(*png, drawGlyphSheet(*sheet, scale), error))
        return line.fail(error);
    return 0;
}

} // namespace tabrix::cli
