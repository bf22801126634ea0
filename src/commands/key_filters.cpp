#include "commands/key_filters.h"

namespace tabrix {

std::u16string FilterPastedText(std::u16string_view text, PasteFilter mode)
{
    std::u16string kept;
    for (char16_t ch : text) {
        // No other character upper-cases to an ASCII digit or A to F, so ASCII is enough here.
        if (ch >= u'a' && ch <= u'f')
            ch = static_cast<char16_t>(ch - u'a' + u'A');
        if ((ch >= u'0' && ch <= u'9') || (mode == PasteFilter::Hexadecimal && ch >= u'A' && ch <= u'F'))
            kept += ch;
    }
    return kept;
}

} // namespace tabrix
