#pragma once
// A data file read whole, and how its offsets are written; a text file (a script) as its characters.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tabrix {

// The whole file; false with *error naming the file and the reason.
[[nodiscard]] bool readFileBytes(const std::filesystem::path& fileName, std::string& bytes, std::string* error);

// A text file's characters: UTF-16 after its byte order mark, otherwise UTF-8 (a mark skipped).
[[nodiscard]] std::u16string textOfFile(std::string_view bytes);

// An offset in a data file as every list and field writes it: "0x0000123E", eight digits or more.
[[nodiscard]] std::string offsetText(std::uint64_t offset);

} // namespace tabrix
