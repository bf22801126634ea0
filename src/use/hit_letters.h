#pragma once
// What a hit of the relative search says about the game's letters: the code of every letter of
// each alphabet whose base it gives, and the bytes around it read with those letters.

#include "use/relative_search.h"
#include "use/table_codes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tabrix {

struct ImpliedLetter {
    std::uint32_t value = 0;
    std::string code;      // the value's bytes as the data holds them
    std::u16string text;
    bool varyingFirst = false;   // 16-bit little-endian: the byte that changes from letter to letter comes first
};

// Every letter of each alphabet with a base in the hit, at base + its index: A–Z, a–z and 0–9
// for the Latin order, every character of a text order. Letters whose code would fall outside
// the width's range are left out. Alphabets in the order's order, letters in theirs.
[[nodiscard]] std::vector<ImpliedLetter> impliedLetters(const RelativeHit& hit, const CharacterOrder& order);

// "P=8F o=AE t=B3 ...": each letter of the word (not "?") with its code, once each.
struct WordCode {
    std::u16string letter;
    std::u16string code;   // hexadecimal, as a table writes it
};
[[nodiscard]] std::vector<WordCode> wordCodes(const RelativeHit& hit, const RelativeWord& word);

// The bytes around a hit read with the letters it implies, and where they are not letters, with
// the open table; a value neither knows shows as "·".
class HitPreview {
public:
    static constexpr std::size_t kUnitsAround = 8;   // values shown before and after the word
    static constexpr char16_t kUnknown = u'\u00B7';

    explicit HitPreview(const TableCodes& codes);
    [[nodiscard]] std::u16string preview(std::string_view data, const RelativeHit& hit,
                                         const std::vector<ImpliedLetter>& letters) const;

private:
    std::unordered_map<std::string, std::u16string> m_textOfCode;
    std::size_t m_longest = 0;
};

} // namespace tabrix
