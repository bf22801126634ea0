#pragma once
// A table file read as the editor opens it and written as the editor saves it, through the table
// document, for the commands that work on a table.

#include "document/table_document.h"

#include <cstdint>
#include <string>

namespace tabrix::cli {

class CommandLine;

// The value of --layout: keep the input's layout or write the rewriting form. Throws ArgumentError
// when it is neither.
void setLayout(const std::string& value, TableOptions& options);

// --layout keep|rewrite and --force, as the commands that write a table from another take them.
void declareLayoutAndForce(CommandLine& line, TableOptions& options, bool& force);

// Opens `file` in the document (options.codePage 0 detects the code page). Lines that are not
// entries and that the write will not keep are named in a warning on standard error, prefixed with
// `command`; set the document's layout option first. False with `error`
// when the file cannot be read.
[[nodiscard]] bool readTable(const char* command, const std::string& file, const OpenOptions& options,
                             TableDocument& document, std::string& error, TableFile* keepLines = nullptr);

// Writes the table to `file` in `codePage`. Characters the code page cannot hold are listed on
// standard error; without `force` nothing is written and the result is 3. A file that cannot be
// written gives 2, success 0.
[[nodiscard]] int writeTable(const char* command, TableDocument& document, const std::string& file,
                             std::uint16_t codePage, bool force);

} // namespace tabrix::cli
