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
// table tests. The characters "not written" are ones Windows itself reads from bytes that the
// published tables leave undefined (C1 controls, private-use EUDC): reading them keeps a file's
// text, but saving them would write bytes that have no published meaning.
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
    // Undefined bytes of the ANSI code pages.
    CodePageMend{874, Mend::NotWritten, 0, u'\u0081', u'\u0084'},
    CodePageMend{874, Mend::NotWritten, 0, u'\u0086', u'\u0090'},
    CodePageMend{874, Mend::NotWritten, 0, u'\u0098', u'\u009F'},
    CodePageMend{874, Mend::NotWritten, 0, u'\uF8C1', u'\uF8C8'},
    CodePageMend{1250, Mend::NotWritten, 0, u'\u0081', u'\u0081'},
    CodePageMend{1250, Mend::NotWritten, 0, u'\u0083', u'\u0083'},
    CodePageMend{1250, Mend::NotWritten, 0, u'\u0088', u'\u0088'},
    CodePageMend{1250, Mend::NotWritten, 0, u'\u0090', u'\u0090'},
    CodePageMend{1250, Mend::NotWritten, 0, u'\u0098', u'\u0098'},
    CodePageMend{1251, Mend::NotWritten, 0, u'\u0098', u'\u0098'},
    CodePageMend{1252, Mend::NotWritten, 0, u'\u0081', u'\u0081'},
    CodePageMend{1252, Mend::NotWritten, 0, u'\u008D', u'\u008D'},
    CodePageMend{1252, Mend::NotWritten, 0, u'\u008F', u'\u0090'},
    CodePageMend{1252, Mend::NotWritten, 0, u'\u009D', u'\u009D'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u0081', u'\u0081'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u0088', u'\u0088'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u008A', u'\u008A'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u008C', u'\u0090'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u0098', u'\u0098'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u009A', u'\u009A'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u009C', u'\u009F'},
    CodePageMend{1253, Mend::NotWritten, 0, u'\u00AA', u'\u00AA'},
    CodePageMend{1254, Mend::NotWritten, 0, u'\u0081', u'\u0081'},
    CodePageMend{1254, Mend::NotWritten, 0, u'\u008D', u'\u0090'},
    CodePageMend{1254, Mend::NotWritten, 0, u'\u009D', u'\u009E'},
    CodePageMend{1255, Mend::NotWritten, 0, u'\u0081', u'\u0081'},
    CodePageMend{1255, Mend::NotWritten, 0, u'\u008A', u'\u008A'},
    CodePageMend{1255, Mend::NotWritten, 0, u'\u008C', u'\u0090'},
    CodePageMend{1255, Mend::NotWritten, 0, u'\u009A', u'\u009A'},
    CodePageMend{1255, Mend::NotWritten, 0, u'\u009C', u'\u009F'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u0081', u'\u0081'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u0083', u'\u0083'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u0088', u'\u0088'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u008A', u'\u008A'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u008C', u'\u008C'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u0090', u'\u0090'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u0098', u'\u0098'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u009A', u'\u009A'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u009C', u'\u009C'},
    CodePageMend{1257, Mend::NotWritten, 0, u'\u009F', u'\u009F'},
    CodePageMend{1258, Mend::NotWritten, 0, u'\u0081', u'\u0081'},
    CodePageMend{1258, Mend::NotWritten, 0, u'\u008A', u'\u008A'},
    CodePageMend{1258, Mend::NotWritten, 0, u'\u008D', u'\u0090'},
    CodePageMend{1258, Mend::NotWritten, 0, u'\u009A', u'\u009A'},
    CodePageMend{1258, Mend::NotWritten, 0, u'\u009D', u'\u009E'},
    // End-user-defined characters (private use) and single bytes of the double-byte code pages.
    CodePageMend{932, Mend::NotWritten, 0, u'\uE000', u'\uE757'},
    CodePageMend{936, Mend::NotWritten, 0, u'\uE000', u'\uE864'},
    CodePageMend{936, Mend::NotWritten, 0, u'\uF8F5', u'\uF8F5'},
    CodePageMend{949, Mend::NotWritten, 0, u'\u0080', u'\u0080'},
    CodePageMend{949, Mend::NotWritten, 0, u'\uE000', u'\uE0BB'},
    CodePageMend{949, Mend::NotWritten, 0, u'\uF8F7', u'\uF8F7'},
    CodePageMend{950, Mend::NotWritten, 0, u'\u0080', u'\u0080'},
    CodePageMend{950, Mend::NotWritten, 0, u'\uE000', u'\uF848'},
    CodePageMend{950, Mend::NotWritten, 0, u'\uF8F8', u'\uF8F8'},
};

// IBM's tables exchange three controls (1A reads as 1C, 1C as 7F, 7F as 1A); Microsoft's keep
// them in place. ICU follows IBM in its PC code pages and in 932.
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
