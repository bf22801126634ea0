#pragma once
// New multi-character entries for a table that make a script take fewer bytes: free codes found in
// ranges, substrings of the script chosen one by one by what each saves in the real encoding.

#include "use/hit_fill.h"
#include "use/table_codes.h"
#include "use/table_encoder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// "80-FF", "E000-E0FF", "80-9F,E000-E0FF", "A0": ranges of codes of 1 to 4 bytes, both ends with as
// many digits, 65,536 codes at most in all. False with a message for anything else.
struct CodeRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::size_t bytes = 1;
};
[[nodiscard]] bool parseCodeRanges(std::string_view text, std::vector<CodeRange>& ranges, std::string& error);

struct FreeCodes {
    std::vector<std::string> codes;   // ascending, the shorter first
    std::size_t taken = 0;            // codes of the ranges the table defines, or that begin or follow one of its codes
    std::size_t inData = 0;           // codes that occur in the game data
    std::size_t shadowed = 0;         // longer codes of the ranges that a shorter free code begins
};

// The codes of the ranges a new entry can take: the first table defines none of them, none begins
// one of its codes or is begun by one (either would change what decoding reads), none occurs in
// `data` when `checkData`, and none begins with another free code (the shorter is kept).
[[nodiscard]] FreeCodes findFreeCodes(const TableCodes& table, const std::vector<CodeRange>& ranges,
                                      std::string_view data = {}, bool checkData = false);

struct CompressOptions {
    std::size_t maxLength = 8;   // characters of an entry's text, at least 2
    std::size_t count = 0;       // entries to choose; 0: as many as there are free codes
    EncodeMode mode = EncodeMode::LongestPrefix;   // the encoder the game's script goes through
};

struct CompressEntry {
    std::string code;
    std::u16string text;
    std::int64_t saved = 0;   // bytes, after the entries before it
};

struct CompressResult {
    std::vector<CompressEntry> entries;
    std::uint64_t before = 0;   // the scripts' bytes with the table as it is
    std::uint64_t after = 0;    // and with the entries added
    // Characters of a script the table cannot write, and which script; nothing is chosen then.
    std::vector<UncoveredCharacter> uncovered;
    std::vector<std::size_t> uncoveredScript;
    bool cancelled = false;
};

// Reports the entries chosen so far out of the count; false cancels.
using CompressProgress = std::function<bool(std::size_t chosen, std::size_t count)>;

// Chooses entries whose texts are substrings of the scripts (never across a line break, an end
// token, a control code, an escape or a switch), each at the next free code, the one that saves
// the most bytes of the real encoding first; a pick that later ones made useless is dropped and its
// code chosen again. The figures are those the encoder gives the scripts with the entries added
// after the table's own codes.
[[nodiscard]] CompressResult compressScripts(const TableSet& tables, const std::vector<std::u16string_view>& scripts,
                                             const std::vector<std::string>& freeCodes, const CompressOptions& options,
                                             const CompressProgress& progress = {});

// The table's codes with the entries added after its own, as the table has them once filled.
[[nodiscard]] TableSet withEntries(TableSet tables, const std::vector<CompressEntry>& entries);

// The scripts' encoded size in bytes; characters without a code count nothing.
[[nodiscard]] std::uint64_t encodedSize(const TableEncoder& encoder, const std::vector<std::u16string_view>& scripts,
                                        EncodeMode mode);

inline constexpr char16_t kAddEntriesStep[] = u"Add to Table";

// The entries written into their cells through the document as one step, in the table's byte order
// (a block added where the table has none for a code). Cells that hold another text are listed and
// nothing is written.
[[nodiscard]] HitFillOutcome AddEntriesToTable(TableDocument& document, const std::vector<CompressEntry>& entries);

} // namespace tabrix
