#pragma once
// Bytes to text through a table: at each position the longest code the bytes begin with.

#include "use/table_codes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// How deep table switches may nest; a switch met deeper reads as its bytes and switches nothing.
inline constexpr std::size_t kMaxSwitchDepth = 16;

class TableDecoder {
public:
    explicit TableDecoder(const TableCodes& codes);
    // Decoding starts in the set's first table; switches reach the others by id.
    explicit TableDecoder(const TableSet& tables);

    // Appends the text of the bytes: a code's text; a line-break code as "\n"; a terminator as
    // "<END>\n"; a byte that starts no code as "<XX>" ("<$XX>" for tables of other dialects).
    // Other dialects' codes: an end token as its text (or "<END>") and "\n", a line-break code as
    // its text and "\n", a control code as its label and its parameter bytes as "<$XX>" each, a
    // table switch as its bytes as "<$XX>", the characters after it read with the other table by
    // the switch's count rule. Among the codes the bytes begin with the longest wins; at equal
    // length a special code, then a terminator, then a line break, then a table code.
    // Linear in the bytes: array look-ups for one- and two-byte codes, a hash probe for longer ones.
    void decode(std::string_view bytes, std::u16string& out) const;
    [[nodiscard]] std::u16string decode(std::string_view bytes) const;

private:
    enum class Action : std::uint8_t { Text, Control, Switch };
    // Kept small: the decoding loop reads one for every code.
    struct Output {
        std::uint32_t start;
        std::uint32_t length : 24;
        Action action : 8;
        std::uint32_t special = 0;   // Control, Switch: index into m_specials
    };
    struct Special {
        std::int32_t count = 0;    // Control: parameter bytes; Switch: the count rule
        std::int32_t target = -1;  // Switch: the index of the table switched to, or -1
    };
    struct Slot {
        std::uint64_t key = 0;   // 0: free (a key always holds a length of at least 2)
        std::uint32_t output = 0;
    };
    // The codes of one table.
    struct Lookup {
        // One- and two-byte codes, the bulk of every table, by direct look-up; longer ones by hash.
        std::array<std::int32_t, 256> single;       // output of the one-byte code, or -1
        std::array<std::int16_t, 256> pairBlock;    // index into pairs for a byte that begins two-byte codes, or -1
        std::vector<std::array<std::int32_t, 256>> pairs;   // output by second byte, or -1
        std::array<std::uint8_t, 256> longer;       // bit n-3: a code of n bytes (3..4) begins with this byte
        std::vector<Slot> hashed;                   // open addressing, a power of two in size
        std::uint64_t mask = 0;

        explicit Lookup(std::size_t longCodes);
        [[nodiscard]] bool defines(std::string_view bytes) const;
        void set(std::string_view bytes, std::uint32_t output);
        // The output of the longest code at data, or -1; its length in *length.
        [[nodiscard]] inline std::int32_t match(const unsigned char* data, std::size_t available,
                                                std::size_t& length) const;
        [[nodiscard]] const Slot* find(std::uint64_t key) const;
    };

    void addTable(const TableCodes& codes, const TableSet* set);
    void add(Lookup& lookup, std::string_view bytes, Action action, const Special& special, std::u16string_view text);
    void addShared(Lookup& lookup, std::string_view bytes, std::int32_t& output, std::u16string_view text);
    [[nodiscard]] static std::uint64_t keyOf(const unsigned char* bytes, std::size_t length);
    // Decodes with the table from i on up to the first code that is not plain text; returns where it stopped.
    std::size_t decodeText(const Lookup& lookup, const unsigned char* data, std::size_t size, std::size_t i,
                           std::u16string& out) const;
    static void appendEscape(unsigned char byte, bool dollar, std::u16string& out);

    std::u16string m_texts;
    std::vector<Output> m_outputs;
    std::vector<Special> m_specials;
    std::vector<Lookup> m_tables;    // the first is where decoding starts
    bool m_dollarEscapes = false;
    std::int32_t m_lineBreakOutput = -1;    // the Lexmora lists' outputs, shared by their codes
    std::int32_t m_terminatorOutput = -1;
};

} // namespace tabrix
