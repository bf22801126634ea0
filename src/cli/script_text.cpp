#include "cli/script_text.h"

#include "text/utf.h"

#include <cstdio>

namespace tabrix::cli {

std::string describeCharacter(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    std::string text = name;
    if (c >= 0x20 && c != 0x7F)
        text += " \"" + toUtf8(c > 0xFFFF ? std::u16string{static_cast<char16_t>(0xD7C0 + (c >> 10)),
                                                            static_cast<char16_t>(0xDC00 | (c & 0x3FF))}
                                          : std::u16string(1, static_cast<char16_t>(c)))
              + "\"";
    return text;
}

} // namespace tabrix::cli
