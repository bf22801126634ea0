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

std::string offsetText(std::uint64_t offset)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    for (; offset != 0 || digits.size() < 8; offset >>= 4)
        digits.insert(digits.begin(), kDigits[offset & 0xF]);
    return "0x" + digits;
}

} // namespace tabrix
