#pragma once
// A table file read as the editor opens it and written as the editor saves it, for the commands
// that change a table (convert, fill).

#include "document/table_model.h"

#include <cstdint>
#include <string>

namespace tabrix::cli {

// Reads `file` into `table` (fromCodePage 0 detects the code page) and sets `readIn` to the code
// page it was read in. Lines that are not entries are named in a warning on standard error,
// prefixed with `command`. False with `error` when the file cannot be read.
[[nodiscard]] bool readTable(const char* command, const std::string& file, std::uint16_t fromCodePage,
                             TableModel& table, std::uint16_t& readIn, std::string& error);

// Writes the table to `file` in `codePage`. Characters the code page cannot hold are listed on
// standard error; without `force` nothing is written and the result is 3. A file that cannot be
// written gives 2, success 0.
[[nodiscard]] int writeTable(const char* command, TableModel& table, const std::string& file, std::uint16_t codePage,
                             bool force);

} // namespace tabrix::cli
