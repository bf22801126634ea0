#pragma once
// Hexadecimal code text: parsing, the checks for code list lines and tab prefixes, formatting.

#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix {

struct HexValue {
    std::uint32_t value = 0;
    bool error = true;   // empty, longer than 8 characters, or a character that is not an ASCII hex digit
};

// Up to 8 hexadecimal digits of either letter case; a failure gives value 0.
[[nodiscard]] HexValue ParseHex(std::u16string_view text);

// Value of one ASCII hexadecimal digit of either case, or -1.
[[nodiscard]] constexpr int hexDigitValue(char16_t ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    return -1;
}

[[nodiscard]] constexpr bool isUpperHexDigit(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F');
}

// Codes are written with upper-case letters: a-f raised, everything else as it is. No other
// character upper-cases to a hexadecimal digit, so ASCII is enough.
[[nodiscard]] constexpr char16_t upperHexLetter(char16_t ch)
{
    return ch >= u'a' && ch <= u'f' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}
[[nodiscard]] std::u16string upperHexLetters(std::u16string_view text);

// ASCII letters raised (or lowered), everything else as it is.
[[nodiscard]] std::u16string asciiCase(std::u16string_view text, bool upper);

// Not empty; only spaces and upper-case hexadecimal digits.
[[nodiscard]] bool IsCodeListLine(std::u16string_view text);

// Not empty; only asterisks and upper-case hexadecimal digits.
[[nodiscard]] bool IsTabPrefix(std::u16string_view text);

// Cell number 0..255 as two upper-case digits ("0A").
[[nodiscard]] std::u16string hexByte(int cell);

// What a block's caption puts around the byte of each of its cells: "81**" heads the codes with
// 81, "**81" ends them with it, "**" adds nothing.
struct CodeAffixes {
    std::u16string_view head;
    std::u16string_view tail;
};
[[nodiscard]] CodeAffixes codeAffixes(std::u16string_view caption);
// The code of a cell of the block with that caption, as the file writes it ("8141").
[[nodiscard]] std::u16string blockCellCode(std::u16string_view caption, int cell);

// A value in at least minDigits upper-case digits, zero-padded on the left.
[[nodiscard]] std::u16string hexDigits(std::uint32_t value, int minDigits);

} // namespace tabrix
