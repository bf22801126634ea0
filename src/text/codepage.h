#pragma once
// Windows code pages on top of ICU (and glibc iconv where ICU has no converter): the conversions
// a table file goes through when it is read and written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix {

// The Unicode code pages by their Windows numbers.
inline constexpr std::uint16_t kUtf16Le = 1200;
inline constexpr std::uint16_t kUtf16Be = 1201;
inline constexpr std::uint16_t kUtf32Le = 12000;
inline constexpr std::uint16_t kUtf32Be = 12001;
inline constexpr std::uint16_t kUtf7 = 65000;
inline constexpr std::uint16_t kUtf8 = 65001;

// True for every code page whose bytes can be converted here, 65000 (UTF-7) and 65001 (UTF-8)
// included. False for 1200/1201 (UTF-16) and 12000/12001 (UTF-32): as on Windows they are not
// byte code pages, although decodeBytes and encodeText accept them.
[[nodiscard]] bool IsValidCodePage(std::uint16_t codePage);

// Bytes to UTF-16, as MultiByteToWideChar: a byte sequence the code page does not define becomes
// its default character ("?", or U+30FB in 932). 1200/1201: UTF-16 LE/BE, an odd last byte ignored.
// Empty for a code page that cannot be converted.
// `undefined`, when given, receives how many byte sequences the code page does not define: each
// became the default character (U+FFFD in UTF-8; an odd last byte in UTF-16).
[[nodiscard]] std::u16string decodeBytes(std::uint16_t codePage, std::string_view bytes,
                                         std::size_t* undefined = nullptr);

// UTF-16 to bytes, as WideCharToMultiByte with WC_NO_BEST_FIT_CHARS: only exact mappings, the code
// page's "?" for everything else (lone surrogates included). No byte order mark.
// Empty for a code page that cannot be converted.
[[nodiscard]] std::string encodeText(std::uint16_t codePage, std::u16string_view text);
// encodeText's bytes appended to `out`, written where they go.
void appendEncoded(std::uint16_t codePage, std::u16string_view text, std::string& out);

// 1200, 1201, 12000, 12001, 65000 and 65001: the code pages that hold every character.
[[nodiscard]] bool IsUnicodeCodePage(std::uint16_t codePage);

// Can the code page hold this code unit exactly. "?" always can; a lone surrogate half never can;
// the Unicode code pages hold everything else. O(1) after the first call for a code page.
[[nodiscard]] bool IsCharInCodePage(char16_t ch, std::uint16_t codePage);

// The character Windows writes in place of one the code page lacks, as the code page reads it back
// (its best-fit table: ā as a in 1252; and in 932 the full-width tilde at 8160 for WAVE DASH, as
// Shift-JIS text from other systems has it). 0 when there is none, or the code page holds `ch`.
[[nodiscard]] char16_t bestFitCharacter(std::uint16_t codePage, char16_t ch);

struct SystemCodePages {
    std::uint16_t ansi;
    std::uint16_t oem;
};

// The Windows defaults for a POSIX locale name such as "ru_RU.UTF-8", "ja_JP", "C" or "".
[[nodiscard]] SystemCodePages systemCodePagesForLocale(std::string_view localeName);

// The OEM code page of the first language whose ANSI code page this is (1251: 866); 0 for none.
[[nodiscard]] std::uint16_t oemCodePageBeside(std::uint16_t ansiCodePage);

// From the user's locale (LC_ALL, then LC_CTYPE, then LANG).
[[nodiscard]] std::uint16_t GetACP();
[[nodiscard]] std::uint16_t GetOEMCP();

} // namespace tabrix
