#include "text/utf.h"
#include "text/big_buffer.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace tabrix {

std::u16string fromUtf8(std::string_view utf8, std::size_t* invalid)
{
    if (invalid != nullptr)
        *invalid = 0;
    if (utf8.empty())
        return {};
    auto out = makeBigBuffer<std::u16string>(utf8.size());   // UTF-16 never needs more units than UTF-8 bytes
    int32_t length = 0;
    int32_t substituted = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, &substituted, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    if (invalid != nullptr)
        *invalid = static_cast<std::size_t>(substituted);
    return out;
}

std::string toUtf8(std::u16string_view utf16)
{
    if (utf16.empty())
        return {};
    auto out = makeBigBuffer<std::string>(utf16.size() * 3);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

bool isUtf8BeyondAscii(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int64_t>(bytes.size());
    bool beyondAscii = false;
    std::int64_t i = 0;
    while (i < length) {
        // Tables are mostly ASCII: skip it eight bytes at a time.
        if (i + 8 <= length) {
            std::uint64_t word = 0;
            std::memcpy(&word, s + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c < 0)
            return false;
        beyondAscii = true;
    }
    return beyondAscii;
}

std::size_t characterLength(std::u16string_view text, std::size_t at)
{
    return at + 1 < text.size() && U16_IS_LEAD(text[at]) && U16_IS_TRAIL(text[at + 1]) ? 2 : 1;
}

} // namespace tabrix
