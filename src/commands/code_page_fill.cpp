#include "commands/code_page_fill.h"

#include "text/codepage.h"

#include <algorithm>

namespace tabrix {

namespace {

// Leading and trailing blanks and control characters go, as a trim of the field does.
std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && text.front() <= u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ')
        text.remove_suffix(1);
    return text;
}

// Decimal digits, or hexadecimal digits after "$"; -1 for anything else or above FFFF.
long parseNumber(std::u16string_view text)
{
    int base = 10;
    if (!text.empty() && text.front() == u'$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return -1;
    long value = 0;
    for (char16_t ch : text) {
        int digit = -1;
        if (ch >= u'0' && ch <= u'9')
            digit = ch - u'0';
        else if (base == 16 && ch >= u'A' && ch <= u'F')
            digit = ch - u'A' + 10;
        else if (base == 16 && ch >= u'a' && ch <= u'f')
            digit = ch - u'a' + 10;
        if (digit < 0)
            return -1;
        value = value * base + digit;
        if (value > 0xFFFF)
            return -1;
    }
    return value;
}

StartCode invalid(const char16_t* message)
{
    return {-1, message};
}

} // namespace

StartCode StartCodeFromText(std::u16string_view text, bool byteCodePage, std::uint16_t codePage)
{
    const std::u16string_view s = trimmed(text);
    if (s.size() >= 3 && s.front() == u'#') {
        const long value = parseNumber(s.substr(1));
        if (value < 0x20 || (byteCodePage && value > 0xFF))
            return invalid(kInvalidInputMessage);
        return {static_cast<int>(value), {}};
    }
    if (text.size() == 1 && text.front() >= u' ') {
        const char16_t ch = text.front();
        if (!byteCodePage)
            return {ch, {}};
        if (IsCharInCodePage(ch, codePage)) {
            const std::string bytes = encodeText(codePage, std::u16string_view(&ch, 1));
            if (bytes.size() == 1)
                return {static_cast<unsigned char>(bytes.front()), {}};
        }
        return invalid(kCharNotInCodePageMessage);
    }
    return invalid(kInvalidInputMessage);
}

std::u16string CodePageFillText(std::uint16_t codePage, int start)
{
    std::u16string text;
    if (start < 0)
        return text;
    if (IsUnicodeCodePage(codePage)) {
        const int last = std::min(start + 255, 0xFFFF);
        for (int unit = start; unit <= last; ++unit)
            text.push_back(static_cast<char16_t>(unit));
        return text;
    }
    std::string bytes;
    for (int byte = start; byte <= 0xFF; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return decodeBytes(codePage, bytes);
}

} // namespace tabrix
