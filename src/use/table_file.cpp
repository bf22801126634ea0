#include "use/table_file.h"

#include "text/safe_file.h"

namespace tabrix {

bool readFileBytes(const std::filesystem::path& fileName, std::string& bytes, std::string* error)
{
    std::string reason;
    if (readWholeFile(fileName, bytes, &reason))
        return true;
    if (error != nullptr)
        *error = fileError("cannot read", fileName, reason);
    return false;
}

} // namespace tabrix
