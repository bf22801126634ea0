#pragma once
// The code page fill: the characters of a code page from a start code on, one per cell, and the
// start field that names the start code.

#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix {

inline constexpr char16_t kInvalidInputMessage[] = u"Invalid input.";
inline constexpr char16_t kCharNotInCodePageMessage[] = u"Selected code page does not contain this character.";


struct StartCode {
    int code = -1;            // 0..65535, or -1 with `warning` set
    std::u16string warning;   // what the user is told when the text names no start code
};

// The start field: "#d" (decimal) or "#$h" (hexadecimal), from 32 to FFFF, and at most FF for a
// byte code page; or one character, which a byte code page must write as one byte.
[[nodiscard]] StartCode StartCodeFromText(std::u16string_view text, bool byteCodePage, std::uint16_t codePage);

// The text laid over the cells. A Unicode code page: the UTF-16 units from `start` on, 256 of
// them but not past FFFF, none skipped. A byte code page: the bytes from `start` to FF decoded
// with the code page as one text (a lead byte takes the byte after it).
[[nodiscard]] std::u16string CodePageFillText(std::uint16_t codePage, int start);

} // namespace tabrix
