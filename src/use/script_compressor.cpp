#include "use/script_compressor.h"

#include "document/hex.h"
#include "document/table_document.h"
#include "text/utf.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <queue>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tabrix {

bool parseCodeRanges(std::string_view text, std::vector<CodeRange>& ranges, std::string& error)
{
    ranges.clear();
    const auto parseCode = [](std::string_view hex, std::uint32_t& value) {
        if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 2 * kMaxCodeBytes)
            return false;
        value = 0;
        for (const char c : hex) {
            const int digit = hexDigitValue(static_cast<char16_t>(static_cast<unsigned char>(c)));
            if (digit < 0)
                return false;
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        return true;
    };
    // More free codes than a table of two-byte codes has would only take time.
    constexpr std::uint64_t kMaxRangeCodes = 65536;
    std::uint64_t total = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        const std::size_t dash = piece.find('-');
        const std::string_view first = piece.substr(0, dash);
        const std::string_view last = dash == std::string_view::npos ? first : piece.substr(dash + 1);
        CodeRange range;
        if (!parseCode(first, range.first) || !parseCode(last, range.last) || first.size() != last.size()) {
            error = "'" + std::string(piece) + "' is no range of codes (80-FF, E000-E0FF: both ends with as many digits)";
            return false;
        }
        if (range.first > range.last)
            std::swap(range.first, range.last);
        range.bytes = first.size() / 2;
        ranges.push_back(range);
        total += std::uint64_t{range.last} - range.first + 1;
        if (total > kMaxRangeCodes) {
            error = "the ranges hold more than 65536 codes";
            return false;
        }
        start = end + 1;
    }
    return true;
}

namespace {

std::string codeBytes(std::uint32_t value, std::size_t bytes)
{
    std::string code(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        code[bytes - 1 - i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return code;
}

} // namespace

FreeCodes findFreeCodes(const TableCodes& table, const std::vector<CodeRange>& ranges, std::string_view data,
                        bool checkData)
{
    std::unordered_set<std::string> defined;
    const auto add = [&](const std::string& bytes) {
        if (!bytes.empty())
            defined.insert(bytes);
    };
    for (const TableCode& code : table.codes)
        add(code.bytes);
    for (const ControlCode& code : table.lineBreaks)
        add(code.bytes);
    for (const ControlCode& code : table.terminators)
        add(code.bytes);
    for (const SpecialTableCode& code : table.specials)
        add(code.bytes);
    std::unordered_set<std::string> beginners;   // proper prefixes of defined codes
    for (const std::string& code : defined) {
        for (std::size_t n = 1; n < code.size(); ++n)
            beginners.insert(code.substr(0, n));
    }
    // Which one- and two-byte sequences the data holds, for the common short codes.
    std::vector<bool> singles(checkData ? 256 : 0);
    std::vector<bool> pairs(checkData ? 65536 : 0);
    if (checkData) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            const auto byte = static_cast<unsigned char>(data[i]);
            singles[byte] = true;
            if (i + 1 < data.size())
                pairs[static_cast<std::size_t>(byte << 8 | static_cast<unsigned char>(data[i + 1]))] = true;
        }
    }

    FreeCodes free;
    std::set<std::pair<std::size_t, std::string>> found;
    for (const CodeRange& range : ranges) {
        for (std::uint64_t value = range.first; value <= range.last; ++value) {
            const std::string code = codeBytes(static_cast<std::uint32_t>(value), range.bytes);
            if (found.count({code.size(), code}) != 0)
                continue;   // overlapping ranges name it twice
            bool taken = defined.count(code) != 0 || beginners.count(code) != 0;
            for (std::size_t n = 1; n < code.size() && !taken; ++n)
                taken = defined.count(code.substr(0, n)) != 0;
            if (taken) {
                ++free.taken;
                continue;
            }
            if (checkData) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(code.data());
                const bool occurs = code.size() == 1 ? singles[bytes[0]]
                    : code.size() == 2               ? pairs[static_cast<std::size_t>(bytes[0] << 8 | bytes[1])]
                                                     : data.find(code) != std::string_view::npos;
                if (occurs) {
                    ++free.inData;
                    continue;
                }
            }
            found.insert({code.size(), code});
        }
    }
    std::unordered_set<std::string> kept;
    for (const auto& entry : found) {
        bool begun = false;
        for (std::size_t n = 1; n < entry.second.size() && !begun; ++n)
            begun = kept.count(entry.second.substr(0, n)) != 0;
        if (begun) {
            ++free.shadowed;
            continue;
        }
        kept.insert(entry.second);
        free.codes.push_back(entry.second);
    }
    return free;
}

TableSet withEntries(TableSet tables, const std::vector<CompressEntry>& entries)
{
    if (tables.tables.empty())
        tables.tables.emplace_back();
    for (const CompressEntry& entry : entries) {
        TableCode code;
        code.bytes = entry.code;
        code.text = entry.text;
        tables.tables.front().codes.push_back(std::move(code));
    }
    return tables;
}

std::uint64_t encodedSize(const TableEncoder& encoder, const std::vector<std::u16string_view>& scripts, EncodeMode mode)
{
    std::uint64_t size = 0;
    for (const std::u16string_view script : scripts)
        size += encoder.encode(script, mode).bytes.size();
    return size;
}

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kFar = 0x3FFFFFFF;   // the cost of a position no text can start at

// The texts the script's plain runs can be written with: the first table's code texts and the
// entries chosen so far, as a trie of UTF-16 units.
class Dictionary {
public:
    Dictionary() { m_cost.push_back(0); }

    // The node of the text, made when missing.
    std::uint32_t insert(std::u16string_view text)
    {
        std::uint32_t node = 0;
        for (const char16_t unit : text) {
            const auto [it, added] = m_children.try_emplace(key(node, unit), static_cast<std::uint32_t>(m_cost.size()));
            if (added)
                m_cost.push_back(0);
            node = it->second;
        }
        return node;
    }
    // Cost 0: the node ends no text in use.
    void setCost(std::uint32_t node, std::uint8_t cost) { m_cost[node] = cost; }
    [[nodiscard]] std::uint8_t cost(std::uint32_t node) const { return m_cost[node]; }

    // Calls f(length, cost) for every text in use that text[at, end) begins with, shortest first.
    template <typename F>
    void forEachMatch(const char16_t* text, std::size_t at, std::size_t end, F&& f) const
    {
        std::uint32_t node = 0;
        for (std::size_t k = at; k < end; ++k) {
            const auto it = m_children.find(key(node, text[k]));
            if (it == m_children.end())
                return;
            node = it->second;
            if (m_cost[node] != 0)
                f(k - at + 1, m_cost[node]);
        }
    }

private:
    static std::uint64_t key(std::uint32_t node, char16_t unit) { return std::uint64_t{node} << 16 | unit; }

    std::unordered_map<std::uint64_t, std::uint32_t> m_children;
    std::vector<std::uint8_t> m_cost;
};

struct Candidate {
    std::uint32_t start = 0;    // the first occurrence, in the joined scripts
    std::uint32_t length = 0;   // UTF-16 units
    std::vector<std::uint32_t> positions;   // every occurrence, ascending
    std::uint32_t node = kNone;
};

// The scripts' plain runs and how the encoder writes them, kept up to date as entries come and go:
// for longest-prefix the steps (their lengths and bytes at the positions they start), for fewest
// bytes each run's size.
class ScriptModel {
public:
    ScriptModel(std::u16string text, std::vector<std::pair<std::uint32_t, std::uint32_t>> runs, bool fewest)
        : m_text(std::move(text)), m_runs(std::move(runs)), m_fewest(fewest)
    {
        m_runOf.assign(m_text.size() + 1, kNone);
        for (std::uint32_t r = 0; r < m_runs.size(); ++r) {
            for (std::uint32_t p = m_runs[r].first; p < m_runs[r].second; ++p)
                m_runOf[p] = r;
        }
        m_stepLength.assign(m_text.size() + 1, 0);
        m_stepBytes.assign(m_text.size() + 1, 0);
        m_runBytes.assign(m_runs.size(), 0);
    }

    Dictionary& dictionary() { return m_dictionary; }
    [[nodiscard]] const std::u16string& text() const { return m_text; }
    [[nodiscard]] const std::vector<std::pair<std::uint32_t, std::uint32_t>>& runs() const { return m_runs; }
    [[nodiscard]] std::uint32_t runEnd(std::uint32_t p) const { return m_runs[m_runOf[p]].second; }
    [[nodiscard]] bool inRun(std::uint32_t p) const { return m_runOf[p] != kNone; }
    [[nodiscard]] bool exact() const { return m_exact; }

    // Writes every run with the dictionary as it is; the size of all runs.
    std::uint64_t writeAll()
    {
        std::fill(m_stepLength.begin(), m_stepLength.end(), 0);
        std::fill(m_stepBytes.begin(), m_stepBytes.end(), 0);
        std::uint64_t total = 0;
        for (std::uint32_t r = 0; r < m_runs.size(); ++r) {
            if (m_fewest) {
                m_runBytes[r] = fewestBytes(m_runs[r].first, m_runs[r].second);
                total += m_runBytes[r];
            } else {
                total += writeRun(m_runs[r].first, m_runs[r].second);
            }
        }
        return total;
    }

    // How many bytes the runs would grow by (negative: save) with the dictionary as it now is,
    // where it differs from what was written at `positions`; `write` keeps the new steps.
    std::int64_t change(const std::vector<std::uint32_t>& positions, bool write)
    {
        std::int64_t delta = 0;
        if (m_fewest) {
            std::uint32_t lastRun = kNone;
            for (const std::uint32_t q : positions) {
                const std::uint32_t r = m_runOf[q];
                if (r == lastRun)
                    continue;
                lastRun = r;
                const std::uint32_t bytes = fewestBytes(m_runs[r].first, m_runs[r].second);
                delta += static_cast<std::int64_t>(bytes) - m_runBytes[r];
                if (write)
                    m_runBytes[r] = bytes;
            }
            return delta;
        }
        std::uint32_t frontier = 0;
        for (const std::uint32_t q : positions) {
            // Only where a step starts can the change start; from where the new steps meet the
            // old ones again, all is as it was.
            if (q < frontier || m_stepLength[q] == 0)
                continue;
            std::uint32_t end = 0;
            delta += rewriteFrom(q, write, end);
            frontier = end;
        }
        return delta;
    }

    // The bytes of text[start, end) written alone, longest text first.
    void writeAlone(std::uint32_t start, std::uint32_t end, std::int64_t& bytes)
    {
        const bool exact = m_exact;
        bytes = 0;
        for (std::uint32_t p = start; p < end;) {
            std::size_t length = 0;
            std::uint8_t cost = 0;
            longest(p, end, length, cost);
            bytes += cost;
            p += static_cast<std::uint32_t>(length);
        }
        m_exact = exact;   // a guess only
    }

private:
    // The steps of longest-prefix from q until they meet an old step start; the growth in bytes.
    std::int64_t rewriteFrom(std::uint32_t q, bool write, std::uint32_t& stop)
    {
        const std::uint32_t end = runEnd(q);
        std::int64_t oldBytes = 0;
        std::int64_t newBytes = 0;
        std::uint32_t p = q;
        do {
            std::size_t length = 0;
            std::uint8_t cost = 0;
            longest(p, end, length, cost);
            // Old steps inside the new one no longer start there.
            for (std::uint32_t k = p; k < p + length; ++k)
                oldBytes += m_stepBytes[k];
            newBytes += cost;
            if (write) {
                for (std::uint32_t k = p; k < p + length; ++k) {
                    m_stepLength[k] = 0;
                    m_stepBytes[k] = 0;
                }
                m_stepLength[p] = static_cast<std::uint32_t>(length);
                m_stepBytes[p] = cost;
            }
            p += static_cast<std::uint32_t>(length);
        } while (p < end && m_stepLength[p] == 0);
        stop = p;
        return newBytes - oldBytes;
    }

    std::uint64_t writeRun(std::uint32_t start, std::uint32_t end)
    {
        std::uint64_t bytes = 0;
        for (std::uint32_t p = start; p < end;) {
            std::size_t length = 0;
            std::uint8_t cost = 0;
            longest(p, end, length, cost);
            m_stepLength[p] = static_cast<std::uint32_t>(length);
            m_stepBytes[p] = cost;
            bytes += cost;
            p += static_cast<std::uint32_t>(length);
        }
        return bytes;
    }

    void longest(std::uint32_t p, std::uint32_t end, std::size_t& length, std::uint8_t& cost)
    {
        length = 0;
        m_dictionary.forEachMatch(m_text.data(), p, end, [&](std::size_t n, std::uint8_t c) {
            length = n;
            cost = c;
        });
        if (length == 0) {
            // The table writes this character only with what comes before: the encoder's own
            // rules decide, and the figures come from it.
            m_exact = false;
            length = 1;
            cost = 1;
        }
    }

    std::uint32_t fewestBytes(std::uint32_t start, std::uint32_t end)
    {
        m_scratch.assign(end - start + 1, kFar);
        m_scratch[end - start] = 0;
        for (std::uint32_t p = end; p-- > start;) {
            std::uint32_t best = kFar;
            m_dictionary.forEachMatch(m_text.data(), p, end, [&](std::size_t n, std::uint8_t c) {
                best = std::min(best, c + m_scratch[p - start + n]);
            });
            m_scratch[p - start] = best;
        }
        if (m_scratch[0] >= kFar) {
            m_exact = false;
            return end - start;
        }
        return m_scratch[0];
    }

    std::u16string m_text;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_runs;
    std::vector<std::uint32_t> m_runOf;
    bool m_fewest = false;
    Dictionary m_dictionary;
    std::vector<std::uint32_t> m_stepLength;   // longest-prefix: the step starting here, 0 for none
    std::vector<std::uint8_t> m_stepBytes;
    std::vector<std::uint32_t> m_runBytes;     // fewest bytes: each run's size
    std::vector<std::uint32_t> m_scratch;
    bool m_exact = true;
};

// Every substring of 2..maxLength characters that stands at least twice in the runs, found by
// growing the groups of equal substrings one character at a time.
std::vector<Candidate> findCandidates(const ScriptModel& model, std::size_t maxLength)
{
    const std::u16string& text = model.text();
    const auto characterAt = [&](std::uint32_t p, std::uint32_t end, std::uint32_t& units) -> char32_t {
        if (U16_IS_LEAD(text[p]) && p + 1 < end && U16_IS_TRAIL(text[p + 1])) {
            units = 2;
            return U16_GET_SUPPLEMENTARY(text[p], text[p + 1]);
        }
        units = 1;
        return text[p];
    };
    // A group of equal substrings: its positions, or those of the candidate it became.
    struct Group {
        std::vector<std::uint32_t> positions;
        std::uint32_t candidate = kNone;
        std::uint32_t length = 0;
    };
    std::vector<Candidate> candidates;
    std::vector<Group> groups;
    {
        std::vector<std::pair<char32_t, std::uint32_t>> firsts;
        for (const auto& [start, end] : model.runs()) {
            for (std::uint32_t p = start; p < end; ++p) {
                if (U16_IS_TRAIL(text[p]) && p > start && U16_IS_LEAD(text[p - 1]))
                    continue;
                std::uint32_t units = 1;
                firsts.emplace_back(characterAt(p, end, units), p);
            }
        }
        std::sort(firsts.begin(), firsts.end());
        for (std::size_t i = 0; i < firsts.size();) {
            std::size_t j = i;
            while (j < firsts.size() && firsts[j].first == firsts[i].first)
                ++j;
            if (j - i >= 2) {
                Group group;
                for (std::size_t k = i; k < j; ++k)
                    group.positions.push_back(firsts[k].second);
                group.length = firsts[i].first > 0xFFFF ? 2 : 1;
                groups.push_back(std::move(group));
            }
            i = j;
        }
    }
    std::vector<std::tuple<char32_t, std::uint32_t, std::uint32_t>> extended;   // character, position, units
    for (std::size_t level = 2; level <= maxLength && !groups.empty(); ++level) {
        std::vector<Group> next;
        for (const Group& group : groups) {
            const std::vector<std::uint32_t>& positions =
                group.candidate == kNone ? group.positions : candidates[group.candidate].positions;
            extended.clear();
            for (const std::uint32_t p : positions) {
                const std::uint32_t at = p + group.length;
                const std::uint32_t end = model.runEnd(p);
                if (at >= end)
                    continue;
                std::uint32_t units = 1;
                const char32_t c = characterAt(at, end, units);
                extended.emplace_back(c, p, units);
            }
            std::sort(extended.begin(), extended.end());
            for (std::size_t i = 0; i < extended.size();) {
                std::size_t j = i;
                while (j < extended.size() && std::get<0>(extended[j]) == std::get<0>(extended[i]))
                    ++j;
                if (j - i >= 2) {
                    Candidate candidate;
                    candidate.start = std::get<1>(extended[i]);
                    candidate.length = group.length + std::get<2>(extended[i]);
                    for (std::size_t k = i; k < j; ++k)
                        candidate.positions.push_back(std::get<1>(extended[k]));
                    Group grown;
                    grown.candidate = static_cast<std::uint32_t>(candidates.size());
                    grown.length = candidate.length;
                    candidates.push_back(std::move(candidate));
                    next.push_back(std::move(grown));
                }
                i = j;
            }
        }
        groups = std::move(next);
    }
    return candidates;
}

// The joined scripts and their plain runs: the steps that wrote a code of the first table for its
// text, split wherever markup or a special code's text could start.
struct Joined {
    std::u16string text;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
};

Joined joinScripts(const TableEncoder& encoder, const TableCodes& first, const std::vector<std::u16string_view>& scripts,
                   EncodeMode mode, std::uint64_t& bytes)
{
    std::vector<std::u16string> specials{u"<END>"};
    for (const SpecialTableCode& code : first.specials) {
        if (!code.text.empty())
            specials.push_back(code.text);
    }
    std::u16string specialStarts = u"<\r\n";
    for (const std::u16string& special : specials)
        specialStarts.push_back(special.front());

    Joined joined;
    bytes = 0;
    std::vector<EncodedPiece> pieces;
    for (const std::u16string_view script : scripts) {
        const auto offset = static_cast<std::uint32_t>(joined.text.size());
        joined.text.append(script);
        pieces.clear();
        bytes += encoder.encode(script, mode, &pieces).bytes.size();
        std::uint32_t runStart = kNone;
        const auto close = [&](std::uint32_t at) {
            if (runStart != kNone && at > runStart)
                joined.runs.emplace_back(runStart, at);
            runStart = kNone;
        };
        for (const EncodedPiece& piece : pieces) {
            bool plain = piece.plain;
            for (std::uint32_t k = piece.start; plain && k < piece.start + piece.length; ++k) {
                if (specialStarts.find(script[k]) == std::u16string::npos)
                    continue;
                if (script[k] == u'<' || script[k] == u'\r' || script[k] == u'\n')
                    plain = false;
                for (const std::u16string& special : specials)
                    plain = plain && !script.substr(k).starts_with(special);
            }
            if (!plain) {
                close(offset + piece.start);
                continue;
            }
            if (runStart == kNone)
                runStart = offset + piece.start;
        }
        close(static_cast<std::uint32_t>(joined.text.size()));
    }
    return joined;
}

struct Pick {
    std::int64_t gain;
    std::uint32_t candidate;
    std::uint32_t version;
    bool operator<(const Pick& other) const
    {
        return gain != other.gain ? gain < other.gain : candidate > other.candidate;
    }
};

} // namespace

CompressResult compressScripts(const TableSet& tables, const std::vector<std::u16string_view>& scripts,
                               const std::vector<std::string>& freeCodes, const CompressOptions& options,
                               const CompressProgress& progress)
{
    CompressResult result;
    const TableEncoder encoder(tables);
    for (std::size_t s = 0; s < scripts.size(); ++s) {
        const EncodeResult encoded = encoder.encode(scripts[s], options.mode);
        for (const UncoveredCharacter& c : encoded.uncovered) {
            result.uncovered.push_back(c);
            result.uncoveredScript.push_back(s);
        }
    }
    if (!result.uncovered.empty())
        return result;

    static const TableCodes kNoCodes;
    const TableCodes& first = tables.tables.empty() ? kNoCodes : tables.tables.front();
    std::uint64_t realBefore = 0;
    Joined joined = joinScripts(encoder, first, scripts, options.mode, realBefore);
    result.before = realBefore;
    result.after = realBefore;
    const bool fewest = options.mode == EncodeMode::FewestBytes;
    ScriptModel model(std::move(joined.text), std::move(joined.runs), fewest);

    // The texts the runs can hold: each text of the first table at the cost of its first code.
    std::unordered_set<std::u16string_view> tableTexts;
    // A special code's text is written as that code: never one of the runs' texts.
    for (const SpecialTableCode& code : first.specials)
        tableTexts.insert(code.text);
    tableTexts.insert(u"<END>");
    for (const TableCode& code : first.codes) {
        if (code.text.empty() || !tableTexts.insert(code.text).second)
            continue;
        model.dictionary().setCost(model.dictionary().insert(code.text), static_cast<std::uint8_t>(code.bytes.size()));
    }
    (void)model.writeAll();

    std::vector<Candidate> candidates = findCandidates(model, std::max<std::size_t>(options.maxLength, 2));
    const std::u16string& text = model.text();
    // The codes to give, shortest first; each pick takes the first still free.
    std::set<std::pair<std::size_t, std::string>> pool;
    for (const std::string& code : freeCodes)
        pool.insert({code.size(), code});
    const std::size_t wanted = options.count == 0 ? freeCodes.size() : std::min(options.count, freeCodes.size());

    const std::size_t shortestCode = pool.empty() ? 1 : pool.begin()->first;
    std::priority_queue<Pick> queue;
    for (std::uint32_t c = 0; c < candidates.size(); ++c) {
        Candidate& candidate = candidates[c];
        const std::u16string_view candidateText(text.data() + candidate.start, candidate.length);
        if (tableTexts.count(candidateText) != 0)
            continue;
        // A first guess, the occurrences that do not overlap at one byte a character: the real
        // saving is measured before a candidate is taken.
        std::int64_t count = 0;
        std::uint32_t next = 0;
        for (const std::uint32_t p : candidate.positions) {
            if (p >= next) {
                ++count;
                next = p + candidate.length;
            }
        }
        std::int64_t written = 0;
        model.writeAlone(candidate.start, candidate.start + candidate.length, written);
        const std::int64_t guess = count * (written - static_cast<std::int64_t>(shortestCode));
        if (guess > 0)
            queue.push({guess, c, kNone});
    }

    struct Chosen {
        std::uint32_t candidate;
        std::string code;
    };
    std::vector<Chosen> chosen;
    std::uint32_t version = 0;
    std::uint64_t measured = 0;
    const auto measure = [&](std::uint32_t c, std::uint8_t cost, bool write) {
        Candidate& candidate = candidates[c];
        if (candidate.node == kNone)
            candidate.node = model.dictionary().insert(std::u16string_view(text.data() + candidate.start, candidate.length));
        model.dictionary().setCost(candidate.node, cost);
        const std::int64_t growth = model.change(candidate.positions, write);
        if (!write)
            model.dictionary().setCost(candidate.node, 0);
        return -growth;
    };
    const auto take = [&](std::uint32_t c) {
        const std::string code = pool.begin()->second;
        pool.erase(pool.begin());
        (void)measure(c, static_cast<std::uint8_t>(code.size()), true);
        chosen.push_back({c, code});
        ++version;
    };
    // What taking it out would cost; a pick whose removal costs nothing is dropped.
    const auto drop = [&](std::size_t index, bool write) {
        Candidate& candidate = candidates[chosen[index].candidate];
        const std::uint8_t cost = model.dictionary().cost(candidate.node);
        model.dictionary().setCost(candidate.node, 0);
        const std::int64_t growth = model.change(candidate.positions, write);
        if (!write)
            model.dictionary().setCost(candidate.node, cost);
        return growth;
    };

    for (int round = 0; round < 4; ++round) {
        while (chosen.size() < wanted && !queue.empty() && !pool.empty()) {
            const Pick top = queue.top();
            queue.pop();
            if (top.version == version) {
                if (top.gain <= 0)
                    break;
                take(top.candidate);
                if (progress && !progress(chosen.size(), wanted)) {
                    result.cancelled = true;
                    return result;
                }
                continue;
            }
            if (++measured % 4096 == 0 && progress && !progress(chosen.size(), wanted)) {
                result.cancelled = true;
                return result;
            }
            const std::int64_t gain = measure(top.candidate, static_cast<std::uint8_t>(pool.begin()->first), false);
            if (gain > 0)
                queue.push({gain, top.candidate, version});
        }
        bool dropped = false;
        for (std::size_t i = chosen.size(); i-- > 0;) {
            if (drop(i, false) > 0)
                continue;
            drop(i, true);
            pool.insert({chosen[i].code.size(), chosen[i].code});
            chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
            ++version;
        }
        if (!dropped)
            break;
    }

    // Each entry's saving after those before it, in the order they were chosen; the shorter codes
    // go to the first.
    std::vector<std::string> codes;
    for (const Chosen& pick : chosen)
        codes.push_back(pick.code);
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const Chosen& pick : chosen) {
        Candidate& candidate = candidates[pick.candidate];
        model.dictionary().setCost(candidate.node, 0);
    }
    model.writeAll();
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        Candidate& candidate = candidates[chosen[i].candidate];
        CompressEntry entry;
        entry.code = codes[i];
        entry.text.assign(text.data() + candidate.start, candidate.length);
        entry.saved = measure(chosen[i].candidate, static_cast<std::uint8_t>(entry.code.size()), true);
        result.entries.push_back(std::move(entry));
    }

    // The figures are the encoder's own; where the model of the runs fell short of it, each
    // entry's saving is measured with the encoder itself.
    const TableEncoder filled(withEntries(tables, result.entries));
    result.after = encodedSize(filled, scripts, options.mode);
    std::int64_t sum = 0;
    for (const CompressEntry& entry : result.entries)
        sum += entry.saved;
    if (static_cast<std::int64_t>(result.before) - sum != static_cast<std::int64_t>(result.after) || !model.exact()) {
        std::uint64_t size = result.before;
        for (std::size_t i = 0; i < result.entries.size(); ++i) {
            const TableEncoder partial(
                withEntries(tables, std::vector<CompressEntry>(result.entries.begin(),
                                                               result.entries.begin() + static_cast<std::ptrdiff_t>(i + 1))));
            const std::uint64_t now = encodedSize(partial, scripts, options.mode);
            result.entries[i].saved = static_cast<std::int64_t>(size) - static_cast<std::int64_t>(now);
            size = now;
        }
    }
    return result;
}

HitFillOutcome AddEntriesToTable(TableDocument& document, const std::vector<CompressEntry>& entries)
{
    std::vector<ImpliedLetter> letters;
    for (const CompressEntry& entry : entries) {
        ImpliedLetter letter;
        letter.code = entry.code;
        letter.text = entry.text;
        letter.varyingFirst = document.table().options.littleEndian;
        letters.push_back(std::move(letter));
    }
    return FillTableFromHit(document, letters, OtherTexts::Stop, kAddEntriesStep);
}

} // namespace tabrix
