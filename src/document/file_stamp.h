#pragma once
// What a file on disk looked like when the table last read or wrote it: enough to notice that
// another program (an editor, a git checkout) wrote it since.

#include <cstdint>
#include <filesystem>

namespace tabrix {

struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    [[nodiscard]] static FileStamp of(const std::filesystem::path& fileName);
    bool operator==(const FileStamp&) const = default;
};

} // namespace tabrix
