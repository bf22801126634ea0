#include "cli/table_source.h"

namespace tabrix::cli {

void declareDialect(CommandLine& line, std::optional<TableDialect>& dialect)
{
    line.option("--dialect", "NAME|auto",
                "read the table in dialect NAME (lexmora, tablelib, abcde, hexeditor, armips) instead of finding it",
                [&dialect](const std::string& value) {
                    if (value == "auto") {
                        dialect.reset();
                        return;
                    }
                    dialect = dialectNamed(value);
                    if (!dialect)
                        throw ArgumentError{"unknown dialect '" + value
                                            + "': lexmora, tablelib, abcde, hexeditor, armips or auto", true};
                });
}

void TableSource::declare(CommandLine& line, std::string_view tableHelp)
{
    line.flag("--little-endian", "the table's codes are written with the varying byte first", littleEndian);
    line.option("--from-codepage", "N", "read the table in code page N instead of detecting it",
                [this](const std::string& value) {
                    if (!parseCodePageArgument(value, fromCodePage) || !canConvert(fromCodePage))
                        throw ArgumentError{"unknown code page '" + value + "'", true};
                });
    declareDialect(line, dialect);
    if (!tableHelp.empty())
        line.option("--table", "TABLE", tableHelp, table);
}

bool TableSource::open(TableDocument& document, std::string& error, TableFile* keepLines) const
{
    if (table.empty()) {
        error = "--table is required";
        return false;
    }
    return document.open(table, {fromCodePage, littleEndian, dialect}, &error, keepLines);
}

} // namespace tabrix::cli
