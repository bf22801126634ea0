// tabrix-cli decode: a data file's bytes read through a table, as the game would show them.

#include "cli/table_source.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_file.h"
#include "text/utf.h"

#include <iostream>

namespace tabrix::cli {

namespace {

constexpr const char* kUsage =
    "usage: tabrix-cli decode [--little-endian] [--from-codepage N] --table TABLE [--offset N] [--length N] FILE\n";

int fail(const std::string& message)
{
    std::cerr << "tabrix-cli decode: " << message << '\n';
    return 2;
}

} // namespace

namespace {
constexpr OptionHelp kDecodeOptions[] = {
    {"--little-endian", "the table's codes are written with the varying byte first"},
    {"--from-codepage N", "read the table in code page N instead of detecting it"},
    {"--table TABLE", "the table to read the bytes through (required)"},
    {"--offset N", "start N bytes into FILE (decimal, or hexadecimal after 0x)"},
    {"--length N", "read at most N bytes"},
};
} // namespace

const CommandHelp decodeHelp{
    "decode [--little-endian] [--from-codepage N] --table TABLE [--offset N] [--length N] FILE",
    "Prints the bytes of FILE as UTF-8 text, read through the table as a game would show them.",
    kDecodeOptions,
};

int decode(const Args& args)
{
    TableSource source;
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> length;
    std::string dataFile;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (source.take(args, i, error)) {
            if (!error.empty())
                return fail(error + "\n" + kUsage);
        } else if (arg == "--offset" || arg == "--length") {
            const std::optional<std::uint64_t> value = i + 1 < args.size() ? parseByteCount(args[i + 1]) : std::nullopt;
            if (!value)
                return fail(arg + " needs a number of bytes: decimal, or hexadecimal after 0x");
            (arg == "--offset" ? offset : length.emplace()) = *value;
            ++i;
        } else if (arg.starts_with("--") || !dataFile.empty()) {
            return fail("unexpected argument '" + arg + "'\n" + kUsage);
        } else {
            dataFile = arg;
        }
    }
    if (dataFile.empty())
        return fail(std::string("expected FILE\n") + kUsage);

    TableDocument document;
    if (!source.open(document, error))
        return fail(error);
    const TableModel& table = document.table();
    std::string bytes;
    if (!readFileBytes(dataFile, bytes, &error))
        return fail(error);
    if (offset > bytes.size())
        return fail("offset " + std::to_string(offset) + " is past the end of '" + dataFile + "' ("
                    + std::to_string(bytes.size()) + " bytes)");
    const std::string_view range = std::string_view(bytes).substr(offset, length.value_or(bytes.size()));

    const TableDecoder decoder(collectTableCodes(table));
    std::cout << toUtf8(decoder.decode(range));
    return std::cout.good() ? 0 : 2;
}

} // namespace tabrix::cli
