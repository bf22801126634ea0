#pragma once
// The orders in which games store letters: Latin (A–Z, a–z and 0–9, each at a base of its own)
// or the characters of a text in order, such as the kana in gojūon order.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tabrix {

class CharacterOrder {
public:
    // A run of letters stored at consecutive codes; its base is the code of its first letter.
    struct Alphabet {
        std::u16string name;                  // "A-Z", or the order's own name
        std::vector<std::u16string> letters;  // one character each (a surrogate pair counts once)
    };
    struct Place {
        int alphabet = -1;   // -1: not in the order
        int index = -1;
    };

    // "A-Z", "a-z" and "0-9".
    [[nodiscard]] static CharacterOrder latin();
    // The characters of `text` in order, white space left out, as one alphabet. False with *error
    // when a character stands twice or fewer than three remain.
    [[nodiscard]] static bool fromText(std::u16string_view text, std::u16string name, CharacterOrder& order,
                                       std::string* error = nullptr);

    [[nodiscard]] const std::vector<Alphabet>& alphabets() const { return m_alphabets; }
    [[nodiscard]] Place find(std::u16string_view letter) const;

private:
    void add(Alphabet alphabet);

    std::vector<Alphabet> m_alphabets;
    std::unordered_map<std::u16string, Place> m_places;
};

// An order file: its characters as fromText takes them, the file's code page found as for fill
// strings; the order is named after the file. False with *error.
[[nodiscard]] bool readOrderFile(const std::filesystem::path& file, CharacterOrder& order, std::string* error = nullptr);

// Where the orders that come with the program live: share/tabrix/orders beside the program's
// bin folder, both installed and in the build tree.
[[nodiscard]] std::filesystem::path shippedOrdersFolder(const std::filesystem::path& programDir);

// The orders shipped there (file stems such as "hiragana"), sorted.
[[nodiscard]] std::vector<std::string> shippedOrders(const std::filesystem::path& programDir);

} // namespace tabrix
