#include "text/utf.h"
#include "text/big_buffer.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace tabrix {

std::u16string fromUtf8(std::string_view utf8, std::size_t* invalid)
{
    if (invalid != nullptr)
        *invalid = 0;
    std::u16string out;
    if (utf8.empty())
        return out;
    std::size_t substitutedInAll = 0;
    bool failed = false;
    {
        PieceWriter<std::u16string> writer(out, utf8.size());   // UTF-16 never needs more units than UTF-8 bytes
        constexpr std::size_t kBytes = PieceWriter<std::u16string>::kPiece;
        const auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80; };
        for (std::size_t at = 0; at < utf8.size();) {
            // Pieces end before a byte that no sequence can continue, so that every sequence,
            // valid or not, falls into one piece whole and is converted as the whole text would
            // convert it. After four continuation bytes in a row none of them can belong to the
            // next one, and any end will do.
            std::size_t end = std::min(at + kBytes, utf8.size());
            if (end < utf8.size()) {
                std::size_t cut = end;
                while (cut > end - 3 && continuation(cut))
                    --cut;
                if (!continuation(cut))
                    end = cut;
            }
            int32_t length = 0;
            int32_t substituted = 0;
            UErrorCode status = U_ZERO_ERROR;
            // A piece never needs more units than it has bytes.
            u_strFromUTF8WithSub(writer.room(end - at), static_cast<int32_t>(end - at), &length, utf8.data() + at,
                                 static_cast<int32_t>(end - at), 0xFFFD, &substituted, &status);
            if (U_FAILURE(status)) {
                failed = true;
                break;
            }
            writer.wrote(static_cast<std::size_t>(length));
            substitutedInAll += static_cast<std::size_t>(substituted);
            at = end;
        }
    }
    if (failed)
        out.clear();
    if (invalid != nullptr)
        *invalid = substitutedInAll;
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
