#pragma once
// Which converter stands behind each Windows code page number, and its display description.
// Internal to src/text: the rest of the program uses codepage.h and code_page_catalogue.h.

#include <cstdint>
#include <span>

namespace tabrix {

struct CodePageBackend {
    std::uint16_t codePage;
    const char* icuName;       // ICU converter name, or nullptr
    const char* iconvName;     // glibc iconv name, used only when icuName is nullptr
    const char* description;   // shown after the number in the catalogue
};

// nullptr when the number is not one we know how to convert.
[[nodiscard]] const CodePageBackend* findCodePageBackend(std::uint16_t codePage);
[[nodiscard]] std::span<const CodePageBackend> codePageBackends();

} // namespace tabrix
