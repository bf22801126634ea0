#pragma once
// A text found in a data file as the bytes an open table gives it. Where several codes share a
// text, or a text can be cut into codes in more than one way, every such encoding is found.

#include "use/relative_search.h"
#include "use/table_codes.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

struct EncodedHit {
    std::uint64_t offset = 0;
    std::string bytes;   // the encoding that stands there
};

class EncodedTextSearch {
public:
    // The ways the text may be written: the codes whose text each position begins with, and the
    // markup decoding writes (a line break for a line-break code, "<END>" for a terminator, "<XX>"
    // and "<$XX>" for the byte XX, an end token's or a line-break code's text, a control code's
    // label: alone for any parameter bytes, or with its parameters' escapes). False with *error
    // naming the first character that no code covers.
    [[nodiscard]] bool prepare(const TableCodes& codes, std::u16string_view text, std::string* error = nullptr);

    // Each offset in [from, to) where an encoding of the text stands wholly within [from, to),
    // in offset order (one hit an offset). False when the sink or the progress stopped it.
    bool run(std::string_view data, std::uint64_t from, std::uint64_t to,
             const std::function<bool(const EncodedHit&)>& sink, const SearchProgress& progress = {}) const;

private:
    struct Way {
        std::string bytes;            // empty only for an end token that writes no bytes
        std::size_t textLength = 0;
        std::size_t anyBytes = 0;     // a control code's parameters the text leaves open
    };
    // The end of a match of text position t at data position p, or 0 when none.
    [[nodiscard]] std::size_t matchAt(std::string_view data, std::size_t t, std::size_t p, std::size_t end) const;

    std::vector<std::vector<Way>> m_ways;   // by text position
    bool m_first[256] = {};                 // bytes an encoding may begin with
};

} // namespace tabrix
