#pragma once
// A data file read whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tabrix {

// The whole file; false with *error naming the file and the reason.
[[nodiscard]] bool readFileBytes(const std::filesystem::path& fileName, std::string& bytes, std::string* error);

} // namespace tabrix
