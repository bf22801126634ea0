#pragma once
// UTF-8 <-> UTF-16 at the program's boundaries (command line, JSON, file names).

#include <cstddef>
#include <string>
#include <string_view>

namespace tabrix {

// Malformed input becomes U+FFFD; never fails.
// `invalid`, when given, receives the number of ill-formed sequences (each became U+FFFD).
[[nodiscard]] std::u16string fromUtf8(std::string_view utf8, std::size_t* invalid = nullptr);
// Lone surrogates become U+FFFD; never fails.
[[nodiscard]] std::string toUtf8(std::u16string_view utf16);

// The number of units of the character that begins at `at`: 2 for a surrogate pair, else 1. Text
// is cut at these bounds so that no cell ever receives half of a pair.
[[nodiscard]] std::size_t characterLength(std::u16string_view text, std::size_t at);

// Well-formed UTF-8 holding at least one character beyond ASCII: text that is almost certainly
// UTF-8 and not a legacy code page. One pass over the bytes.
[[nodiscard]] bool isUtf8BeyondAscii(std::string_view bytes);

} // namespace tabrix
