#pragma once
// The complete table of a byte code page: every character it writes, at the code it writes.

#include <cstdint>
#include <string>

namespace tabrix {

class TableModel;

// Fills an empty table: the block "**" with every single byte that decodes to a printable
// character, and one block per lead byte ("81**") with every two-byte code that decodes to one
// character and encodes back to the same two bytes. Control characters and private-use characters
// (bytes a code page only passes through, such as 1251's 98 or 932's F040) stay empty, and so does
// every code whose character the code page writes with another code, so that the table holds each
// character once. False, with *error saying why, for a Unicode code page, one with shift states,
// or one that cannot be converted here; the table is then untouched.
[[nodiscard]] bool generateCodePageTable(std::uint16_t codePage, TableModel& table, std::string* error = nullptr);

} // namespace tabrix
