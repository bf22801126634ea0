#include "use/hit_letters.h"

#include <algorithm>

namespace tabrix {

std::vector<ImpliedLetter> impliedLetters(const RelativeHit& hit, const CharacterOrder& order)
{
    std::vector<ImpliedLetter> letters;
    const std::int64_t limit = std::int64_t{1} << hit.encoding.width;
    for (std::size_t a = 0; a < hit.bases.size() && a < order.alphabets().size(); ++a) {
        if (!hit.bases[a])
            continue;
        const std::vector<std::u16string>& alphabet = order.alphabets()[a].letters;
        for (std::size_t i = 0; i < alphabet.size(); ++i) {
            const std::int64_t value = *hit.bases[a] + static_cast<std::int64_t>(i);
            if (value < 0 || value >= limit)
                continue;
            const auto v = static_cast<std::uint32_t>(value);
            letters.push_back({v, valueBytes(v, hit.encoding), alphabet[i], hit.encoding.width == 16 && hit.encoding.littleEndian});
        }
    }
    return letters;
}

std::vector<WordCode> wordCodes(const RelativeHit& hit, const RelativeWord& word)
{
    std::vector<WordCode> codes;
    for (std::size_t j = 0; j < word.letters.size() && j < hit.values.size(); ++j) {
        const RelativeWord::Letter& letter = word.letters[j];
        if (letter.alphabet < 0)
            continue;
        const bool seen = std::any_of(codes.begin(), codes.end(), [&](const WordCode& c) { return c.letter == letter.text; });
        if (!seen)
            codes.push_back({letter.text, codeHex(valueBytes(hit.values[j], hit.encoding))});
    }
    return codes;
}

HitPreview::HitPreview(const TableCodes& codes)
{
    for (const TableCode& code : codes.codes) {
        if (code.text.empty())
            continue;
        m_textOfCode.emplace(code.bytes, code.text);
        m_longest = std::max(m_longest, code.bytes.size());
    }
}

std::u16string HitPreview::preview(std::string_view data, const RelativeHit& hit,
                                   const std::vector<ImpliedLetter>& letters) const
{
    const std::size_t unit = static_cast<std::size_t>(hit.encoding.width / 8);
    std::unordered_map<std::uint32_t, const std::u16string*> letterOfValue;
    for (const ImpliedLetter& letter : letters)
        letterOfValue.emplace(letter.value, &letter.text);

    // Whole values before the word, on the word's alignment.
    const std::size_t before = std::min<std::uint64_t>(hit.offset / unit, kUnitsAround) * unit;
    std::size_t at = static_cast<std::size_t>(hit.offset) - before;
    const std::size_t end = std::min<std::size_t>(data.size(), hit.offset + hit.byteLength() + kUnitsAround * unit);
    std::u16string text;
    while (at + unit <= end) {
        const std::string_view bytes = data.substr(at, unit);
        std::uint32_t value = static_cast<unsigned char>(bytes[0]);
        if (unit == 2) {
            const std::uint32_t second = static_cast<unsigned char>(bytes[1]);
            value = hit.encoding.littleEndian ? (second << 8 | value) : (value << 8 | second);
        }
        if (const auto letter = letterOfValue.find(value); letter != letterOfValue.end()) {
            text += *letter->second;
            at += unit;
            continue;
        }
        // The table's longest code that stands here, in whole values.
        std::size_t taken = 0;
        for (std::size_t length = std::min(m_longest, end - at) / unit * unit; length >= unit; length -= unit) {
            if (const auto code = m_textOfCode.find(std::string(data.substr(at, length))); code != m_textOfCode.end()) {
                text += code->second;
                taken = length;
                break;
            }
        }
        if (taken == 0) {
            text += kUnknown;
            taken = unit;
        }
        at += taken;
    }
    return text;
}

} // namespace tabrix
