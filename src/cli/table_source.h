#pragma once
// The options every command that puts a table to work shares: which table, and how to read it.

#include "cli/commands.h"
#include "document/table_document.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tabrix::cli {

struct TableSource {
    bool littleEndian = false;
    std::uint16_t fromCodePage = 0;   // 0: detect, as the editor does
    std::string table;

    // Takes --little-endian, --from-codepage N or --table FILE at args[i] (advancing i past a
    // value). Returns false when args[i] is none of them; sets *error when it is one but is wrong.
    bool take(const Args& args, std::size_t& i, std::string& error);

    // Reads the table as the editor opens it; `keepLines` receives the file's lines.
    [[nodiscard]] bool open(TableDocument& document, std::string& error, TableFile* keepLines = nullptr) const;
};

// A byte count or position: decimal, or hexadecimal after "0x".
[[nodiscard]] std::optional<std::uint64_t> parseByteCount(const std::string& text);

} // namespace tabrix::cli
