#pragma once
// The code page an input's byte picks: 0 for detection from the file, as when "Use Selected Code
// Page" is off; n for the catalogue's entry n - 1, modulo its size.

#include "text/code_page_catalogue.h"

#include <cstdint>

inline std::uint16_t codePageOfByte(std::uint8_t byte)
{
    static const tabrix::TCodePageList catalogue = [] {
        tabrix::TCodePageList list;
        tabrix::FillCodePageList(list, 1251, 866);
        return list;
    }();
    return byte == 0 ? 0 : catalogue[(byte - 1u) % catalogue.size()].CodePage;
}
