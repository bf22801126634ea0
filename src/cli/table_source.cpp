#include "cli/table_source.h"

namespace tabrix::cli {

void TableSource::declare(CommandLine& line, std::string_view tableHelp)
{
    line.flag("--little-endian", "the table's codes are written with the varying byte first", littleEndian);
    line.option("--from-codepage", "N", "read the table in code page N instead of detecting it",
                [this](const std::string& value) {
                    if (!parseCodePageArgument(value, fromCodePage) || !canConvert(fromCodePage))
                        throw ArgumentError{"unknown code page '" + value + "'", true};
                });
    if (!tableHelp.empty())
        line.option("--table", "TABLE", tableHelp, table);
}

bool TableSource::open(TableDocument& document, std::string& error, TableFile* keepLines) const
{
    if (table.empty()) {
        error = "--table is required";
        return false;
    }
    return document.open(table, {fromCodePage, littleEndian}, &error, keepLines);
}

} // namespace tabrix::cli
