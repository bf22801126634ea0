/*
 * Maps a code page number to the names under which ICU or iconv knows it and to its display name.
 * Everything rests on one constant table in ascending order of number: a compile-time check proves
 * the order, the lookup does a binary search that relies on it, and the span hands the same rows
 * to callers who want to go through them all. Nothing here opens a converter, so a row only says
 * which name to try. The rows are constant, so lookups from several threads need no lock.
 */
#include "text/code_page_registry.h"

#include <algorithm>
#include <array>

namespace tabrix {

namespace {

// Sorted by number. ICU first; glibc iconv only where ICU has no converter for the code page.
// The Unicode code pages are listed so that their names come from one place.
constexpr std::array kBackends{
    CodePageBackend{37, "ibm-37", nullptr, "IBM EBCDIC - U.S./Canada"},
    CodePageBackend{437, "ibm-437", nullptr, "OEM - United States"},
    CodePageBackend{500, "ibm-500", nullptr, "IBM EBCDIC - International"},
    CodePageBackend{708, "ASMO-708", nullptr, "Arabic - ASMO 708"},
    CodePageBackend{720, "ibm-720", nullptr, "OEM - Arabic (Transparent ASMO)"},
    CodePageBackend{737, "ibm-737", nullptr, "OEM - Greek 437G"},
    CodePageBackend{775, "ibm-775", nullptr, "OEM - Baltic"},
    CodePageBackend{850, "ibm-850", nullptr, "OEM - Multilingual Latin I"},
    CodePageBackend{852, "ibm-852", nullptr, "OEM - Latin II"},
    CodePageBackend{855, "ibm-855", nullptr, "OEM - Cyrillic"},
    CodePageBackend{857, "ibm-857", nullptr, "OEM - Turkish"},
    CodePageBackend{858, "ibm-858", nullptr, "OEM - Multilingual Latin I with Euro"},
    CodePageBackend{860, "ibm-860", nullptr, "OEM - Portuguese"},
    CodePageBackend{861, "ibm-861", nullptr, "OEM - Icelandic"},
    CodePageBackend{862, "ibm-862", nullptr, "OEM - Hebrew"},
    CodePageBackend{863, "ibm-863", nullptr, "OEM - Canadian French"},
    CodePageBackend{864, "ibm-864", nullptr, "OEM - Arabic 864"},
    CodePageBackend{865, "ibm-865", nullptr, "OEM - Nordic"},
    CodePageBackend{866, "ibm-866", nullptr, "OEM - Russian"},
    CodePageBackend{869, "ibm-869", nullptr, "OEM - Modern Greek"},
    CodePageBackend{870, "ibm-870", nullptr, "IBM EBCDIC - Multilingual/ROECE (Latin 2)"},
    CodePageBackend{874, "windows-874", nullptr, "ANSI/OEM - Thai"},
    CodePageBackend{875, "ibm-875", nullptr, "IBM EBCDIC - Modern Greek"},
    CodePageBackend{932, "windows-932", nullptr, "ANSI/OEM - Japanese Shift-JIS"},
    CodePageBackend{936, "windows-936", nullptr, "ANSI/OEM - Simplified Chinese GBK"},
    CodePageBackend{949, "windows-949", nullptr, "ANSI/OEM - Korean Unified Hangul Code"},
    CodePageBackend{950, "windows-950", nullptr, "ANSI/OEM - Traditional Chinese Big5"},
    CodePageBackend{1026, "ibm-1026", nullptr, "IBM EBCDIC - Turkish (Latin 5)"},
    CodePageBackend{1047, "ibm-1047", nullptr, "IBM EBCDIC - Latin 1/Open System"},
    CodePageBackend{1140, "ibm-1140", nullptr, "IBM EBCDIC - U.S./Canada with Euro"},
    CodePageBackend{1141, "ibm-1141", nullptr, "IBM EBCDIC - Germany with Euro"},
    CodePageBackend{1142, "ibm-1142", nullptr, "IBM EBCDIC - Denmark/Norway with Euro"},
    CodePageBackend{1143, "ibm-1143", nullptr, "IBM EBCDIC - Finland/Sweden with Euro"},
    CodePageBackend{1144, "ibm-1144", nullptr, "IBM EBCDIC - Italy with Euro"},
    CodePageBackend{1145, "ibm-1145", nullptr, "IBM EBCDIC - Latin America/Spain with Euro"},
    CodePageBackend{1146, "ibm-1146", nullptr, "IBM EBCDIC - United Kingdom with Euro"},
    CodePageBackend{1147, "ibm-1147", nullptr, "IBM EBCDIC - France with Euro"},
    CodePageBackend{1148, "ibm-1148", nullptr, "IBM EBCDIC - International with Euro"},
    CodePageBackend{1149, "ibm-1149", nullptr, "IBM EBCDIC - Icelandic with Euro"},
    CodePageBackend{1200, nullptr, nullptr, "UTF-16 LE"},
    CodePageBackend{1201, nullptr, nullptr, "UTF-16 BE"},
    CodePageBackend{1250, "windows-1250", nullptr, "ANSI - Central European"},
    CodePageBackend{1251, "windows-1251", nullptr, "ANSI - Cyrillic"},
    CodePageBackend{1252, "windows-1252", nullptr, "ANSI - Latin I"},
    CodePageBackend{1253, "windows-1253", nullptr, "ANSI - Greek"},
    CodePageBackend{1254, "windows-1254", nullptr, "ANSI - Turkish"},
    CodePageBackend{1255, "windows-1255", nullptr, "ANSI - Hebrew"},
    CodePageBackend{1256, "windows-1256", nullptr, "ANSI - Arabic"},
    CodePageBackend{1257, "windows-1257", nullptr, "ANSI - Baltic"},
    CodePageBackend{1258, "windows-1258", nullptr, "ANSI/OEM - Vietnamese"},
    CodePageBackend{1361, nullptr, "JOHAB", "Korean - Johab"},
    CodePageBackend{10000, "windows-10000", nullptr, "MAC - Roman"},
    CodePageBackend{10006, "windows-10006", nullptr, "MAC - Greek I"},
    CodePageBackend{10007, "windows-10007", nullptr, "MAC - Cyrillic"},
    CodePageBackend{10017, nullptr, "MAC-UK", "MAC - Ukrainian"},
    CodePageBackend{10029, "windows-10029", nullptr, "MAC - Latin II"},
    CodePageBackend{10079, nullptr, "MAC-IS", "MAC - Icelandic"},
    CodePageBackend{10081, "windows-10081", nullptr, "MAC - Turkish"},
    CodePageBackend{12000, "UTF-32LE", nullptr, "UTF-32 LE"},
    CodePageBackend{12001, "UTF-32BE", nullptr, "UTF-32 BE"},
    CodePageBackend{20106, nullptr, "DIN_66003", "IA5 German (7-bit)"},
    CodePageBackend{20107, nullptr, "SEN_850200_B", "IA5 Swedish (7-bit)"},
    CodePageBackend{20108, nullptr, "NS_4551-1", "IA5 Norwegian (7-bit)"},
    CodePageBackend{20127, "US-ASCII", nullptr, "US-ASCII (7-bit)"},
    CodePageBackend{20261, nullptr, "T.61-8BIT", "T.61"},
    CodePageBackend{20269, nullptr, "ISO_6937", "ISO 6937 Non-Spacing Accent"},
    CodePageBackend{20273, "ibm-273", nullptr, "IBM EBCDIC - Germany"},
    CodePageBackend{20277, "ibm-277", nullptr, "IBM EBCDIC - Denmark/Norway"},
    CodePageBackend{20278, "ibm-278", nullptr, "IBM EBCDIC - Finland/Sweden"},
    CodePageBackend{20280, "ibm-280", nullptr, "IBM EBCDIC - Italy"},
    CodePageBackend{20284, "ibm-284", nullptr, "IBM EBCDIC - Latin America/Spain"},
    CodePageBackend{20285, "ibm-285", nullptr, "IBM EBCDIC - United Kingdom"},
    CodePageBackend{20290, "ibm-290", nullptr, "IBM EBCDIC - Japanese Katakana Extended"},
    CodePageBackend{20297, "ibm-297", nullptr, "IBM EBCDIC - France"},
    CodePageBackend{20420, "ibm-420", nullptr, "IBM EBCDIC - Arabic"},
    CodePageBackend{20423, nullptr, "IBM423", "IBM EBCDIC - Greek"},
    CodePageBackend{20424, "ibm-424", nullptr, "IBM EBCDIC - Hebrew"},
    CodePageBackend{20838, "ibm-838", nullptr, "IBM EBCDIC - Thai"},
    CodePageBackend{20866, "ibm-878", nullptr, "Russian - KOI8-R"},
    CodePageBackend{20871, "ibm-871", nullptr, "IBM EBCDIC - Icelandic"},
    CodePageBackend{20880, nullptr, "IBM880", "IBM EBCDIC - Cyrillic (Russian)"},
    CodePageBackend{20905, nullptr, "IBM905", "IBM EBCDIC - Turkish"},
    CodePageBackend{20932, "EUC-JP", nullptr, "JIS X 0208-1990 & 0212-1990"},
    CodePageBackend{20936, "GB2312", nullptr, "Simplified Chinese GB2312"},
    CodePageBackend{20949, "EUC-KR", nullptr, "Korean Wansung"},
    CodePageBackend{21025, "ibm-1025", nullptr, "IBM EBCDIC - Cyrillic (Serbian, Bulgarian)"},
    CodePageBackend{21866, "ibm-1168", nullptr, "Ukrainian - KOI8-U"},
    CodePageBackend{28591, "ISO-8859-1", nullptr, "ISO 8859-1 Latin I"},
    CodePageBackend{28592, "ISO-8859-2", nullptr, "ISO 8859-2 Central Europe"},
    CodePageBackend{28593, "ISO-8859-3", nullptr, "ISO 8859-3 Latin 3"},
    CodePageBackend{28594, "ISO-8859-4", nullptr, "ISO 8859-4 Baltic"},
    CodePageBackend{28595, "ISO-8859-5", nullptr, "ISO 8859-5 Cyrillic"},
    CodePageBackend{28596, "ISO-8859-6", nullptr, "ISO 8859-6 Arabic"},
    CodePageBackend{28597, "ISO-8859-7", nullptr, "ISO 8859-7 Greek"},
    CodePageBackend{28598, "ISO-8859-8", nullptr, "ISO 8859-8 Hebrew: Visual Ordering"},
    CodePageBackend{28599, "ISO-8859-9", nullptr, "ISO 8859-9 Latin 5"},
    CodePageBackend{28603, "ISO-8859-13", nullptr, "ISO 8859-13 Latin 7"},
    CodePageBackend{28605, "ISO-8859-15", nullptr, "ISO 8859-15 Latin 9"},
    CodePageBackend{38598, "ISO-8859-8-I", nullptr, "ISO 8859-8 Hebrew: Logical Ordering"},
    CodePageBackend{50220, "ISO-2022-JP", nullptr, "ISO-2022 Japanese with no halfwidth Katakana"},
    CodePageBackend{50221, "ISO_2022,locale=ja,version=3", nullptr, "ISO-2022 Japanese with halfwidth Katakana"},
    CodePageBackend{50222, "ISO_2022,locale=ja,version=4", nullptr, "ISO-2022 Japanese JIS X 0201-1989"},
    CodePageBackend{50225, "ISO-2022-KR", nullptr, "ISO-2022 Korean"},
    CodePageBackend{50227, "ISO-2022-CN", nullptr, "ISO-2022 Simplified Chinese"},
    CodePageBackend{50229, "ISO-2022-CN-EXT", nullptr, "ISO-2022 Traditional Chinese"},
    CodePageBackend{50930, "ibm-930", nullptr, "IBM EBCDIC - Japanese (Katakana) Extended"},
    CodePageBackend{50931, "ibm-931", nullptr, "IBM EBCDIC - US/Canada and Japanese"},
    CodePageBackend{50933, "ibm-933", nullptr, "IBM EBCDIC - Korean Extended and Korean"},
    CodePageBackend{50935, "ibm-935", nullptr, "IBM EBCDIC - Simplified Chinese"},
    CodePageBackend{50937, "ibm-937", nullptr, "IBM EBCDIC - US/Canada and Traditional Chinese"},
    CodePageBackend{50939, "ibm-939", nullptr, "IBM EBCDIC - Japanese (Latin) Extended and Japanese"},
    CodePageBackend{51932, "EUC-JP", nullptr, "EUC - Japanese"},
    CodePageBackend{51936, "EUC-CN", nullptr, "EUC - Simplified Chinese"},
    CodePageBackend{51949, "EUC-KR", nullptr, "EUC - Korean"},
    CodePageBackend{51950, "EUC-TW", nullptr, "EUC - Traditional Chinese"},
    CodePageBackend{52936, "HZ", nullptr, "HZ-GB2312 Simplified Chinese"},
    CodePageBackend{54936, "gb18030", nullptr, "GB18030 Simplified Chinese"},
    CodePageBackend{57002, "windows-57002", nullptr, "ISCII - Devanagari"},
    CodePageBackend{57003, "windows-57003", nullptr, "ISCII - Bengali"},
    CodePageBackend{57004, "windows-57004", nullptr, "ISCII - Tamil"},
    CodePageBackend{57005, "windows-57005", nullptr, "ISCII - Telugu"},
    CodePageBackend{57006, "windows-57006", nullptr, "ISCII - Assamese"},
    CodePageBackend{57007, "windows-57007", nullptr, "ISCII - Oriya"},
    CodePageBackend{57008, "windows-57008", nullptr, "ISCII - Kannada"},
    CodePageBackend{57009, "windows-57009", nullptr, "ISCII - Malayalam"},
    CodePageBackend{57010, "windows-57010", nullptr, "ISCII - Gujarati"},
    CodePageBackend{57011, "windows-57011", nullptr, "ISCII - Punjabi (Gurmukhi)"},
    CodePageBackend{65000, "UTF-7", nullptr, "UTF-7"},
    CodePageBackend{65001, nullptr, nullptr, "UTF-8"},
};

// Compares neighbours only, which is enough: if every row is greater than the one before it, the
// whole table is ascending. It is constexpr so that the static_assert below can run it while
// compiling, and a lookup pays nothing for it. The row count is deduced from the initializers, so
// a new row is covered without changing a number anywhere.
constexpr bool sortedByNumber()
{
    // Starts at 1 because each step looks back at row i - 1; a table of one row would pass without
    // a single comparison. The test is >= and not >, so a number listed twice fails as well: with
    // two rows for 932 the search would stop at the first and the second could never be found.
    for (std::size_t i = 1; i < kBackends.size(); ++i)
        if (kBackends[i - 1].codePage >= kBackends[i].codePage)
            return false;
    // Reached only when no neighbouring pair was out of order or equal, for example 10081, 12000,
    // 12001 in the middle of the table.
    return true;
}
// A row put in the wrong place stops the build here instead of making lookups fail at run time.
// Say 858 stood after 860, giving 857, 860, 858, 861: a search for 858 would stop at 860, the
// first number not below it, see that the numbers differ and report 858 as not listed. New rows
// therefore go in at their numeric position, not at the end or beside a related code page.
static_assert(sortedByNumber(), "the lookup is a binary search");

} // namespace

// Returns the row for the number, or nullptr when the table has none, so callers must test the
// result before reading it. A row that is found may still lack converter names: 1200, 1201 and
// 65001 have neither, and rows such as 1361 have only the iconv one, so icuName needs its own null
// test, as findKind does. The pointer refers into the constant table; it stays valid for the whole
// run and must not be freed. The search goes by number because converter names repeat: 20932 and
// 51932 both use EUC-JP.
const CodePageBackend* findCodePageBackend(std::uint16_t codePage)
{
    // Finds the first row whose number is not below the one asked for, halving the range at each
    // step. The comparison takes a row on the left and a bare number on the right, so no dummy row
    // has to be built for the search.
    const auto* it = std::lower_bound(kBackends.begin(), kBackends.end(), codePage,
                                      [](const CodePageBackend& b, std::uint16_t cp) { return b.codePage < cp; });
    // The search gives a position, not a match, so both tests are needed. For 1360 it stops at the
    // row for 1361 and the numbers differ, so the result is nullptr; for 65002 it runs past the
    // last row, 65001, to end(). The end test must come first, since end() may not be read.
    return it != kBackends.end() && it->codePage == codePage ? &*it : nullptr;
}

// A read-only view of all the rows in ascending order, with no copy made. It includes the Unicode
// rows that have no converter names, so a caller that goes through it to open converters has to
// allow for null in both name fields.
std::span<const CodePageBackend> codePageBackends()
{
    // Converts to a span that holds just a pointer and a row count. It may outlive this call
    // because the table has static storage; a table local to the function would leave it dangling.
    return kBackends;
}

} // namespace tabrix
