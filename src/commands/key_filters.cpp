#include "commands/key_filters.h"

#include "document/hex.h"

namespace tabrix {

std::u16string FilterPastedText(std::u16string_view text, PasteFilter mode)
{
    std::u16string kept;
    for (char16_t ch : text) {
        ch = upperHexLetter(ch);
        if ((ch >= u'0' && ch <= u'9') || (mode == PasteFilter::Hexadecimal && ch >= u'A' && ch <= u'F'))
            kept += ch;
    }
    return kept;
}

} // namespace tabrix
