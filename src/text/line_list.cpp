#include "text/line_list.h"
#include "text/big_buffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tabrix {

LineList::LineList(std::initializer_list<std::u16string_view> lines)
{
    *this = lines;
}

LineList& LineList::operator=(std::initializer_list<std::u16string_view> lines)
{
    LineList list;
    for (std::u16string_view line : lines)
        list.push_back(line);
    *this = std::move(list);
    return *this;
}

namespace {

// Lines are short, but a table has millions of them: the text is scanned four units at a time,
// each unit compared in its own 16-bit lane of one word.
constexpr std::uint64_t kLanes = 0x0001000100010001ULL;
constexpr std::uint64_t kLaneHighs = 0x8000800080008000ULL;
constexpr std::uint64_t kLaneLows = 0x7FFF7FFF7FFF7FFFULL;

std::uint64_t wordAt(const char16_t* units)
{
    std::uint64_t word;
    std::memcpy(&word, units, sizeof word);
    return word;
}

// The high bit of each lane of `word` that holds `unit`, no other bit.
std::uint64_t lanesHolding(std::uint64_t word, char16_t unit)
{
    const std::uint64_t x = word ^ (kLanes * unit);
    return ~(((x & kLaneLows) + kLaneLows) | x) & kLaneHighs;
}

bool holdsBreak(std::uint64_t word)
{
    return (lanesHolding(word, u'\n') | lanesHolding(word, u'\r')) != 0;
}

// Where the text ends (its first NUL, else its size), and how many line feeds stand before that.
std::size_t lineFeedsBeforeEnd(const char16_t* units, std::size_t size, std::size_t& end)
{
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        const std::uint64_t word = wordAt(units + i);
        if (lanesHolding(word, u'\0') != 0)
            break;
        count += (lanesHolding(word, u'\n') >> 15) * kLanes >> 48;   // the lanes' bits summed
    }
    for (; i < size && units[i] != u'\0'; ++i)
        count += units[i] == u'\n' ? 1 : 0;
    end = i;
    return count;
}

} // namespace

LineList LineList::fromText(std::u16string text)
{
    if (text.size() > kMaxUnits)
        throw std::length_error("text too long for a line list");
    LineList list;
    std::size_t end = 0;
    reserveBig(list.m_spans, lineFeedsBeforeEnd(text.data(), text.size(), end) + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < end;) {
        if (i + 4 <= end && !holdsBreak(wordAt(text.data() + i))) {
            i += 4;
            continue;
        }
        const char16_t ch = text[i];
        if (ch != u'\r' && ch != u'\n') {
            ++i;
            continue;
        }
        list.m_spans.push_back(span(start, i - start));
        if (ch == u'\r' && i + 1 < end && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
        i = start;
    }
    if (start < end)
        list.m_spans.push_back(span(start, end - start));
    if (end < text.size()) {
        std::size_t line = list.m_spans.size() - (start < end ? 1 : 0);
        bool holdsText = false;
        for (std::size_t i = end; i < text.size(); ++i) {
            const char16_t ch = text[i];
            if (ch == u'\r' || ch == u'\n') {
                if (holdsText)
                    list.m_cutOff.push_back(line);
                holdsText = false;
                ++line;
                if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
            } else if (ch != u'\0') {
                holdsText = true;
            }
        }
        if (holdsText)
            list.m_cutOff.push_back(line);
    }
    list.m_text = std::move(text);
    return list;
}

std::u16string_view LineList::at(std::size_t i) const
{
    if (i >= size())
        throw std::out_of_range("no such line");
    return (*this)[i];
}

std::u16string_view LineList::breakAfter(std::size_t i) const
{
    const std::size_t end = m_spans[i].start + m_spans[i].length;
    const std::size_t next = i + 1 < m_spans.size() ? m_spans[i + 1].start : m_text.size();
    std::size_t length = 0;
    if (end < next && m_text[end] == u'\r')
        length = end + 1 < next && m_text[end + 1] == u'\n' ? 2 : 1;
    else if (end < next && m_text[end] == u'\n')
        length = 1;
    return {m_text.data() + end, length};
}

void LineList::push_back(std::u16string_view line)
{
    // The line may be a view of this list's own text, which appending can move.
    const char16_t* base = m_text.data();
    if (!line.empty() && line.data() >= base && line.data() < base + m_text.size()) {
        const std::size_t offset = static_cast<std::size_t>(line.data() - base);
        m_text.append(m_text, offset, line.size());
    } else {
        m_text.append(line);
    }
    if (m_text.size() > kMaxUnits) {
        m_text.resize(m_text.size() - line.size());
        throw std::length_error("text too long for a line list");
    }
    m_spans.push_back(span(m_text.size() - line.size(), line.size()));
}

void LineList::reserve(std::size_t lines, std::size_t units)
{
    reserveBig(m_spans, lines);
    reserveBig(m_text, units);
}

void LineList::clear()
{
    m_text.clear();
    m_spans.clear();
    m_cutOff.clear();
}

std::u16string LineList::text() const
{
    std::size_t length = 0;
    for (const Span& bounds : m_spans)
        length += bounds.length + 2;
    std::u16string joined;
    reserveBig(joined, length);
    for (std::u16string_view line : *this)
        joined.append(line).append(u"\r\n");
    return joined;
}

std::vector<std::u16string> LineList::toVector() const
{
    return {begin(), end()};
}

bool operator==(const LineList& a, const LineList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const LineList& a, const std::vector<std::u16string>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](std::u16string_view x, const std::u16string& y) { return x == y; });
}

std::vector<std::u16string_view> splitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace tabrix
