#include "use/encoded_search.h"

#include "document/hex.h"
#include "text/utf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tabrix {

namespace {

// "<XX>" or "<$XX>" at the start of rest: its length, the byte in *byte; else 0.
std::size_t escapeAt(std::u16string_view rest, int& byte)
{
    const std::size_t dollar = rest.size() > 1 && rest[1] == u'$' ? 1 : 0;
    if (rest.size() < 4 + dollar || rest[0] != u'<' || rest[3 + dollar] != u'>')
        return 0;
    const int high = hexDigitValue(rest[1 + dollar]);
    const int low = hexDigitValue(rest[2 + dollar]);
    if (high < 0 || low < 0)
        return 0;
    byte = high << 4 | low;
    return 4 + dollar;
}

std::u16string dollarEscapes(std::string_view bytes)
{
    std::u16string text;
    for (const char b : bytes)
        text += u"<$" + hexByte(static_cast<unsigned char>(b)) + u">";
    return text;
}

std::size_t lineBreakLength(std::u16string_view rest)
{
    if (rest.starts_with(u"\r\n"))
        return 2;
    return !rest.empty() && (rest[0] == u'\n' || rest[0] == u'\r') ? 1 : 0;
}

} // namespace

bool EncodedTextSearch::prepare(const TableCodes& codes, std::u16string_view text, std::string* error)
{
    m_ways.assign(text.size(), {});
    std::fill(std::begin(m_first), std::end(m_first), false);
    if (text.empty()) {
        if (error != nullptr)
            *error = "there is no text to find";
        return false;
    }
    const auto add = [&](std::size_t t, std::string_view bytes, std::size_t length, std::size_t anyBytes = 0) {
        std::vector<Way>& ways = m_ways[t];
        const bool known = std::any_of(ways.begin(), ways.end(), [&](const Way& w) {
            return w.bytes == bytes && w.textLength == length && w.anyBytes == anyBytes;
        });
        if (!known)
            ways.push_back({std::string(bytes), length, anyBytes});
    };
    // Other dialects' codes by the text decoding shows for them; a control code's label alone
    // stands for any parameters, or its escapes for those bytes.
    struct Shown {
        std::u16string text;
        const SpecialTableCode* code;
    };
    std::vector<Shown> shown;
    for (const SpecialTableCode& code : codes.specials) {
        if (code.kind == SpecialKind::End)
            shown.push_back({code.text.empty() ? u"<END>" : code.text, &code});
        else if (code.kind == SpecialKind::LineBreak && !code.text.empty())
            shown.push_back({code.text, &code});
        else if (code.kind == SpecialKind::Control && !code.bytes.empty())
            shown.push_back({code.text.empty() ? dollarEscapes(code.bytes) : code.text, &code});
    }
    for (std::size_t t = 0; t < text.size(); ++t) {
        const std::u16string_view rest = text.substr(t);
        for (const TableCode& code : codes.codes) {
            if (!code.text.empty() && rest.starts_with(code.text))
                add(t, code.bytes, code.text.size());
        }
        if (const std::size_t length = lineBreakLength(rest); length > 0) {
            for (const ControlCode& code : codes.lineBreaks)
                add(t, code.bytes, length);
        }
        if (rest.starts_with(u"<END>")) {
            const std::size_t length = 5 + lineBreakLength(rest.substr(5));
            for (const ControlCode& code : codes.terminators) {
                add(t, code.bytes, 5);
                add(t, code.bytes, length);
            }
        }
        int byte = 0;
        if (const std::size_t length = escapeAt(rest, byte); length > 0)
            add(t, std::string(1, static_cast<char>(byte)), length);
        for (const Shown& special : shown) {
            if (!rest.starts_with(special.text))
                continue;
            const SpecialTableCode& code = *special.code;
            const std::size_t length = special.text.size();
            if (code.kind == SpecialKind::Control) {
                std::string bytes = code.bytes;
                std::size_t end = length;
                const auto parameters = static_cast<std::size_t>(std::max(code.parameters, 0));
                add(t, bytes, end, parameters);
                for (std::size_t p = 0, escape = 0; p < parameters && (escape = escapeAt(rest.substr(end), byte)) > 0; ++p) {
                    bytes.push_back(static_cast<char>(byte));
                    end += escape;
                    add(t, bytes, end, parameters - p - 1);
                }
                continue;
            }
            add(t, code.bytes, length);
            if (const std::size_t breakLength = lineBreakLength(rest.substr(length)); breakLength > 0)
                add(t, code.bytes, length + breakLength);
        }
        if (const std::size_t length = lineBreakLength(rest); length > 0) {
            for (const SpecialTableCode& code : codes.specials) {
                if (code.kind == SpecialKind::LineBreak && code.text.empty() && !code.bytes.empty())
                    add(t, code.bytes, length);
            }
        }
    }

    // Which positions a run of ways reaches from the start; the first one none reaches past tells
    // the character that has no code.
    std::vector<bool> reached(text.size() + 1, false);
    reached[0] = true;
    std::size_t furthest = 0;
    for (std::size_t t = 0; t < text.size(); ++t) {
        if (!reached[t])
            continue;
        furthest = t;
        for (const Way& way : m_ways[t])
            reached[t + way.textLength] = true;
    }
    if (!reached[text.size()]) {
        const std::u16string_view character = text.substr(furthest, characterLength(text, furthest));
        char32_t c = character[0];
        if (character.size() == 2)
            c = 0x10000 + ((character[0] - 0xD800u) << 10) + (character[1] - 0xDC00u);
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        if (error != nullptr)
            *error = std::string(name) + (c >= 0x20 ? " \"" + toUtf8(character) + "\"" : std::string())
                   + " has no code in the table";
        m_ways.clear();
        return false;
    }
    // The bytes an encoding may begin with; an end token with no bytes passes on to what follows it.
    std::vector<bool> seen(text.size() + 1, false);
    std::vector<std::size_t> pending{0};
    bool noBytes = false;
    while (!pending.empty()) {
        const std::size_t t = pending.back();
        pending.pop_back();
        if (t == text.size()) {
            noBytes = true;
            continue;
        }
        for (const Way& way : m_ways[t]) {
            if (!way.bytes.empty()) {
                m_first[static_cast<unsigned char>(way.bytes[0])] = true;
            } else if (way.anyBytes > 0) {
                std::fill(std::begin(m_first), std::end(m_first), true);
            } else if (!seen[t + way.textLength]) {
                seen[t + way.textLength] = true;
                pending.push_back(t + way.textLength);
            }
        }
    }
    if (noBytes) {
        if (error != nullptr)
            *error = "the text can be written as no bytes at all";
        m_ways.clear();
        return false;
    }
    return true;
}

std::size_t EncodedTextSearch::matchAt(std::string_view data, std::size_t t, std::size_t p, std::size_t end) const
{
    if (t == m_ways.size())
        return p;
    for (const Way& way : m_ways[t]) {
        if (end - p < way.bytes.size() + way.anyBytes
            || std::memcmp(data.data() + p, way.bytes.data(), way.bytes.size()) != 0)
            continue;
        const std::size_t next = p + way.bytes.size() + way.anyBytes;
        if (const std::size_t matched = matchAt(data, t + way.textLength, next, end); matched != 0)
            return matched;
    }
    return 0;
}

bool EncodedTextSearch::run(std::string_view data, std::uint64_t from, std::uint64_t to,
                            const std::function<bool(const EncodedHit&)>& sink, const SearchProgress& progress) const
{
    if (m_ways.empty())
        return true;
    const std::size_t begin = std::min<std::uint64_t>(from, data.size());
    const std::size_t end = std::max<std::size_t>(begin, std::min<std::uint64_t>(to, data.size()));
    constexpr std::size_t kSlice = std::size_t{4} << 20;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // One byte begins every encoding (the common case): memchr finds the candidates.
    int only = -1;
    for (int b = 0; b < 256; ++b) {
        if (m_first[b])
            only = only == -1 ? b : -2;
    }
    for (std::size_t slice = begin; slice < end; slice += kSlice) {
        const std::size_t sliceEnd = std::min(end, slice + kSlice);
        for (std::size_t p = slice; p < sliceEnd; ++p) {
            if (only >= 0) {
                const void* found = std::memchr(bytes + p, only, sliceEnd - p);
                if (found == nullptr)
                    break;
                p = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
            } else if (!m_first[bytes[p]]) {
                continue;
            }
            if (const std::size_t matched = matchAt(data, 0, p, end); matched != 0) {
                if (!sink({p, std::string(data.substr(p, matched - p))}))
                    return false;
            }
        }
        if (progress && !progress(sliceEnd - begin, end - begin))
            return false;
    }
    return true;
}

} // namespace tabrix
