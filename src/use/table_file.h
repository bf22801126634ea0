#pragma once
// A table file read as the editor opens it, keeping what is needed to name its lines.

#include "text/cp_string_list.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tabrix {

class TableModel;

struct TableFile {
    TCPStringList list;        // the decoded lines and the code page they were read in
    int firstLineNumber = 1;   // the line of the file (counted from 1) that list.lines[0] comes from

    [[nodiscard]] int lineNumber(std::size_t index) const { return firstLineNumber + static_cast<int>(index); }
};

// The whole file; false with *error naming the file and the reason.
[[nodiscard]] bool readFileBytes(const std::filesystem::path& fileName, std::string& bytes, std::string* error);

// Loads the lines (codePage 0: detect, as the editor does) and reads them into the empty table.
[[nodiscard]] bool openTableFile(const std::filesystem::path& fileName, std::uint16_t codePage, TableModel& table,
                                 TableFile& file, std::string* error);

} // namespace tabrix
