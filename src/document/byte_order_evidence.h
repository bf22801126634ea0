#pragma once
// In which byte order a table file writes its codes of two bytes or more, from its lines alone, as
// its code page is found from its bytes: a character whose code is its own byte sequence in the
// file's code page tells the order for certain (4081=　 in Shift-JIS is 81 40 written backwards);
// else codes that fall into far fewer blocks in one order than in the other; else nothing.

#include "text/line_list.h"

#include <cstddef>
#include <cstdint>

namespace tabrix {

enum class ByteOrderFoundBy {
    OwnCodes,   // characters at their own codes: the code's bytes, read in this order, are the text
    Blocks,     // the codes fill far fewer blocks in this order
    Default,    // the file shows no order: the caller's
};

// "own-codes", "blocks", "default".
[[nodiscard]] const char* byteOrderFoundByName(ByteOrderFoundBy foundBy);

struct ByteOrderEvidence {
    std::size_t entries = 0;             // entries with codes of two bytes or more weighed
    std::size_t ownCodesAsWritten = 0;   // texts that are their code's bytes as written (8140=　, C0C1=АБ)
    std::size_t ownCodesReversed = 0;    // texts that are their code's bytes the other way round (4081=　)
    std::size_t blocksAsWritten = 0;     // blocks of codes of two bytes or more, varying byte last (81**)
    std::size_t blocksReversed = 0;      // the same codes with the varying byte first (**40)
};

struct FoundByteOrder {
    bool littleEndian = false;
    ByteOrderFoundBy foundBy = ByteOrderFoundBy::Default;
};

// The entries weighed: enough for any table's evidence, and a file of any size costs the same.
inline constexpr std::size_t kByteOrderSampleEntries = 20000;

// The evidence of the table's entries of two bytes or more (up to kByteOrderSampleEntries), with
// their texts compared to their codes in `codePage` (Shift-JIS for a Unicode file, whose codes are
// a game's; half-width kana with a voiced mark count as the kana they make: B6DE=が).
[[nodiscard]] ByteOrderEvidence byteOrderEvidence(const LineList& lines, std::uint16_t codePage);

// The order the evidence shows, else `littleEndianByDefault`.
[[nodiscard]] FoundByteOrder findByteOrder(const ByteOrderEvidence& evidence, bool littleEndianByDefault);

} // namespace tabrix
