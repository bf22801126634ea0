#include "document/hex.h"

#include <algorithm>

namespace tabrix {

namespace {
constexpr char16_t kDigits[] = u"0123456789ABCDEF";
}

HexValue ParseHex(std::u16string_view text)
{
    if (text.empty() || text.size() > 8)
        return {};
    std::uint32_t value = 0;
    for (char16_t ch : text) {
        const int digit = hexDigitValue(ch);
        if (digit < 0)
            return {};
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return {value, false};
}

bool IsCodeListLine(std::u16string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char16_t ch) { return ch == u' ' || isUpperHexDigit(ch); });
}

bool IsTabPrefix(std::u16string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char16_t ch) { return ch == u'*' || isUpperHexDigit(ch); });
}

std::u16string hexByte(int cell)
{
    return {kDigits[(cell >> 4) & 0xF], kDigits[cell & 0xF]};
}

std::u16string hexDigits(std::uint32_t value, int minDigits)
{
    std::u16string digits;
    do {
        digits.push_back(kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.append(static_cast<std::size_t>(minDigits) - digits.size(), u'0');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::u16string upperHexLetters(std::u16string_view text)
{
    std::u16string result(text);
    for (char16_t& ch : result)
        ch = upperHexLetter(ch);
    return result;
}

std::u16string asciiCase(std::u16string_view text, bool upper)
{
    std::u16string result(text);
    for (char16_t& ch : result) {
        if (upper && ch >= u'a' && ch <= u'z')
            ch = static_cast<char16_t>(ch - u'a' + u'A');
        else if (!upper && ch >= u'A' && ch <= u'Z')
            ch = static_cast<char16_t>(ch - u'A' + u'a');
    }
    return result;
}

CodeAffixes codeAffixes(std::u16string_view caption)
{
    if (caption.size() <= 2)
        return {};
    if (caption.starts_with(u"**"))
        return {{}, caption.substr(2)};
    return {caption.substr(0, caption.size() - 2), {}};
}

std::u16string blockCellCode(std::u16string_view caption, int cell)
{
    const CodeAffixes affixes = codeAffixes(caption);
    std::u16string code;
    code.reserve(affixes.head.size() + 2 + affixes.tail.size());
    return code.append(affixes.head).append(hexByte(cell)).append(affixes.tail);
}

} // namespace tabrix
