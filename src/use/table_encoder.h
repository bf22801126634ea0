#pragma once
// Text to bytes through a table: at each position the longest text a code stands for.

#include "use/table_codes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tabrix {

// A character of the text that no code covers, where it stands (both counted from 1; columns in
// characters, a surrogate pair counting once).
struct UncoveredCharacter {
    int line = 0;
    int column = 0;
    char32_t character = 0;
};

struct EncodeResult {
    std::string bytes;                          // empty when anything is uncovered
    std::vector<UncoveredCharacter> uncovered;
};

class TableEncoder {
public:
    explicit TableEncoder(const TableCodes& codes);
    // The look-up views strings this object owns.
    TableEncoder(const TableEncoder&) = delete;
    TableEncoder& operator=(const TableEncoder&) = delete;

    // At each position the longest code text the text begins with gives that code's bytes; of
    // codes with the same text the first of TableCodes::codes. The markup decoding writes is read
    // back: a line break (CR LF, CR or LF) gives the first line-break code, "<END>" (with the line
    // break that follows it) the first terminator, "<XX>" the byte XX. Markup wins a tie with a
    // code's text. A longer text gives way to a shorter one only where taking it would leave
    // characters that no code covers ("abc" is written "a" + "bc" when the table has "ab", "a" and
    // "bc" but no "c"); what stays uncovered is reported, as few characters as can be. Linear in
    // the text for a given table.
    [[nodiscard]] EncodeResult encode(std::u16string_view text) const;

private:
    [[nodiscard]] std::size_t markupAt(std::u16string_view rest, std::string& bytes) const;
    // Calls f(length, bytes) for every code text and markup at the start of rest, longest first,
    // markup before a code text of its length, until f returns false.
    template <typename F>
    void forEachMatch(std::u16string_view rest, F&& f) const;

    std::unordered_map<std::u16string_view, const std::string*> m_codeOfText;
    std::vector<std::size_t> m_lengths;   // the lengths of the texts, longest first
    const std::string* m_lineBreak = nullptr;
    const std::string* m_terminator = nullptr;
    std::vector<std::u16string> m_texts;  // owned copies the map's keys view
    std::vector<std::string> m_bytes;
};

} // namespace tabrix
