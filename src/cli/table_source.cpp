#include "cli/table_source.h"

#include <charconv>

namespace tabrix::cli {

bool TableSource::take(const Args& args, std::size_t& i, std::string& error)
{
    const std::string& arg = args[i];
    if (arg == "--little-endian") {
        littleEndian = true;
        return true;
    }
    if (arg != "--from-codepage" && arg != "--table")
        return false;
    if (i + 1 >= args.size()) {
        error = "missing value after " + arg;
        return true;
    }
    const std::string& value = args[++i];
    if (arg == "--table") {
        table = value;
    } else if (!parseCodePageArgument(value, fromCodePage) || !canConvert(fromCodePage)) {
        error = "unknown code page '" + value + "'";
    }
    return true;
}

bool TableSource::open(TableDocument& document, std::string& error, TableFile* keepLines) const
{
    if (table.empty()) {
        error = "--table is required";
        return false;
    }
    return document.open(table, {fromCodePage, littleEndian}, &error, keepLines);
}

std::optional<std::uint64_t> parseByteCount(const std::string& text)
{
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (first == last || ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace tabrix::cli
