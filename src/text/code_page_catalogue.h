#pragma once
// The code pages a user can choose for a table: the system's own first, then the Unicode ones,
// then every candidate that can be converted here.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tabrix {

struct TCodePageInfo {
    std::uint16_t CodePage;
    std::u16string CodePageName;
};
using TCodePageList = std::vector<TCodePageInfo>;

extern const std::array<std::uint16_t, 146> CandidateCodePages;

// "1200  (UTF-16 LE)" and the like for 1200, 1201, 12000, 12001, 65000, 65001; empty otherwise.
[[nodiscard]] std::u16string UnicodeCodePageName(std::uint16_t codePage);
// The number left-aligned in five columns, a space, the description in parentheses; for a code
// page that cannot be converted, UnicodeCodePageName.
[[nodiscard]] std::u16string GetCodePageName(std::uint16_t codePage);

// The place of the code page in the list, or -1.
[[nodiscard]] int codePageIndex(const TCodePageList& list, std::uint16_t codePage);

// The system's two code pages are parameters so that any system's catalogue can be built.
void FillCodePageList(TCodePageList& list, std::uint16_t ansiCodePage, std::uint16_t oemCodePage);
void FillCodePageList(TCodePageList& list);   // with GetACP() and GetOEMCP()

} // namespace tabrix
