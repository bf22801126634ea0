// tabrix-cli encode: text written back as the bytes a table gives it.

#include "cli/commands.h"
#include "cli/script_text.h"
#include "cli/table_source.h"
#include "use/table_codes.h"
#include "use/table_encoder.h"
#include "use/table_file.h"
#include "text/codepage.h"
#include "text/safe_file.h"
#include "text/utf.h"

#include <iostream>

namespace tabrix::cli {

const CommandHelp encodeHelp{
    "encode",
    "encode [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] --table TABLE\n(--text TEXT | --text-file FILE) [--optimal] [--out FILE]",
    "Writes a text as the bytes the table gives it; nothing is written when a character has no code.",
};

int encode(const Args& args)
{
    TableSource source;
    std::optional<std::string> text;
    std::optional<std::string> textFile;
    std::optional<std::string> outFile;
    CommandLine line(encodeHelp);
    source.declare(line, "the table that gives each text its code (required)");
    line.option("--text", "TEXT", "the text to encode", text);
    line.option("--text-file", "FILE", "encode the text of FILE (UTF-8, or UTF-16 after its byte order mark)", textFile);
    bool optimal = false;
    line.flag("--optimal", "write the text in the fewest bytes the table allows and report the count (default: the "
                           "longest text first, as inserters write)", optimal);
    line.option("--out", "FILE", "write the bytes to FILE instead of standard output", outFile);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (text.has_value() == textFile.has_value())
        return line.failWithUsage("give either --text or --text-file");

    std::string error;
    TableDocument document;
    if (!source.open(document, error))
        return line.fail(error);
    const TableModel& table = document.table();
    std::u16string input;
    if (textFile) {
        std::string bytes;
        if (!readFileBytes(*textFile, bytes, &error))
            return line.fail(error);
        input = textOfFile(bytes);
    } else {
        input = fromUtf8(*text);
    }

    const TableEncoder encoder(collectTableSet(table));
    const EncodeResult result = encoder.encode(input, optimal ? EncodeMode::FewestBytes : EncodeMode::LongestPrefix);
    if (!result.uncovered.empty()) {
        for (const UncoveredCharacter& c : result.uncovered)
            std::cerr << "line " << c.line << ", column " << c.column << ": " << describeCharacter(c.character)
                      << " has no code in the table\n";
        std::cerr << "tabrix-cli encode: " << result.uncovered.size()
                  << (result.uncovered.size() == 1 ? " character has" : " characters have")
                  << " no code; nothing written\n";
        return 3;
    }
    if (optimal) {
        // On standard error: standard output may be the bytes themselves.
        const std::size_t longest = encoder.encode(input).bytes.size();
        std::cerr << "tabrix-cli encode: " << result.bytes.size() << (result.bytes.size() == 1 ? " byte" : " bytes")
                  << " (longest text first: " << longest << ")\n";
    }
    if (outFile) {
        if (!writeFileSafely(*outFile, result.bytes, &error))
            return line.fail(error);
        return 0;
    }
    std::cout.write(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
    return std::cout.good() ? 0 : 2;
}

} // namespace tabrix::cli
