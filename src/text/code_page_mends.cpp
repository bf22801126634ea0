#include "text/code_page_mends.h"

#include "text/byte_table_codec.h"

#include <array>
#include <string>

namespace tabrix {

namespace {

enum class Mend {
    RoundTrip,    // code <-> first, replacing what the converter had for the code
    NotWritten,   // first..last are read where the converter puts them but never written
};

struct CodePageMend {
    std::uint16_t codePage;
    Mend kind;
    std::uint16_t code;
    char16_t first;
    char16_t last;
};

// Differences between ICU's tables and Microsoft's published mappings, found by the reference
// table tests. The code pages with a Windows table of their own (windows_code_page_tables.h) need
// none. A character "not written" is one ICU reads from a byte the published table leaves undefined.
constexpr std::array kMends{
    // ICU's 852 lacks the NOT SIGN.
    CodePageMend{852, Mend::RoundTrip, 0xAA, u'\u00AC', u'\u00AC'},
    // MICRO SIGN, not GREEK SMALL LETTER MU, in the OEM code pages that have it at E6.
    CodePageMend{437, Mend::RoundTrip, 0xE6, u'\u00B5', u'\u00B5'},
    CodePageMend{860, Mend::RoundTrip, 0xE6, u'\u00B5', u'\u00B5'},
    CodePageMend{861, Mend::RoundTrip, 0xE6, u'\u00B5', u'\u00B5'},
    CodePageMend{862, Mend::RoundTrip, 0xE6, u'\u00B5', u'\u00B5'},
    CodePageMend{863, Mend::RoundTrip, 0xE6, u'\u00B5', u'\u00B5'},
    CodePageMend{865, Mend::RoundTrip, 0xE6, u'\u00B5', u'\u00B5'},
    // ICU's 864 follows IBM: ASCII percent sign, other presentation forms, no byte for SHADDA.
    CodePageMend{864, Mend::RoundTrip, 0x25, u'\u066A', u'\u066A'},
    CodePageMend{864, Mend::RoundTrip, 0xD7, u'\uFEC1', u'\uFEC1'},
    CodePageMend{864, Mend::RoundTrip, 0xD8, u'\uFEC5', u'\uFEC5'},
    CodePageMend{864, Mend::RoundTrip, 0xF1, u'\u0651', u'\u0651'},
    CodePageMend{864, Mend::NotWritten, 0, u'\u200B', u'\u200B'},
    // 869: MIDDLE DOT and GREEK TONOS where ICU has their Greek/spacing twins.
    CodePageMend{869, Mend::RoundTrip, 0x88, u'\u00B7', u'\u00B7'},
    CodePageMend{869, Mend::RoundTrip, 0xEF, u'\u0384', u'\u0384'},
};

// IBM's tables exchange three controls (1A reads as 1C, 1C as 7F, 7F as 1A); Microsoft's keep
// them in place. ICU follows IBM in its PC code pages.
void undoControlRotation(ByteTableCodec& codec)
{
    if (codec.decode(std::string("\x1A\x1C\x7F", 3)) != u"\u001C\u007F\u001A")
        return;
    codec.mapRoundTrip(0x1A, u'\u001A');
    codec.mapRoundTrip(0x1C, u'\u001C');
    codec.mapRoundTrip(0x7F, u'\u007F');
}

} // namespace

void applyCodePageMends(std::uint16_t codePage, ByteTableCodec& codec)
{
    undoControlRotation(codec);
    for (const CodePageMend& mend : kMends) {
        if (mend.codePage != codePage)
            continue;
        if (mend.kind == Mend::RoundTrip) {
            codec.mapRoundTrip(mend.code, mend.first);
        } else {
            for (char32_t unit = mend.first; unit <= mend.last; ++unit)
                codec.unmapUnit(static_cast<char16_t>(unit));
        }
    }
}

} // namespace tabrix
