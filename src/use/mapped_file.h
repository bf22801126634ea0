#pragma once
// A data file mapped into memory read-only: a scan of a file of any size touches its pages
// through the page cache and allocates nothing that grows with the file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tabrix {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    // Maps the whole file, replacing what was mapped before. False with *error naming the file and
    // the reason (missing, a folder, unreadable). An empty file maps to an empty view.
    [[nodiscard]] bool open(const std::filesystem::path& fileName, std::string* error = nullptr);
    void close();

    [[nodiscard]] std::string_view bytes() const
    {
        return {static_cast<const char*>(m_data), m_size};
    }
    [[nodiscard]] std::size_t size() const { return m_size; }

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace tabrix
