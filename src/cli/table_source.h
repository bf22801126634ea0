#pragma once
// The options every command that puts a table to work shares: which table, and how to read it.

#include "cli/options.h"
#include "document/table_document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabrix::cli {

// Declares --dialect NAME|auto: the dialect the table is read in (default: found from its lines).
void declareDialect(CommandLine& line, std::optional<TableDialect>& dialect);

// --little-endian and --big-endian: the byte order forced on a table's codes of two bytes or more;
// neither: the order the table's file shows, as the editor reads it (big-endian when it shows none).
struct ByteOrderChoice {
    std::optional<bool> littleEndian;

    void declare(CommandLine& line);
    [[nodiscard]] OpenOptions openOptions(std::uint16_t codePage, std::optional<TableDialect> dialect = {}) const
    {
        return {codePage, littleEndian.value_or(false), dialect, littleEndian.has_value()};
    }
};

struct TableSource {
    ByteOrderChoice byteOrder;
    std::optional<TableDialect> dialect;
    std::uint16_t fromCodePage = 0;   // 0: detect, as the editor does
    std::string table;

    // Declares --little-endian, --big-endian, --from-codepage N and, with its help, --table TABLE.
    void declare(CommandLine& line, std::string_view tableHelp = {});

    // Reads the table as the editor opens it; `keepLines` receives the file's lines.
    [[nodiscard]] bool open(TableDocument& document, std::string& error, TableFile* keepLines = nullptr) const;
};

} // namespace tabrix::cli
