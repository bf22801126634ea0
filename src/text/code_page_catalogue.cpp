/*
 * Names code pages and builds the list of those on offer. A name is the number in a fixed-width
 * column followed by a description, taken from the registry for a convertible page and from a
 * short built-in set for the Unicode ones. An empty name means the page has none, and the list
 * builder relies on that to drop pages it cannot offer.
 */
#include "text/code_page_catalogue.h"

#include <algorithm>

#include "text/code_page_registry.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <cstdio>

namespace tabrix {

// The order here is the order in which the last part of the list appears. None of the Unicode
// pages that FillCodePageList adds by itself is among these, so the candidates are compared with
// the system's two pages only.
const std::array<std::uint16_t, 146> CandidateCodePages{
    37,    437,   500,   708,   709,   710,   720,   737,   775,   850,   852,   855,   857,   858,   860,
    861,   862,   863,   864,   865,   866,   869,   870,   874,   875,   932,   936,   949,   950,   1026,
    1047,  1140,  1141,  1142,  1143,  1144,  1145,  1146,  1147,  1148,  1149,  1250,  1251,  1252,  1253,
    1254,  1255,  1256,  1257,  1258,  1361,  10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008,
    10010, 10017, 10021, 10029, 10079, 10081, 10082, 20000, 20001, 20002, 20003, 20004, 20005, 20105, 20106,
    20107, 20108, 20127, 20261, 20269, 20273, 20277, 20278, 20280, 20284, 20285, 20290, 20297, 20420, 20423,
    20424, 20833, 20838, 20866, 20871, 20880, 20905, 20924, 20932, 20936, 20949, 21025, 21027, 21866, 28591,
    28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605, 29001, 38598, 50220, 50221, 50222,
    50225, 50227, 50229, 50930, 50931, 50933, 50935, 50936, 50937, 50939, 51932, 51936, 51949, 51950, 52936,
    54936, 57002, 57003, 57004, 57005, 57006, 57007, 57008, 57009, 57010, 57011,
};

namespace {

std::u16string formatName(std::uint16_t codePage, const char* description)
{
    char buffer[32];
    // Pads to five columns, the width of the largest 16-bit number: 1200 gives "1200  (" and 65001
    // gives "65001 (". The description is appended outside the buffer, so its length is not
    // limited by it.
    std::snprintf(buffer, sizeof buffer, "%-5u (", static_cast<unsigned>(codePage));
    std::string name(buffer);
    name += description;
    name += ')';
    return fromUtf8(name);
}

// Skips a page without a name, so a system page unknown here leaves no blank entry.
void add(TCodePageList& list, std::uint16_t codePage)
{
    std::u16string name = GetCodePageName(codePage);
    if (!name.empty())
        list.push_back({codePage, std::move(name)});
}

} // namespace

std::u16string UnicodeCodePageName(std::uint16_t codePage)
{
    switch (codePage) {
    case 1200:
        return formatName(codePage, "UTF-16 LE");
    case 1201:
        return formatName(codePage, "UTF-16 BE");
    case 12000:
        return formatName(codePage, "UTF-32 LE");
    case 12001:
        return formatName(codePage, "UTF-32 BE");
    case 65000:
        return formatName(codePage, "UTF-7");
    case 65001:
        return formatName(codePage, "UTF-8");
    default:
        return {};
    }
}

std::u16string GetCodePageName(std::uint16_t codePage)
{
    // A page needs both a valid number and a backend to get the registry's description; failing
    // either, only the Unicode pages still have a name.
    if (IsValidCodePage(codePage)) {
        if (const CodePageBackend* backend = findCodePageBackend(codePage))
            return formatName(codePage, backend->description);
    }
    return UnicodeCodePageName(codePage);
}

void FillCodePageList(TCodePageList& list, std::uint16_t ansiCodePage, std::uint16_t oemCodePage)
{
    list.clear();
    add(list, ansiCodePage);
    if (oemCodePage != ansiCodePage)
        add(list, oemCodePage);
    for (const std::uint16_t unicode : {std::uint16_t{65000}, std::uint16_t{65001}}) {
        // A system page may itself be UTF-7 or UTF-8 and is then already at the top.
        if (ansiCodePage != unicode && oemCodePage != unicode)
            add(list, unicode);
    }
    add(list, 1200);
    add(list, 1201);
    for (const std::uint16_t candidate : CandidateCodePages) {
        if (candidate != ansiCodePage && candidate != oemCodePage)
            add(list, candidate);
    }
}

void FillCodePageList(TCodePageList& list)
{
    FillCodePageList(list, GetACP(), GetOEMCP());
}

int codePageIndex(const TCodePageList& list, std::uint16_t codePage)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [codePage](const TCodePageInfo& info) { return info.CodePage == codePage; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace tabrix
