#pragma once
// Bytes to text through a table: at each position the longest code the bytes begin with.

#include "use/table_codes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

class TableDecoder {
public:
    explicit TableDecoder(const TableCodes& codes);

    // Appends the text of the bytes: a code's text; a line-break code as "\n"; a terminator as
    // "<END>\n"; a byte that starts no code as "<XX>". Among the codes the bytes begin with the
    // longest wins; at equal length a terminator, then a line break, then a table code.
    // Linear in the bytes: array look-ups for one- and two-byte codes, a hash probe for longer ones.
    void decode(std::string_view bytes, std::u16string& out) const;
    [[nodiscard]] std::u16string decode(std::string_view bytes) const;

private:
    struct Output {
        std::uint32_t start;
        std::uint32_t length;
        std::uint8_t rank;   // 0 table code, 1 line break, 2 terminator: the higher wins a tie
    };
    struct Slot {
        std::uint64_t key = 0;   // 0: free (a key always holds a length of at least 2)
        std::uint32_t output = 0;
    };

    void add(std::string_view bytes, std::u16string_view text, std::uint8_t rank);
    [[nodiscard]] static std::uint64_t keyOf(const unsigned char* bytes, std::size_t length);
    [[nodiscard]] const Slot* find(std::uint64_t key) const;
    void insertSlot(std::uint64_t key, std::uint32_t output);

    std::u16string m_texts;
    std::vector<Output> m_outputs;
    // One- and two-byte codes, the bulk of every table, by direct look-up; longer ones by hash.
    std::array<std::int32_t, 256> m_single;       // output of the one-byte code, or -1
    std::array<std::int16_t, 256> m_pairBlock;    // index into m_pairs for a byte that begins two-byte codes, or -1
    std::vector<std::array<std::int32_t, 256>> m_pairs;   // output by second byte, or -1
    std::array<std::uint8_t, 256> m_longer;       // bit n-3: a code of n bytes (3..4) begins with this byte
    std::vector<Slot> m_slots;                    // open addressing, a power of two in size
    std::uint64_t m_mask = 0;
};

} // namespace tabrix
