#pragma once
// The options that name a glyph set in game data, shared by `glyphs` and `guess`.

#include "glyphs/glyph_set.h"

#include <optional>
#include <string>

namespace tabrix::cli {

class CommandLine;

struct GlyphOptions {
    GlyphSetDefinition definition;
    bool haveData = false, haveOffset = false, haveFormat = false, haveSize = false, haveFirst = false;
};

// --data, --offset, --format, --size, --order, --first-code, --count, --codes.
void declareGlyphOptions(CommandLine& line, GlyphOptions& options, bool firstCodeRequired);

// The glyphs, or the exit status after the message: 2 for a missing option, an offset past the
// end of the file or a file that cannot be read.
[[nodiscard]] std::optional<GlyphSheet> readGlyphs(const CommandLine& line, const GlyphOptions& options, int& status,
                                                   bool firstCodeRequired);

} // namespace tabrix::cli
