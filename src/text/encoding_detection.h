#pragma once
// Which code page a text file was written in, when the caller does not say: a byte order mark, a
// "cpNNNN" identifier line, well-formed UTF-8, or else the evidence of the text itself, weighed
// against a default that stays unless another code page fits clearly better. Pure functions of the
// bytes; only a bounded sample is weighed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tabrix {

enum class CodePageFoundBy {
    Mark,         // a byte order mark
    Identifier,   // a "cpNNNN" first line naming a code page that can be converted
    Utf8,         // well-formed UTF-8 beyond ASCII
    Detected,     // the text fits this code page clearly better than the default
    Default,      // nothing told: the default
};

// "mark", "identifier", "utf-8", "detected", "default".
[[nodiscard]] const char* codePageFoundByName(CodePageFoundBy foundBy);

struct FoundCodePage {
    std::uint16_t codePage = 0;
    CodePageFoundBy foundBy = CodePageFoundBy::Default;
    std::size_t dataStart = 0;   // the first byte after the mark or the identifier line
};

// The bytes weighed by detectCodePageFromText: more than a thousand table lines, and a file of
// any size costs the same. The texts beyond ASCII are sought over a larger head of the file, as
// far as that many bytes of them.
inline constexpr std::size_t kDetectionSampleBytes = 16 * 1024;
inline constexpr std::size_t kDetectionScanBytes = 1024 * 1024;

// What detection weighs, in the order that breaks ties: the default, the OEM code page Windows pairs
// with it (1251: 866, so that a Russian DOS table is not taken for 855), then the catalogue's code
// pages in its order. Code pages that cannot be converted may be among them: they are passed over.
[[nodiscard]] std::vector<std::uint16_t> detectionCandidates(std::span<const std::uint16_t> catalogue,
                                                             std::uint16_t defaultCodePage);

// The whole order: mark, identifier line (a bad number gives the default), UTF-8 beyond ASCII
// (checked over all the bytes, as before), then the text's evidence over a sample.
[[nodiscard]] FoundCodePage findCodePage(std::string_view bytes, std::span<const std::uint16_t> candidates,
                                         std::uint16_t defaultCodePage);

// For bytes with no mark or identifier line that are not UTF-8: UTF-16 LE or BE without a mark,
// from the zero bytes that the ASCII of every table line leaves; else the candidate byte code page
// that the text fits clearly better than the default: every text must decode and encode back to
// its bytes without control, private-use or replacement characters; letters count for a code page,
// symbols do not; a code whose text is one character with that very code names the code page; and
// ICU's charset detector decides between the East Asian code pages. 0 when nothing fits clearly
// better than the default (or the default is the best fit).
[[nodiscard]] std::uint16_t detectCodePageFromText(std::string_view bytes, std::span<const std::uint16_t> candidates,
                                                   std::uint16_t defaultCodePage);

} // namespace tabrix
