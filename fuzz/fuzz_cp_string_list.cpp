// libFuzzer target: any bytes loaded as a text file in any code page, with or without detection,
// then saved back. Checks that nothing crashes or reads out of bounds, and that the lines never
// hold a line break or a NUL.
//
// Input: byte 0 picks the code page (0-239: one of kCodePages; 240-255: bytes 2-3 as a raw
// number), byte 1 bit 0 is WithBOM; the rest is the file.

#include "text/code_page_catalogue.h"
#include "text/codepage.h"
#include "text/cp_string_list.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint16_t> codePages()
{
    std::vector<std::uint16_t> pages{0, 1200, 1201, 12000, 12001, 65000, 65001, 12345};
    pages.insert(pages.end(), tabrix::CandidateCodePages.begin(), tabrix::CandidateCodePages.end());
    return pages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::uint16_t> kCodePages = codePages();
    if (size < 2)
        return 0;
    std::uint16_t codePage = kCodePages[data[0] % kCodePages.size()];
    std::size_t start = 2;
    if (data[0] >= 240 && size >= 4) {
        codePage = static_cast<std::uint16_t>(data[2] | data[3] << 8);
        start = 4;
    }
    const bool withBom = (data[1] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + start), size - start);

    tabrix::TCPStringList list;
    list.LoadFromStr_BOM(bytes, withBom, codePage);
    for (const std::u16string_view line : list.lines) {
        if (line.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string::npos)
            std::abort();
        for (const char16_t unit : line)
            (void)tabrix::IsCharInCodePage(unit, list.LastCodePage);
    }
    const std::uint16_t saveAs = withBom ? list.LastCodePage : codePage;
    const std::string saved = list.toBytes(saveAs, (data[1] & 2) != 0);
    tabrix::TCPStringList again;
    again.LoadFromStr_BOM(saved, true, saveAs);
    return 0;
}
