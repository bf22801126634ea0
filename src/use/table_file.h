#pragma once
// A data file read whole, and how its offsets are written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tabrix {

// The whole file; false with *error naming the file and the reason.
[[nodiscard]] bool readFileBytes(const std::filesystem::path& fileName, std::string& bytes, std::string* error);

// An offset in a data file as every list and field writes it: "0x0000123E", eight digits or more.
[[nodiscard]] std::string offsetText(std::uint64_t offset);

} // namespace tabrix
