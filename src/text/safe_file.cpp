#include "text/safe_file.h"

#include "text/big_buffer.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tabrix {

namespace {

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string fileError(std::string_view verb, const std::filesystem::path& fileName, std::string_view reason)
{
    return std::string(verb) + " '" + fileName.string() + "': " + std::string(reason);
}

// The whole file. One byte more than its size is room enough to see the end without growing;
// pseudo-files report no size, and a file may grow while it is read, so read to the end regardless.
bool readWholeFile(const std::filesystem::path& fileName, std::string& bytes, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int savedErrno = errno;
        ::close(fd);
        return fail(S_ISDIR(info.st_mode) ? "it is a folder" : std::strerror(savedErrno));
    }
    const bool sized = S_ISREG(info.st_mode) && info.st_size > 0;
    std::string buffer = makeBigBuffer<std::string>(sized ? static_cast<std::size_t>(info.st_size) + 1 : 64 * 1024);
    std::size_t size = 0;
    for (;;) {
        if (size == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t got = ::read(fd, buffer.data() + size, buffer.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int savedErrno = errno;
            ::close(fd);
            return fail(std::strerror(savedErrno));
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    buffer.resize(size);
    bytes = std::move(buffer);
    return true;
}

bool writeFileSafely(const std::filesystem::path& fileName, std::string_view bytes, std::string* error)
{
    std::string reason;
    if (replaceFile(fileName, bytes, &reason))
        return true;
    if (error != nullptr)
        *error = fileError("cannot save", fileName, reason);
    return false;
}

bool replaceFile(const std::filesystem::path& fileName, std::string_view bytes, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    if (fileName.empty())
        return fail("no file name");

    std::error_code ec;
    std::filesystem::path target = fileName;
    if (std::filesystem::is_symlink(target, ec)) {
        // Save through the link, so the link stays a link.
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (std::filesystem::is_directory(target, ec))
        return fail("it is a folder");

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());

    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fail(std::strerror(errno));

    auto abandon = [&](int savedErrno) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(std::strerror(savedErrno));
    };
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int savedErrno = errno;
        ::unlink(temporary.c_str());
        return fail(std::strerror(savedErrno));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int savedErrno = errno;
        ::unlink(temporary.c_str());
        return fail(std::strerror(savedErrno));
    }
    // Make the rename itself durable.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

} // namespace tabrix
