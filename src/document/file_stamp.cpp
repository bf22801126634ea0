#include "document/file_stamp.h"

namespace tabrix {

FileStamp FileStamp::of(const std::filesystem::path& fileName)
{
    FileStamp stamp;
    std::error_code error;
    stamp.size = std::filesystem::file_size(fileName, error);
    if (error)
        return {};
    stamp.modified = std::filesystem::last_write_time(fileName, error);
    if (error)
        return {};
    stamp.exists = true;
    return stamp;
}

} // namespace tabrix
