#pragma once
// Windows' own conversion tables for the code pages Microsoft publishes them for (the ANSI code
// pages 874, 932, 936, 949, 950 and 1250 to 1258), generated into the program from the
// WindowsBestFit files. Internal to src/text.

#include <cstdint>
#include <span>
#include <string_view>

namespace tabrix {

struct WindowsCodePageTable {
    static constexpr char16_t kNoUnit = 0xFFFF;

    std::uint16_t codePage;
    char16_t defaultUnit;                         // what an undefined byte sequence decodes to
    std::u16string_view single;                   // 256 units by byte; kNoUnit for lead and undefined bytes
    std::span<const std::uint8_t> leadRanges;     // first, last, first, last... of the lead bytes
    std::uint8_t firstTrail;                      // the trail bytes every lead byte's row covers
    std::uint8_t lastTrail;
    std::u16string_view pairs;                    // one row per lead byte, in ascending order; kNoUnit where undefined
    std::span<const std::uint16_t> decodeOnly;    // codes read but not written: their character is written as another code
    std::u16string_view bestFitUnits;             // characters the code page lacks that Windows writes as a near one, ascending
    std::span<const std::uint16_t> bestFitCodes;  // the code each is written as (lead << 8 | trail)
};

// nullptr for the code pages without a Windows table here.
[[nodiscard]] const WindowsCodePageTable* findWindowsCodePageTable(std::uint16_t codePage);

} // namespace tabrix
