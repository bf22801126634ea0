#pragma once
// A data file read whole; a text file (a script) as its characters.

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

} // namespace tabrix
