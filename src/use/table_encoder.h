#pragma once
// Text to bytes through a table: at each position the longest text a code stands for.

#include "use/table_codes.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// How the encoder chooses among the texts at a position.
enum class EncodeMode : std::uint8_t {
    LongestPrefix,   // the longest text first, as inserters write
    FewestBytes,     // the fewest bytes in all that decode back to the text
};

// What one step of encoding wrote: the text it took and the bytes it wrote for it. `plain` marks a
// code of the first table taken for its text, outside any switch: the steps a new entry of the
// table could take over.
struct EncodedPiece {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t bytes = 0;
    bool plain = false;
};

class TableEncoder {
public:
    explicit TableEncoder(const TableCodes& codes);
    // Encoding starts in the set's first table; switches reach the others by id.
    explicit TableEncoder(const TableSet& tables);
    // The look-up views strings this object owns.
    TableEncoder(const TableEncoder&) = delete;
    TableEncoder& operator=(const TableEncoder&) = delete;

    // At each position the longest code text the text begins with gives that code's bytes; of
    // codes with the same text the first of TableCodes::codes. The markup decoding writes is read
    // back: a line break (CR LF, CR or LF) gives the first line-break code, "<END>" (with the line
    // break that follows it) the first terminator, "<XX>" and "<$XX>" the byte XX; an end token's
    // text (or "<END>") with its line break gives its bytes, a line-break code's text and line
    // break its bytes, a control code's label its bytes followed by its parameters' escapes. After
    // escapes that spell a table switch, the text goes on in the table switched to, by the
    // switch's count rule, as decoding reads it. Markup wins a tie with a code's text. A longer
    // text gives way to a shorter one only where taking it would leave characters that no code
    // covers ("abc" is written "a" + "bc" when the table has "ab", "a" and "bc" but no "c"); what
    // stays uncovered is reported, as few characters as can be. Linear in the text for a given
    // table.
    [[nodiscard]] EncodeResult encode(std::u16string_view text) const;
    // With FewestBytes the text is written in the fewest bytes the table allows (dynamic
    // programming over every text and markup at each position, as few uncovered characters as
    // can be first), refusing a code that decoding would read as part of a longer code with the
    // bytes written after it. `pieces`, when given, receives each step.
    [[nodiscard]] EncodeResult encode(std::u16string_view text, EncodeMode mode,
                                      std::vector<EncodedPiece>* pieces = nullptr) const;

private:
    enum class PieceKind : std::uint8_t { Code, End, LineBreak, Control };
    struct Piece {
        PieceKind kind = PieceKind::Code;
        std::string bytes;
        int parameters = 0;   // Control
    };
    // A code that decoding writes as escapes of its bytes: a table switch, a control code with no
    // label (its parameters' escapes follow).
    struct Switch {
        std::string bytes;
        int rule = kSwitchUntilNoMatch;
        int target = -1;      // the index of the table switched to, or -1 (also for a control code)
        int parameters = 0;   // a control code's parameter bytes
    };
    struct Table {
        // Special codes' texts first, so that they win a tie with a code's text.
        std::unordered_map<std::u16string_view, const Piece*> pieceOfText;
        std::vector<std::size_t> lengths;     // the lengths of the texts, longest first
        const std::string* lineBreak = nullptr;
        std::vector<Switch> switches;         // and control codes without a label
        // The codes decoding knows that begin a longer one, and every code: a code that begins
        // another may be taken only where the bytes after it do not complete the longer one.
        std::unordered_set<std::string> codes;
        std::unordered_set<std::string> beginners;
    };
    enum class MatchKind : std::uint8_t { Piece, Escape, Switch };
    struct Match {
        std::size_t length = 0;
        MatchKind kind = MatchKind::Piece;
        const std::string* bytes = nullptr;   // the code's bytes
        std::string extra;                    // a control code's parameters, an escape's byte
        const Switch* switchCode = nullptr;
        bool plain = false;                   // a table code taken for its text
    };
    // Fewest bytes from each position on, with the first bytes of that encoding (for the check that
    // a code is not read as the start of a longer one).
    struct Plan {
        std::vector<std::uint32_t> uncovered;
        std::vector<std::uint32_t> bytes;
        std::vector<std::uint32_t> head;     // up to 4 first bytes of the rest's encoding, first in the low byte
        std::vector<std::uint8_t> headSize;
    };

    void addTable(const TableCodes& codes, const TableSet* set);
    // Calls f(match) for every code text and markup at the start of rest, longest first, markup
    // before a code text of its length, until f returns false.
    template <typename F>
    void forEachMatch(const Table& table, std::u16string_view rest, F&& f) const;
    [[nodiscard]] std::vector<std::uint32_t> uncoveredFrom(const Table& table, std::u16string_view text) const;
    [[nodiscard]] Plan planFewestBytes(const Table& table, std::u16string_view text) const;
    // The best step at i by the plan of what follows; false when leaving the character uncovered is.
    bool fewestAt(const Table& table, const Plan& plan, std::u16string_view text, std::size_t i, Match& chosen,
                  std::uint32_t& uncovered, std::uint32_t& bytes) const;
    // Whether decoding reads the match's code as the longer code its bytes and `after` begin.
    [[nodiscard]] static bool readAsLonger(const Table& table, const Match& match, std::uint32_t after,
                                           std::uint8_t afterSize);

    std::vector<Table> m_tables;          // the first is where encoding starts
    std::deque<std::u16string> m_texts;   // owned copies the maps' keys view
    std::deque<Piece> m_pieces;
};

} // namespace tabrix
