#include "use/table_file.h"

#include "text/codepage.h"
#include "text/safe_file.h"
#include "text/utf.h"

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

std::u16string textOfFile(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return decodeBytes(kUtf16Le, bytes.substr(2));
    if (bytes.starts_with("\xFE\xFF"))
        return decodeBytes(kUtf16Be, bytes.substr(2));
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return fromUtf8(bytes);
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
