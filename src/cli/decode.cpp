// tabrix-cli decode: a data file's bytes read through a table, as the game would show them.

#include "cli/commands.h"
#include "cli/table_source.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_file.h"
#include "text/utf.h"

#include <iostream>

namespace tabrix::cli {

const CommandHelp decodeHelp{
    "decode",
    "decode [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] --table TABLE [--offset N]\n[--length N] FILE",
    "Prints the bytes of FILE as UTF-8 text, read through the table as a game would show them.",
};

int decode(const Args& args)
{
    TableSource source;
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> length;
    std::string dataFile;
    CommandLine line(decodeHelp);
    source.declare(line, "the table to read the bytes through (required)");
    const auto byteCount = [&](const char* name, std::string_view help, auto& target) {
        const ArgumentError wrong{std::string(name) + " needs a number of bytes: decimal, or hexadecimal after 0x"};
        line.option(
            name, "N", help,
            [&target, wrong](const std::string& value) {
                const std::optional<std::uint64_t> number = parseByteCount(value);
                if (!number)
                    throw wrong;
                target = *number;
            },
            wrong);
    };
    byteCount("--offset", "start N bytes into FILE (decimal, or hexadecimal after 0x)", offset);
    byteCount("--length", "read at most N bytes", length);
    line.operand(dataFile);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (dataFile.empty())
        return line.failWithUsage("expected FILE");

    std::string error;
    TableDocument document;
    if (!source.open(document, error))
        return line.fail(error);
    const TableModel& table = document.table();
    std::string bytes;
    if (!readFileBytes(dataFile, bytes, &error))
        return line.fail(error);
    if (offset > bytes.size())
        return line.fail("offset " + std::to_string(offset) + " is past the end of '" + dataFile + "' ("
                         + std::to_string(bytes.size()) + " bytes)");
    const std::string_view range = std::string_view(bytes).substr(offset, length.value_or(bytes.size()));

    const TableDecoder decoder(collectTableSet(table));
    std::cout << toUtf8(decoder.decode(range));
    return std::cout.good() ? 0 : 2;
}

} // namespace tabrix::cli
