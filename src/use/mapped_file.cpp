#include "use/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tabrix {

MappedFile::~MappedFile()
{
    close();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void MappedFile::close()
{
    if (m_data != nullptr)
        ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

bool MappedFile::open(const std::filesystem::path& fileName, std::string* error)
{
    close();
    const auto fail = [&](const char* reason) {
        if (error != nullptr)
            *error = "cannot read '" + fileName.string() + "': " + reason;
        return false;
    };
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(std::strerror(code));
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return fail("it is a folder");
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("it is not a regular file");
    }
    if (info.st_size == 0) {
        ::close(fd);
        return true;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // Populating up front costs one pass of the kernel instead of a fault per page during the scan;
    // a very large file is left to fault in as the scan reaches it, so that its progress shows.
    constexpr std::size_t kPopulateUpTo = std::size_t{1} << 30;
    const int flags = MAP_PRIVATE | (size <= kPopulateUpTo ? MAP_POPULATE : 0);
    void* data = ::mmap(nullptr, size, PROT_READ, flags, fd, 0);
    const int code = errno;
    ::close(fd);   // the mapping keeps the file
    if (data == MAP_FAILED)
        return fail(std::strerror(code));
    ::madvise(data, size, MADV_SEQUENTIAL);
    m_data = data;
    m_size = size;
    return true;
}

} // namespace tabrix
