#pragma once
// Relative search: the places in a data file where consecutive values differ as the letters of a
// word differ in a character order, whatever code the game gave the first letter.

#include "use/character_order.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// A word ready for the search. Its letters of one alphabet (the key alphabet, the one with most
// letters in the word) fix the differences; `?` and the letters of other alphabets may stand for
// any value, and the bases of those alphabets are read from the hit.
struct RelativeWord {
    struct Letter {
        std::u16string text;
        int alphabet = -1;   // -1: the wildcard "?"
        int index = -1;
    };
    std::vector<Letter> letters;
    int keyAlphabet = -1;
};

// At least three letters of the key alphabet; every other character "?" or in the order. False
// with *error saying what is wrong with the word.
[[nodiscard]] bool parseRelativeWord(std::u16string_view word, const CharacterOrder& order, RelativeWord& parsed,
                                     std::string* error = nullptr);

// How values are stored: 8 or 16 bits, and for 16 bits the byte order.
struct ValueEncoding {
    int width = 8;
    bool littleEndian = false;
    bool operator==(const ValueEncoding&) const = default;
};

// A value's bytes as they stand in the data, which is how a table writes its code (0x0120 in 16-bit
// little-endian is "\x20\x01", the code 2001).
[[nodiscard]] std::string valueBytes(std::uint32_t value, ValueEncoding encoding);

struct RelativeSearchOptions {
    std::vector<ValueEncoding> encodings{ValueEncoding{}};
    // The bytes searched: a hit lies wholly within [from, to), clipped to the data.
    std::uint64_t from = 0;
    std::uint64_t to = std::numeric_limits<std::uint64_t>::max();
};

struct RelativeHit {
    std::uint64_t offset = 0;
    ValueEncoding encoding;
    std::vector<std::uint32_t> values;   // the value under each letter of the word, wildcards too
    // Per alphabet of the order: the code its first letter would have (value minus index; may lie
    // outside the width's range). Empty for an alphabet the word does not use, or whose letters
    // in the word disagree.
    std::vector<std::optional<std::int64_t>> bases;

    [[nodiscard]] std::size_t byteLength() const { return values.size() * static_cast<std::size_t>(encoding.width / 8); }
};

// Called with each hit; returns false to stop the search.
using RelativeHitSink = std::function<bool(const RelativeHit&)>;
// Called now and then with the bytes done of the bytes to do (both summed over the encodings);
// returns false to stop the search.
using SearchProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// One pass per encoding (and per alignment for 16 bits), skipping over the values as a
// Boyer–Moore–Horspool search skips over bytes: the difference under the word's last two key
// letters says how far the word can move before it could match. The passes come one after
// another (the encodings in their order, for 16 bits the even offsets before the odd ones), each
// pass's hits in offset order: sortHits puts them all in order. False when the sink or the
// progress stopped it.
bool relativeSearch(std::string_view data, const CharacterOrder& order, const RelativeWord& word,
                    const RelativeSearchOptions& options, const RelativeHitSink& sink,
                    const SearchProgress& progress = {});

// The hits of all encodings in offset order (then 8 before 16 bits, big- before little-endian).
void sortHits(std::vector<RelativeHit>& hits);

} // namespace tabrix
