#include "use/table_file.h"


#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tabrix {

bool readFileBytes(const std::filesystem::path& fileName, std::string& bytes, std::string* error)
{
    std::error_code code;
    if (std::filesystem::is_directory(fileName, code)) {
        if (error != nullptr)
            *error = "cannot read '" + fileName.string() + "': it is a folder";
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = "cannot read '" + fileName.string() + "': " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace tabrix
