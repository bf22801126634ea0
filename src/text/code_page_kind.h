#pragma once
// What kind of byte stream a code page is: whether a table of single codes can describe it.

#include <cstdint>

namespace tabrix {

enum class CodePageKind {
    Bytes,         // every character is one fixed byte sequence (one-byte and lead-byte code pages)
    Unicode,       // UTF-7, UTF-8, UTF-16, UTF-32: every character, no table needed
    ShiftStates,   // escape or shift bytes change what later bytes mean (ISO-2022, HZ, EBCDIC DBCS, ISCII)
    Unknown,       // not a code page that can be converted here
};

[[nodiscard]] CodePageKind codePageKind(std::uint16_t codePage);

} // namespace tabrix
