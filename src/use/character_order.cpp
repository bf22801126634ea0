#include "use/character_order.h"

#include "commands/cell_fill.h"
#include "text/utf.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace tabrix {

CharacterOrder CharacterOrder::latin()
{
    CharacterOrder order;
    const auto run = [&](std::u16string name, char16_t first, char16_t last) {
        Alphabet alphabet{std::move(name), {}};
        for (char16_t c = first; c <= last; ++c)
            alphabet.letters.emplace_back(1, c);
        order.add(std::move(alphabet));
    };
    run(u"A-Z", u'A', u'Z');
    run(u"a-z", u'a', u'z');
    run(u"0-9", u'0', u'9');
    return order;
}

bool CharacterOrder::fromText(std::u16string_view text, std::u16string name, CharacterOrder& order, std::string* error)
{
    Alphabet alphabet{std::move(name), {}};
    CharacterOrder made;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(text, i);
        const std::u16string_view letter = text.substr(i, length);
        i += length;
        UChar32 c = letter[0];
        if (length == 2)
            c = static_cast<UChar32>(0x10000 + ((letter[0] - 0xD800) << 10) + (letter[1] - 0xDC00));
        if (u_isUWhiteSpace(c))
            continue;
        if (std::find(alphabet.letters.begin(), alphabet.letters.end(), letter) != alphabet.letters.end()) {
            if (error != nullptr)
                *error = "the character '" + toUtf8(letter) + "' stands twice in the order";
            return false;
        }
        alphabet.letters.emplace_back(letter);
    }
    if (alphabet.letters.size() < 3) {
        if (error != nullptr)
            *error = "an order needs at least three characters";
        return false;
    }
    made.add(std::move(alphabet));
    order = std::move(made);
    return true;
}

void CharacterOrder::add(Alphabet alphabet)
{
    const int a = static_cast<int>(m_alphabets.size());
    for (std::size_t i = 0; i < alphabet.letters.size(); ++i)
        m_places.emplace(alphabet.letters[i], Place{a, static_cast<int>(i)});
    m_alphabets.push_back(std::move(alphabet));
}

CharacterOrder::Place CharacterOrder::find(std::u16string_view letter) const
{
    const auto it = m_places.find(std::u16string(letter));
    return it == m_places.end() ? Place{} : it->second;
}

bool readOrderFile(const std::filesystem::path& file, CharacterOrder& order, std::string* error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        if (error != nullptr)
            *error = "cannot read the order '" + file.string() + "': "
                   + (std::filesystem::exists(file, code) ? "it is not a file" : "no such file");
        return false;
    }
    std::u16string text;
    if (!LoadFillString(file, 0, text, error))
        return false;
    std::string reason;
    if (!CharacterOrder::fromText(text, fromUtf8(file.stem().string()), order, &reason)) {
        if (error != nullptr)
            *error = "the order '" + file.string() + "': " + reason;
        return false;
    }
    return true;
}

std::filesystem::path shippedOrdersFolder(const std::filesystem::path& programDir)
{
    return programDir.parent_path() / "share" / "tabrix" / "orders";
}

std::vector<std::string> shippedOrders(const std::filesystem::path& programDir)
{
    std::vector<std::string> names;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(shippedOrdersFolder(programDir), code)) {
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tabrix
