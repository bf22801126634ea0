#include "use/relative_search.h"

#include "text/utf.h"

#include <algorithm>
#include <tuple>

namespace tabrix {

bool parseRelativeWord(std::u16string_view word, const CharacterOrder& order, RelativeWord& parsed, std::string* error)
{
    const auto fail = [&](std::string message) {
        if (error != nullptr)
            *error = std::move(message);
        return false;
    };
    RelativeWord result;
    std::vector<int> counts(order.alphabets().size(), 0);
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t length = characterLength(word, i);
        RelativeWord::Letter letter{std::u16string(word.substr(i, length))};
        i += length;
        if (letter.text != u"?") {
            const CharacterOrder::Place place = order.find(letter.text);
            if (place.alphabet < 0)
                return fail("'" + toUtf8(letter.text) + "' is not in the order; write ? for a letter that may be anything");
            letter.alphabet = place.alphabet;
            letter.index = place.index;
            ++counts[static_cast<std::size_t>(place.alphabet)];
        }
        result.letters.push_back(std::move(letter));
    }
    // The alphabet with most letters fixes the differences; of equal counts the first in the word.
    for (const RelativeWord::Letter& letter : result.letters) {
        if (letter.alphabet >= 0
            && (result.keyAlphabet < 0
                || counts[static_cast<std::size_t>(letter.alphabet)] > counts[static_cast<std::size_t>(result.keyAlphabet)]))
            result.keyAlphabet = letter.alphabet;
    }
    if (result.keyAlphabet < 0 || counts[static_cast<std::size_t>(result.keyAlphabet)] < 3)
        return fail("Type a word with at least three letters of one kind, such as three capitals or three small "
                    "letters; ? stands for any letter and does not count.");
    parsed = std::move(result);
    return true;
}

std::string valueBytes(std::uint32_t value, ValueEncoding encoding)
{
    if (encoding.width == 8)
        return std::string(1, static_cast<char>(value));
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    return encoding.littleEndian ? std::string{low, high} : std::string{high, low};
}

namespace {

struct Byte {
    static constexpr std::size_t kUnit = 1;
    static std::int32_t at(const unsigned char* p) { return p[0]; }
};
struct BigEndian16 {
    static constexpr std::size_t kUnit = 2;
    static std::int32_t at(const unsigned char* p) { return p[0] << 8 | p[1]; }
};
struct LittleEndian16 {
    static constexpr std::size_t kUnit = 2;
    static std::int32_t at(const unsigned char* p) { return p[1] << 8 | p[0]; }
};

// What the scan needs of the word: the key letters' positions and indices, and the skip table.
class Pattern {
public:
    Pattern(const RelativeWord& word, std::size_t alphabetSize)
    {
        m_length = word.letters.size();
        std::vector<int> indexAt(m_length, -1);
        for (std::size_t j = 0; j < m_length; ++j) {
            const RelativeWord::Letter& letter = word.letters[j];
            if (letter.alphabet == word.keyAlphabet) {
                m_positions.push_back(j);
                m_indices.push_back(letter.index);
                indexAt[j] = letter.index;
            }
        }
        const std::size_t m = m_positions.size();
        m_a = m_positions[m - 2];
        m_b = m_positions[m - 1];
        m_expected = m_indices[m - 1] - m_indices[m - 2];
        // After a move by s letters the pair (a, b) lands on (a - s, b - s). Where both are key
        // letters the difference there is known, and only a value equal to it lets the word match;
        // where either is not (or a - s falls before the word), any value may.
        const std::size_t gap = m_b - m_a;
        // Every difference of two bytes has a slot, so that an 8-bit scan never leaves the table:
        // a branch taken for one difference in ten would be mispredicted as often.
        m_span = std::max<std::int32_t>(static_cast<std::int32_t>(alphabetSize) - 1, 255);
        m_shifts.assign(static_cast<std::size_t>(2 * m_span + 1), 0);
        m_otherShift = 0;
        for (std::size_t s = 1; s <= m_a + 1; ++s) {
            const bool before = s > m_a;
            const bool known = !before && indexAt[m_a - s] >= 0 && indexAt[m_a - s + gap] >= 0;
            if (!known) {
                m_otherShift = s;
                break;
            }
            const std::int32_t difference = indexAt[m_a - s + gap] - indexAt[m_a - s];
            std::size_t& shift = m_shifts[static_cast<std::size_t>(difference + m_span)];
            if (shift == 0)
                shift = s;
        }
        for (std::size_t& shift : m_shifts) {
            if (shift == 0 || shift > m_otherShift)
                shift = m_otherShift;
        }
        m_slots = static_cast<std::uint32_t>(m_shifts.size());
    }

    [[nodiscard]] std::size_t length() const { return m_length; }
    [[nodiscard]] std::size_t shift(std::int32_t difference) const
    {
        const auto slot = static_cast<std::uint32_t>(difference + m_span);
        return slot < m_slots ? m_shifts[slot] : m_otherShift;
    }

    // Scans the values at start, start + unit, ... (each the first of a word that ends by `end`)
    // and calls hit(offset, base) for each match in offset order. Returns false when hit stopped it.
    //
    // Each step waits for the values it reads to tell the next step's length, so one walk through
    // the bytes is bound by that chain of loads rather than by the processor's width. The range
    // is cut into kLanes parts walked in step with each other, whose chains overlap in time.
    template <typename Value, typename Hit>
    bool scan(const unsigned char* data, std::uint64_t start, std::uint64_t end, Hit&& hit) const
    {
        constexpr std::size_t unit = Value::kUnit;
        constexpr std::size_t kLanes = 4;
        const std::uint64_t wordBytes = m_length * unit;
        if (end < start || end - start < wordBytes)
            return true;
        const std::uint64_t offsets = (end - wordBytes - start) / unit + 1;   // where a word may start
        const std::uint64_t perLane = (offsets + kLanes - 1) / kLanes;
        std::uint64_t at[kLanes];
        std::uint64_t stop[kLanes];
        for (std::size_t k = 0; k < kLanes; ++k) {
            at[k] = start + std::min(offsets, k * perLane) * unit;
            stop[k] = start + std::min(offsets, (k + 1) * perLane) * unit;
        }
        const std::size_t aOffset = m_a * unit;
        const std::size_t bOffset = m_b * unit;
        const auto difference = [data, aOffset, bOffset](std::uint64_t o) {
            return Value::at(data + o + bOffset) - Value::at(data + o + aOffset);
        };
        std::vector<std::uint64_t> found[kLanes];   // matches are rare: kept until the lanes are done
        const auto check = [&](std::size_t k, std::uint64_t o, std::int32_t d) {
            if (d == m_expected && matches<Value>(data + o))
                found[k].push_back(o);
        };
        std::uint64_t o0 = at[0], o1 = at[1], o2 = at[2], o3 = at[3];
        const std::uint64_t e0 = stop[0], e1 = stop[1], e2 = stop[2], e3 = stop[3];
        while (o0 < e0 && o1 < e1 && o2 < e2 && o3 < e3) {
            const std::int32_t d0 = difference(o0);
            const std::int32_t d1 = difference(o1);
            const std::int32_t d2 = difference(o2);
            const std::int32_t d3 = difference(o3);
            if ((d0 == m_expected) | (d1 == m_expected) | (d2 == m_expected) | (d3 == m_expected)) [[unlikely]] {
                check(0, o0, d0);
                check(1, o1, d1);
                check(2, o2, d2);
                check(3, o3, d3);
            }
            o0 += shift(d0) * unit;
            o1 += shift(d1) * unit;
            o2 += shift(d2) * unit;
            o3 += shift(d3) * unit;
        }
        at[0] = o0;
        at[1] = o1;
        at[2] = o2;
        at[3] = o3;
        for (std::size_t k = 0; k < kLanes; ++k) {
            for (std::uint64_t o = at[k]; o < stop[k];) {
                const std::int32_t d = difference(o);
                check(k, o, d);
                o += shift(d) * unit;
            }
        }
        // The lanes follow each other in the range, so their matches come out in offset order.
        for (const std::vector<std::uint64_t>& lane : found) {
            for (const std::uint64_t o : lane) {
                const std::int64_t base = Value::at(data + o + m_positions[0] * unit) - m_indices[0];
                if (!hit(o, base))
                    return false;
            }
        }
        return true;
    }

private:
    template <typename Value>
    [[nodiscard]] bool matches(const unsigned char* p) const
    {
        const std::int32_t base = Value::at(p + m_positions[0] * Value::kUnit) - m_indices[0];
        for (std::size_t k = 1; k < m_positions.size(); ++k) {
            if (Value::at(p + m_positions[k] * Value::kUnit) - base != m_indices[k])
                return false;
        }
        return true;
    }

    std::size_t m_length = 0;
    std::vector<std::size_t> m_positions;   // of the key letters in the word
    std::vector<std::int32_t> m_indices;    // their indices in the key alphabet
    std::size_t m_a = 0;                    // the last two key letters
    std::size_t m_b = 0;
    std::int32_t m_expected = 0;            // the difference of their values in a match
    std::int32_t m_span = 0;
    std::vector<std::size_t> m_shifts;      // by difference + span
    std::uint32_t m_slots = 0;              // their number
    std::size_t m_otherShift = 1;           // for a difference no key pair has
};

std::uint32_t valueAt(const unsigned char* p, ValueEncoding encoding)
{
    if (encoding.width == 8)
        return static_cast<std::uint32_t>(Byte::at(p));
    return static_cast<std::uint32_t>(encoding.littleEndian ? LittleEndian16::at(p) : BigEndian16::at(p));
}

RelativeHit makeHit(const unsigned char* data, std::uint64_t offset, ValueEncoding encoding,
                    const RelativeWord& word, const CharacterOrder& order, std::int64_t keyBase)
{
    RelativeHit hit;
    hit.offset = offset;
    hit.encoding = encoding;
    const std::size_t unit = static_cast<std::size_t>(encoding.width / 8);
    hit.values.reserve(word.letters.size());
    for (std::size_t j = 0; j < word.letters.size(); ++j)
        hit.values.push_back(valueAt(data + offset + j * unit, encoding));
    hit.bases.assign(order.alphabets().size(), std::nullopt);
    std::vector<bool> disagree(order.alphabets().size(), false);
    for (std::size_t j = 0; j < word.letters.size(); ++j) {
        const RelativeWord::Letter& letter = word.letters[j];
        if (letter.alphabet < 0)
            continue;
        const auto a = static_cast<std::size_t>(letter.alphabet);
        const std::int64_t base = static_cast<std::int64_t>(hit.values[j]) - letter.index;
        if (!hit.bases[a])
            hit.bases[a] = base;
        else if (*hit.bases[a] != base)
            disagree[a] = true;
    }
    for (std::size_t a = 0; a < disagree.size(); ++a) {
        if (disagree[a])
            hit.bases[a].reset();
    }
    hit.bases[static_cast<std::size_t>(word.keyAlphabet)] = keyBase;
    return hit;
}

} // namespace

bool relativeSearch(std::string_view data, const CharacterOrder& order, const RelativeWord& word,
                    const RelativeSearchOptions& options, const RelativeHitSink& sink, const SearchProgress& progress)
{
    if (word.keyAlphabet < 0)
        return true;
    const Pattern pattern(word, order.alphabets()[static_cast<std::size_t>(word.keyAlphabet)].letters.size());
    const std::uint64_t from = std::min<std::uint64_t>(options.from, data.size());
    const std::uint64_t to = std::max(from, std::min<std::uint64_t>(options.to, data.size()));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());

    // Each pass goes through the area in slices, so that progress is told and a stop is heard
    // within a few milliseconds; a word may run on past its slice's end.
    constexpr std::uint64_t kSlice = std::uint64_t{4} << 20;
    std::uint64_t passes = 0;
    for (const ValueEncoding& encoding : options.encodings)
        passes += encoding.width == 8 ? 1 : 2;
    const std::uint64_t total = passes * (to - from);
    std::uint64_t done = 0;

    for (const ValueEncoding& encoding : options.encodings) {
        const std::size_t unit = static_cast<std::size_t>(encoding.width / 8);
        for (std::size_t alignment = 0; alignment < unit; ++alignment) {
            std::uint64_t start = from + alignment;
            while (start < to) {
                std::uint64_t sliceEnd = std::min(to, start + kSlice);
                // The next slice starts on this pass's alignment.
                sliceEnd = start + (sliceEnd - start + unit - 1) / unit * unit;
                const std::uint64_t lastStart = sliceEnd - unit;   // the last offset this slice starts a word at
                std::uint64_t next = sliceEnd;
                bool stopped = false;
                const auto onHit = [&](std::uint64_t offset, std::int64_t base) {
                    if (offset > lastStart)
                        return true;
                    if (!sink(makeHit(bytes, offset, encoding, word, order, base))) {
                        stopped = true;
                        return false;
                    }
                    return true;
                };
                // Words may start up to the slice's end and run into the next slice's bytes.
                const std::uint64_t wordBytes = pattern.length() * unit;
                const std::uint64_t scanEnd = std::min(to, lastStart + wordBytes);
                if (encoding.width == 8)
                    pattern.scan<Byte>(bytes, start, scanEnd, onHit);
                else if (encoding.littleEndian)
                    pattern.scan<LittleEndian16>(bytes, start, scanEnd, onHit);
                else
                    pattern.scan<BigEndian16>(bytes, start, scanEnd, onHit);
                if (stopped)
                    return false;
                done += std::min(sliceEnd, to) - start;
                if (progress && !progress(done, total))
                    return false;
                start = next;
            }
        }
    }
    return true;
}

void sortHits(std::vector<RelativeHit>& hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const RelativeHit& a, const RelativeHit& b) {
        return std::tuple(a.offset, a.encoding.width, a.encoding.littleEndian)
             < std::tuple(b.offset, b.encoding.width, b.encoding.littleEndian);
    });
}

} // namespace tabrix
