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

void ByteOrderChoice::declare(CommandLine& line)
{
    const auto choose = [this](bool little) {
        if (littleEndian && *littleEndian != little)
            throw ArgumentError{"--little-endian and --big-endian exclude each other", true};
        littleEndian = little;
    };
    line.flag("--little-endian", "read codes with the varying byte first, whatever the file shows",
              [choose] { choose(true); });
    line.flag("--big-endian", "read codes with the varying byte last, whatever the file shows",
              [choose] { choose(false); });
}

void TableSource::declare(CommandLine& line, std::string_view tableHelp)
{
    byteOrder.declare(line);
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
    return document.open(table, byteOrder.openOptions(fromCodePage, dialect), &error, keepLines);
}

} // namespace tabrix::cli
