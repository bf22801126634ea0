#include "use/table_encoder.h"

#include "document/hex.h"
#include "text/utf.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace tabrix {

namespace {

// Length of the line break at the start of the text: 2 for CR LF, 1 for CR or LF, else 0.
std::size_t lineBreakAt(std::u16string_view rest)
{
    if (rest.starts_with(u"\r\n"))
        return 2;
    return !rest.empty() && (rest[0] == u'\r' || rest[0] == u'\n') ? 1 : 0;
}

} // namespace

TableEncoder::TableEncoder(const TableCodes& codes)
{
    m_texts.reserve(codes.codes.size());
    m_bytes.reserve(codes.codes.size() + 2);
    std::set<std::size_t, std::greater<>> lengths;
    for (const TableCode& code : codes.codes) {
        if (code.text.empty())
            continue;
        m_texts.push_back(code.text);
        m_bytes.push_back(code.bytes);
    }
    // Keys view the vectors' strings, which no longer move.
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        if (m_codeOfText.try_emplace(m_texts[i], &m_bytes[i]).second)
            lengths.insert(m_texts[i].size());
    }
    m_lengths.assign(lengths.begin(), lengths.end());
    if (!codes.lineBreaks.empty())
        m_lineBreak = &m_bytes.emplace_back(codes.lineBreaks.front().bytes);
    if (!codes.terminators.empty())
        m_terminator = &m_bytes.emplace_back(codes.terminators.front().bytes);
}

std::size_t TableEncoder::markupAt(std::u16string_view rest, std::string& bytes) const
{
    if (const std::size_t breakLength = lineBreakAt(rest); breakLength > 0 && m_lineBreak != nullptr) {
        bytes = *m_lineBreak;
        return breakLength;
    }
    if (rest.size() < 4 || rest[0] != u'<')
        return 0;
    if (m_terminator != nullptr && rest.starts_with(u"<END>")) {
        bytes = *m_terminator;
        return 5 + lineBreakAt(rest.substr(5));
    }
    const int high = hexDigitValue(rest[1]);
    const int low = hexDigitValue(rest[2]);
    if (high >= 0 && low >= 0 && rest[3] == u'>') {
        bytes.assign(1, static_cast<char>(high << 4 | low));
        return 4;
    }
    return 0;
}

template <typename F>
void TableEncoder::forEachMatch(std::u16string_view rest, F&& f) const
{
    std::string markup;
    const std::size_t markupLength = markupAt(rest, markup);
    bool markupDone = markupLength == 0;
    for (const std::size_t n : m_lengths) {
        if (!markupDone && markupLength >= n) {
            markupDone = true;
            if (!f(markupLength, markup))
                return;
        }
        if (n > rest.size())
            continue;
        if (const auto found = m_codeOfText.find(rest.substr(0, n)); found != m_codeOfText.end()) {
            if (!f(n, *found->second))
                return;
        }
    }
    if (!markupDone)
        f(markupLength, markup);
}

EncodeResult TableEncoder::encode(std::u16string_view text) const
{
    // How many characters at least stay uncovered from each position on (0 when the rest can be
    // written whole): longest text first may then give way to a shorter one only where the longer
    // would leave a character with no code that the shorter covers.
    const std::size_t size = text.size();
    // A line break counts as one character, CR LF included.
    auto pieceLength = [&](std::size_t i) -> std::size_t {
        if (const std::size_t breakLength = lineBreakAt(text.substr(i)))
            return breakLength;
        return characterLength(text, i);
    };
    std::vector<std::uint32_t> uncoveredFrom(size + 1, 0);
    for (std::size_t i = size; i-- > 0;) {
        std::uint32_t best = 1 + uncoveredFrom[i + pieceLength(i)];
        forEachMatch(text.substr(i), [&](std::size_t n, const std::string&) {
            best = std::min(best, uncoveredFrom[i + n]);
            return best > 0;
        });
        uncoveredFrom[i] = best;
    }

    EncodeResult result;
    result.bytes.reserve(size * 2);
    int line = 1;
    int column = 1;
    std::size_t i = 0;
    while (i < size) {
        std::size_t consumed = 0;
        forEachMatch(text.substr(i), [&](std::size_t n, const std::string& bytes) {
            if (uncoveredFrom[i + n] != uncoveredFrom[i])
                return true;
            result.bytes.append(bytes);
            consumed = n;
            return false;
        });
        if (consumed == 0) {
            consumed = pieceLength(i);
            const char32_t character = consumed == 2 && U16_IS_LEAD(text[i])
                ? static_cast<char32_t>(U16_GET_SUPPLEMENTARY(text[i], text[i + 1]))
                : text[i];
            result.uncovered.push_back({line, column, character});
        }
        // Keep the position for later uncovered characters: columns count characters.
        for (std::size_t k = i; k < i + consumed; ++k) {
            if (text[k] == u'\n' || (text[k] == u'\r' && (k + 1 >= size || text[k + 1] != u'\n'))) {
                ++line;
                column = 1;
            } else if (text[k] != u'\r' && !(U16_IS_TRAIL(text[k]) && k > 0 && U16_IS_LEAD(text[k - 1]))) {
                ++column;
            }
        }
        i += consumed;
    }
    if (!result.uncovered.empty())
        result.bytes.clear();
    return result;
}

} // namespace tabrix
