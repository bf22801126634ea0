#include "use/table_encoder.h"

#include "use/table_decoder.h"

#include "document/hex.h"
#include "text/utf.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

namespace tabrix {

namespace {

// Length of the line break at the start of the text: 2 for CR LF, 1 for CR or LF, else 0.
std::size_t lineBreakAt(std::u16string_view rest)
{
    if (rest.starts_with(u"\r\n"))
        return 2;
    return !rest.empty() && (rest[0] == u'\r' || rest[0] == u'\n') ? 1 : 0;
}

// "<XX>" or "<$XX>" at the start of rest: its length, the byte in *byte; else 0.
std::size_t escapeAt(std::u16string_view rest, unsigned char& byte)
{
    const std::size_t dollar = rest.size() > 1 && rest[1] == u'$' ? 1 : 0;
    if (rest.size() < 4 + dollar || rest[0] != u'<' || rest[3 + dollar] != u'>')
        return 0;
    const int high = hexDigitValue(rest[1 + dollar]);
    const int low = hexDigitValue(rest[2 + dollar]);
    if (high < 0 || low < 0)
        return 0;
    byte = static_cast<unsigned char>(high << 4 | low);
    return 4 + dollar;
}

// A control code's parameters after match.length: as many escapes, fewer only where the text ends.
bool readParameters(std::u16string_view rest, int parameters, std::string& bytes, std::size_t& length)
{
    for (int p = 0; p < parameters; ++p) {
        unsigned char byte = 0;
        const std::size_t escape = escapeAt(rest.substr(length), byte);
        if (escape == 0)
            return length == rest.size();
        length += escape;
        bytes.push_back(static_cast<char>(byte));
    }
    return true;
}

// A line break counts as one character, CR LF included.
std::size_t pieceLength(std::u16string_view text, std::size_t i)
{
    if (const std::size_t breakLength = lineBreakAt(text.substr(i)))
        return breakLength;
    return characterLength(text, i);
}

} // namespace

TableEncoder::TableEncoder(const TableCodes& codes)
{
    addTable(codes, nullptr);
}

TableEncoder::TableEncoder(const TableSet& tables)
{
    for (const TableCodes& codes : tables.tables)
        addTable(codes, &tables);
    if (m_tables.empty())
        m_tables.emplace_back();
}

void TableEncoder::addTable(const TableCodes& codes, const TableSet* set)
{
    Table& table = m_tables.emplace_back();
    std::set<std::size_t, std::greater<>> lengths;
    const auto addText = [&](std::u16string_view text, const Piece& piece) {
        if (text.empty())
            return;
        const std::u16string& key = m_texts.emplace_back(text);
        if (table.pieceOfText.try_emplace(key, &m_pieces.emplace_back(piece)).second)
            lengths.insert(key.size());
    };
    const auto addEscaped = [&](Switch code) {
        const bool known = std::any_of(table.switches.begin(), table.switches.end(),
                                       [&](const Switch& s) { return s.bytes == code.bytes; });
        if (!known && !code.bytes.empty() && code.bytes.size() <= kMaxCodeBytes)
            table.switches.push_back(std::move(code));
    };
    for (const SpecialTableCode& code : codes.specials) {
        switch (code.kind) {
        case SpecialKind::End:
            addText(code.text.empty() ? u"<END>" : code.text, {PieceKind::End, code.bytes});
            break;
        case SpecialKind::LineBreak:
            if (code.text.empty() && table.lineBreak == nullptr && !code.bytes.empty())
                table.lineBreak = &m_pieces.emplace_back(Piece{PieceKind::LineBreak, code.bytes}).bytes;
            addText(code.text, {PieceKind::LineBreak, code.bytes});
            break;
        case SpecialKind::Control:
            // Without a label decoding shows the code's bytes, which read back as escapes.
            if (code.text.empty())
                addEscaped({code.bytes, kSwitchUntilNoMatch, -1, std::max(code.parameters, 0)});
            else
                addText(code.text, {PieceKind::Control, code.bytes, std::max(code.parameters, 0)});
            break;
        case SpecialKind::Switch: {
            Switch switchCode{code.bytes,
                              code.parameters > 0 || code.parameters == kSwitchUntilAgain ? code.parameters
                                                                                         : kSwitchUntilNoMatch};
            for (std::size_t t = 0; set != nullptr && t < set->tables.size(); ++t) {
                if (set->tables[t].id == code.target) {
                    switchCode.target = static_cast<int>(t);
                    break;
                }
            }
            addEscaped(std::move(switchCode));
            break;
        }
        }
    }
    if (!codes.terminators.empty())
        addText(u"<END>", {PieceKind::End, codes.terminators.front().bytes});
    if (!codes.lineBreaks.empty() && table.lineBreak == nullptr)
        table.lineBreak = &m_pieces.emplace_back(Piece{PieceKind::LineBreak, codes.lineBreaks.front().bytes}).bytes;
    for (const TableCode& code : codes.codes) {
        if (codes.dollarEscapes && code.text.find(u"\\n") != std::u16string::npos)
            addText(entryText(code.text, true), {PieceKind::Code, code.bytes});
        else
            addText(code.text, {PieceKind::Code, code.bytes});
    }
    table.lengths.assign(lengths.begin(), lengths.end());

    const auto known = [&](const std::string& bytes) {
        if (!bytes.empty() && bytes.size() <= kMaxCodeBytes)
            table.codes.insert(bytes);
    };
    for (const TableCode& code : codes.codes)
        known(code.bytes);
    for (const ControlCode& code : codes.lineBreaks)
        known(code.bytes);
    for (const ControlCode& code : codes.terminators)
        known(code.bytes);
    for (const SpecialTableCode& code : codes.specials)
        known(code.bytes);
    for (const std::string& code : table.codes) {
        for (std::size_t n = 1; n < code.size(); ++n) {
            if (table.codes.count(code.substr(0, n)) != 0)
                table.beginners.insert(code.substr(0, n));
        }
    }
}

template <typename F>
void TableEncoder::forEachMatch(const Table& table, std::u16string_view rest, F&& f) const
{
    // The markup that is not a text: a line break, escapes that spell a switch, one escape.
    Match markup[3];
    std::size_t markups = 0;
    if (const std::size_t breakLength = lineBreakAt(rest); breakLength > 0 && table.lineBreak != nullptr) {
        markup[markups].length = breakLength;
        markup[markups++].bytes = table.lineBreak;
    }
    unsigned char escaped[kMaxCodeBytes];
    std::size_t escapeEnds[kMaxCodeBytes];
    std::size_t escapes = 0;
    for (std::size_t at = 0; escapes < kMaxCodeBytes;) {
        const std::size_t length = escapeAt(rest.substr(at), escaped[escapes]);
        if (length == 0)
            break;
        at += length;
        escapeEnds[escapes++] = at;
    }
    if (escapes > 0) {
        const std::string_view bytes(reinterpret_cast<const char*>(escaped), escapes);
        const Switch* longest = nullptr;
        for (const Switch& s : table.switches) {
            if (bytes.starts_with(s.bytes) && (longest == nullptr || s.bytes.size() > longest->bytes.size()))
                longest = &s;
        }
        if (longest != nullptr) {
            Match& match = markup[markups];
            match.length = escapeEnds[longest->bytes.size() - 1];
            match.kind = MatchKind::Switch;
            match.bytes = &longest->bytes;
            match.switchCode = longest;
            if (readParameters(rest, longest->parameters, match.extra, match.length))
                ++markups;
            else
                match = Match{};
        }
        markup[markups].length = escapeEnds[0];
        markup[markups].kind = MatchKind::Escape;
        markup[markups++].extra.assign(1, static_cast<char>(escaped[0]));
    }
    // Longest first, and stable: a switch goes before the escape of its first byte, which is as long.
    for (std::size_t a = 1; a < markups; ++a) {
        for (std::size_t b = a; b > 0 && markup[b].length > markup[b - 1].length; --b)
            std::swap(markup[b], markup[b - 1]);
    }

    std::size_t nextMarkup = 0;
    for (const std::size_t n : table.lengths) {
        for (; nextMarkup < markups && markup[nextMarkup].length >= n; ++nextMarkup) {
            if (!f(markup[nextMarkup]))
                return;
        }
        if (n > rest.size())
            continue;
        const auto found = table.pieceOfText.find(rest.substr(0, n));
        if (found == table.pieceOfText.end())
            continue;
        const Piece& piece = *found->second;
        Match match;
        match.length = n;
        match.bytes = &piece.bytes;
        match.plain = piece.kind == PieceKind::Code;
        if (piece.kind == PieceKind::End || piece.kind == PieceKind::LineBreak) {
            match.length += lineBreakAt(rest.substr(n));
        } else if (piece.kind == PieceKind::Control && !readParameters(rest, piece.parameters, match.extra, match.length)) {
            continue;
        }
        if (!f(match))
            return;
    }
    for (; nextMarkup < markups; ++nextMarkup) {
        if (!f(markup[nextMarkup]))
            return;
    }
}

std::vector<std::uint32_t> TableEncoder::uncoveredFrom(const Table& table, std::u16string_view text) const
{
    // How many characters at least stay uncovered from each position on (0 when the rest can be
    // written whole): longest text first may then give way to a shorter one only where the longer
    // would leave a character with no code that the shorter covers.
    const std::size_t size = text.size();
    std::vector<std::uint32_t> uncovered(size + 1, 0);
    for (std::size_t i = size; i-- > 0;) {
        std::uint32_t best = 1 + uncovered[i + pieceLength(text, i)];
        forEachMatch(table, text.substr(i), [&](const Match& match) {
            best = std::min(best, uncovered[i + match.length]);
            return best > 0;
        });
        uncovered[i] = best;
    }
    return uncovered;
}

bool TableEncoder::readAsLonger(const Table& table, const Match& match, std::uint32_t after, std::uint8_t afterSize)
{
    if (match.bytes == nullptr || table.beginners.count(*match.bytes) == 0)
        return false;
    std::string stream = *match.bytes + match.extra;
    for (std::uint8_t k = 0; k < afterSize && stream.size() < kMaxCodeBytes; ++k)
        stream.push_back(static_cast<char>(after >> (8 * k) & 0xFF));
    for (std::size_t n = match.bytes->size() + 1; n <= stream.size() && n <= kMaxCodeBytes; ++n) {
        if (table.codes.count(stream.substr(0, n)) != 0)
            return true;
    }
    return false;
}

bool TableEncoder::fewestAt(const Table& table, const Plan& plan, std::u16string_view text, std::size_t i,
                            Match& chosen, std::uint32_t& uncovered, std::uint32_t& bytes) const
{
    // Leaving a character uncovered is the last resort; it writes nothing.
    const std::size_t skip = pieceLength(text, i);
    auto best = std::tuple(1 + plan.uncovered[i + skip], false, plan.bytes[i + skip]);
    bool found = false;
    forEachMatch(table, text.substr(i), [&](const Match& match) {
        const std::size_t next = i + match.length;
        const auto written = static_cast<std::uint32_t>((match.bytes != nullptr ? match.bytes->size() : 0)
                                                        + match.extra.size());
        // Fewer uncovered first, then a code decoding reads as itself, then fewer bytes; the
        // longest text wins a tie, as it comes first.
        const auto key = std::tuple(plan.uncovered[next], readAsLonger(table, match, plan.head[next], plan.headSize[next]),
                                    written + plan.bytes[next]);
        if (key < best) {
            best = key;
            chosen = match;
            found = true;
        }
        return true;
    });
    uncovered = std::get<0>(best);
    bytes = std::get<2>(best);
    return found;
}

TableEncoder::Plan TableEncoder::planFewestBytes(const Table& table, std::u16string_view text) const
{
    const std::size_t size = text.size();
    Plan plan;
    plan.uncovered.assign(size + 1, 0);
    plan.bytes.assign(size + 1, 0);
    plan.head.assign(size + 1, 0);
    plan.headSize.assign(size + 1, 0);
    Match match;
    for (std::size_t i = size; i-- > 0;) {
        if (!fewestAt(table, plan, text, i, match, plan.uncovered[i], plan.bytes[i]))
            continue;
        const std::string head = (match.bytes != nullptr ? *match.bytes : std::string()) + match.extra;
        std::uint32_t packed = 0;
        std::uint8_t count = 0;
        for (; count < head.size() && count < kMaxCodeBytes; ++count)
            packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(head[count])) << (8 * count);
        const std::size_t next = i + match.length;
        for (std::uint8_t k = 0; count < kMaxCodeBytes && k < plan.headSize[next]; ++k, ++count)
            packed |= (plan.head[next] >> (8 * k) & 0xFF) << (8 * count);
        plan.head[i] = packed;
        plan.headSize[i] = count;
    }
    return plan;
}

EncodeResult TableEncoder::encode(std::u16string_view text) const
{
    return encode(text, EncodeMode::LongestPrefix);
}

EncodeResult TableEncoder::encode(std::u16string_view text, EncodeMode mode, std::vector<EncodedPiece>* pieces) const
{
    const std::size_t size = text.size();
    const bool fewest = mode == EncodeMode::FewestBytes;
    // Computed for a table when the text first goes into it.
    std::vector<std::vector<std::uint32_t>> uncovered(m_tables.size());
    std::vector<Plan> plans(fewest ? m_tables.size() : 0);
    // A table switched to, and when it gives way to the one it was switched from.
    struct Frame {
        std::size_t table;
        int rule;
        int remaining;
        const std::string* closing;
    };
    std::vector<Frame> frames;
    std::size_t current = 0;
    const auto leave = [&] {
        frames.pop_back();
        current = frames.empty() ? 0 : frames.back().table;
    };

    EncodeResult result;
    result.bytes.reserve(size * 2);
    int line = 1;
    int column = 1;
    // Keep the position for later uncovered characters: columns count characters.
    const auto advance = [&](std::size_t from, std::size_t count) {
        for (std::size_t k = from; k < from + count; ++k) {
            if (text[k] == u'\n' || (text[k] == u'\r' && (k + 1 >= size || text[k + 1] != u'\n'))) {
                ++line;
                column = 1;
            } else if (text[k] != u'\r' && !(U16_IS_TRAIL(text[k]) && k > 0 && U16_IS_LEAD(text[k - 1]))) {
                ++column;
            }
        }
    };
    std::size_t i = 0;
    while (i < size) {
        const std::u16string_view rest = text.substr(i);
        if (!frames.empty()) {
            const Frame& frame = frames.back();
            if (frame.rule > 0 && frame.remaining == 0) {
                leave();
                continue;
            }
            if (frame.rule == kSwitchUntilAgain) {
                std::size_t at = 0;
                std::size_t matched = 0;
                for (unsigned char byte = 0; matched < frame.closing->size(); ++matched) {
                    const std::size_t length = escapeAt(rest.substr(at), byte);
                    if (length == 0 || byte != static_cast<unsigned char>((*frame.closing)[matched]))
                        break;
                    at += length;
                }
                if (matched == frame.closing->size()) {
                    result.bytes.append(*frame.closing);
                    if (pieces != nullptr)
                        pieces->push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(at),
                                           static_cast<std::uint32_t>(frame.closing->size()), false});
                    advance(i, at);
                    i += at;
                    leave();
                    continue;
                }
            }
        }
        const Table& table = m_tables[current];
        std::vector<std::uint32_t>& uncoveredFrom = uncovered[current];
        if (uncoveredFrom.empty() && !fewest)
            uncoveredFrom = this->uncoveredFrom(table, text);
        const Match* chosen = nullptr;
        Match match;
        if (fewest) {
            Plan& plan = plans[current];
            if (plan.uncovered.empty())
                plan = planFewestBytes(table, text);
            std::uint32_t unusedUncovered = 0;
            std::uint32_t unusedBytes = 0;
            if (fewestAt(table, plan, text, i, match, unusedUncovered, unusedBytes))
                chosen = &match;
        } else {
            forEachMatch(table, rest, [&](const Match& candidate) {
                if (uncoveredFrom[i + candidate.length] != uncoveredFrom[i])
                    return true;
                match = candidate;
                chosen = &match;
                return false;
            });
        }
        // What the table switched to cannot write, or writes only as an escape, decoding reads
        // with the table it was switched from.
        if (!frames.empty() && frames.back().rule != kSwitchUntilAgain
            && (chosen == nullptr || chosen->kind == MatchKind::Escape)) {
            leave();
            continue;
        }
        std::size_t consumed = 0;
        if (chosen != nullptr) {
            const std::size_t before = result.bytes.size();
            if (chosen->bytes != nullptr)
                result.bytes.append(*chosen->bytes);
            result.bytes.append(chosen->extra);
            consumed = chosen->length;
            if (pieces != nullptr)
                pieces->push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(consumed),
                                   static_cast<std::uint32_t>(result.bytes.size() - before),
                                   chosen->plain && frames.empty()});
            if (!frames.empty() && frames.back().rule > 0)
                --frames.back().remaining;
            if (chosen->kind == MatchKind::Switch && chosen->switchCode->target >= 0 && frames.size() < kMaxSwitchDepth) {
                const Switch& s = *chosen->switchCode;
                frames.push_back({static_cast<std::size_t>(s.target), s.rule, s.rule, &s.bytes});
                current = frames.back().table;
            }
        } else {
            consumed = pieceLength(text, i);
            const char32_t character = consumed == 2 && U16_IS_LEAD(text[i])
                ? static_cast<char32_t>(U16_GET_SUPPLEMENTARY(text[i], text[i + 1]))
                : text[i];
            result.uncovered.push_back({line, column, character});
        }
        advance(i, consumed);
        i += consumed;
    }
    if (!result.uncovered.empty())
        result.bytes.clear();
    return result;
}

} // namespace tabrix
