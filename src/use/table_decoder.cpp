#include "use/table_decoder.h"

#include <algorithm>
#include <cstring>

namespace tabrix {

namespace {

constexpr std::u16string_view kLineBreakText = u"\n";
constexpr std::u16string_view kTerminatorText = u"<END>\n";
constexpr char16_t kDigits[] = u"0123456789ABCDEF";

std::size_t slotCountFor(std::size_t codes)
{
    std::size_t count = 16;
    while (count < codes * 2)
        count *= 2;
    return count;
}

std::u16string dollarEscapes(std::string_view bytes)
{
    std::u16string text;
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        text.append({u'<', u'$', kDigits[byte >> 4], kDigits[byte & 0xF], u'>'});
    }
    return text;
}

int switchRule(int parameters)
{
    return parameters > 0 || parameters == kSwitchUntilAgain ? parameters : kSwitchUntilNoMatch;
}

} // namespace

TableDecoder::Lookup::Lookup(std::size_t longCodes)
{
    single.fill(-1);
    pairBlock.fill(-1);
    longer.fill(0);
    hashed.resize(slotCountFor(longCodes));
    mask = hashed.size() - 1;
}

std::uint64_t TableDecoder::keyOf(const unsigned char* bytes, std::size_t length)
{
    std::uint64_t key = length;
    for (std::size_t i = 0; i < length; ++i)
        key = key << 8 | bytes[i];
    return key;
}

const TableDecoder::Slot* TableDecoder::Lookup::find(std::uint64_t key) const
{
    for (std::uint64_t i = (key * 0x9E3779B97F4A7C15ULL) >> 32;; ++i) {
        const Slot& slot = hashed[i & mask];
        if (slot.key == key)
            return &slot;
        if (slot.key == 0)
            return nullptr;
    }
}

bool TableDecoder::Lookup::defines(std::string_view bytes) const
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() == 1)
        return single[data[0]] >= 0;
    if (bytes.size() == 2)
        return pairBlock[data[0]] >= 0 && pairs[static_cast<std::size_t>(pairBlock[data[0]])][data[1]] >= 0;
    return find(keyOf(data, bytes.size())) != nullptr;
}

void TableDecoder::Lookup::set(std::string_view bytes, std::uint32_t output)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() == 1) {
        single[data[0]] = static_cast<std::int32_t>(output);
        return;
    }
    if (bytes.size() == 2) {
        if (pairBlock[data[0]] < 0) {
            pairBlock[data[0]] = static_cast<std::int16_t>(pairs.size());
            pairs.emplace_back().fill(-1);
        }
        pairs[static_cast<std::size_t>(pairBlock[data[0]])][data[1]] = static_cast<std::int32_t>(output);
        return;
    }
    longer[data[0]] = static_cast<std::uint8_t>(longer[data[0]] | 1U << (bytes.size() - 3));
    const std::uint64_t key = keyOf(data, bytes.size());
    for (std::uint64_t i = (key * 0x9E3779B97F4A7C15ULL) >> 32;; ++i) {
        Slot& slot = hashed[i & mask];
        if (slot.key == 0) {
            slot = {key, output};
            return;
        }
    }
}

inline std::int32_t TableDecoder::Lookup::match(const unsigned char* data, std::size_t available, std::size_t& length) const
{
    const unsigned char first = data[0];
    // Longest first; at equal length the stored output is the one that wins the tie.
    for (unsigned lengths = longer[first]; lengths != 0;) {
        const unsigned bit = 31U - static_cast<unsigned>(__builtin_clz(lengths));
        lengths &= ~(1U << bit);
        const std::size_t n = bit + 3;
        if (n > available)
            continue;
        if (const Slot* slot = find(keyOf(data, n))) {
            length = n;
            return static_cast<std::int32_t>(slot->output);
        }
    }
    if (pairBlock[first] >= 0 && available > 1) {
        if (const std::int32_t found = pairs[static_cast<std::size_t>(pairBlock[first])][data[1]]; found >= 0) {
            length = 2;
            return found;
        }
    }
    length = 1;
    return single[first];
}

TableDecoder::TableDecoder(const TableCodes& codes)
{
    m_dollarEscapes = codes.dollarEscapes;
    addTable(codes, nullptr);
}

TableDecoder::TableDecoder(const TableSet& tables)
{
    if (tables.tables.empty()) {
        m_tables.emplace_back(0);
        return;
    }
    m_dollarEscapes = tables.tables.front().dollarEscapes;
    for (const TableCodes& codes : tables.tables)
        addTable(codes, &tables);
}

void TableDecoder::addTable(const TableCodes& codes, const TableSet* set)
{
    std::size_t longCodes = 0;
    auto countLong = [&](const std::string& bytes) { longCodes += bytes.size() > 2 ? 1 : 0; };
    for (const TableCode& code : codes.codes)
        countLong(code.bytes);
    for (const ControlCode& code : codes.lineBreaks)
        countLong(code.bytes);
    for (const ControlCode& code : codes.terminators)
        countLong(code.bytes);
    for (const SpecialTableCode& code : codes.specials)
        countLong(code.bytes);
    Lookup& lookup = m_tables.emplace_back(longCodes);

    // Added in order of precedence: the first definition of a code wins.
    for (const SpecialTableCode& code : codes.specials) {
        Action action = Action::Text;
        Special special;
        std::u16string text;
        switch (code.kind) {
        case SpecialKind::End:
            text = (code.text.empty() ? u"<END>" : code.text) + u"\n";
            break;
        case SpecialKind::LineBreak:
            text = code.text + u"\n";
            break;
        case SpecialKind::Control:
            action = Action::Control;
            special.count = std::max(code.parameters, 0);
            // A control code without a label shows its own bytes, which encoding reads back as bytes.
            text = code.text.empty() ? dollarEscapes(code.bytes) : code.text;
            break;
        case SpecialKind::Switch:
            action = Action::Switch;
            special.count = switchRule(code.parameters);
            for (std::size_t t = 0; set != nullptr && t < set->tables.size(); ++t) {
                if (set->tables[t].id == code.target) {
                    special.target = static_cast<std::int32_t>(t);
                    break;
                }
            }
            text = dollarEscapes(code.bytes);
            break;
        }
        add(lookup, code.bytes, action, special, text);
    }
    // The Lexmora lists' codes share one stored text each.
    for (const ControlCode& code : codes.terminators)
        addShared(lookup, code.bytes, m_terminatorOutput, kTerminatorText);
    for (const ControlCode& code : codes.lineBreaks)
        addShared(lookup, code.bytes, m_lineBreakOutput, kLineBreakText);
    for (const TableCode& code : codes.codes) {
        if (codes.dollarEscapes && code.text.find(u"\\n") != std::u16string::npos)
            add(lookup, code.bytes, Action::Text, {}, entryText(code.text, true));
        else
            add(lookup, code.bytes, Action::Text, {}, code.text);
    }
}

void TableDecoder::add(Lookup& lookup, std::string_view bytes, Action action, const Special& special,
                       std::u16string_view text)
{
    if (bytes.empty() || bytes.size() > kMaxCodeBytes || lookup.defines(bytes))
        return;
    Output stored{static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size()), action};
    if (action != Action::Text) {
        stored.special = static_cast<std::uint32_t>(m_specials.size());
        m_specials.push_back(special);
    }
    m_texts.append(text);
    lookup.set(bytes, static_cast<std::uint32_t>(m_outputs.size()));
    m_outputs.push_back(stored);
}

void TableDecoder::addShared(Lookup& lookup, std::string_view bytes, std::int32_t& output, std::u16string_view text)
{
    if (bytes.empty() || bytes.size() > kMaxCodeBytes || lookup.defines(bytes))
        return;
    if (output < 0) {
        output = static_cast<std::int32_t>(m_outputs.size());
        m_outputs.push_back({static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size()), Action::Text});
        m_texts.append(text);
    }
    lookup.set(bytes, static_cast<std::uint32_t>(output));
}

void TableDecoder::appendEscape(unsigned char byte, bool dollar, std::u16string& out)
{
    if (dollar) {
        const char16_t escape[] = {u'<', u'$', kDigits[byte >> 4], kDigits[byte & 0xF], u'>'};
        out.append(escape, 5);
    } else {
        const char16_t escape[] = {u'<', kDigits[byte >> 4], kDigits[byte & 0xF], u'>'};
        out.append(escape, 4);
    }
}

std::size_t TableDecoder::decodeText(const Lookup& lookup, const unsigned char* data, std::size_t size, std::size_t i,
                                     std::u16string& out) const
{
    while (i < size) {
        std::size_t length = 1;
        const std::int32_t found = lookup.match(data + i, size - i, length);
        if (found < 0) {
            appendEscape(data[i], m_dollarEscapes, out);
            ++i;
            continue;
        }
        const Output& output = m_outputs[static_cast<std::size_t>(found)];
        if (output.action != Action::Text)
            return i;
        if (output.length == 1)
            out.push_back(m_texts[output.start]);
        else
            out.append(m_texts.data() + output.start, output.length);
        i += length;
    }
    return i;
}

void TableDecoder::decode(std::string_view bytes, std::u16string& out) const
{
    // A table switched to, and when it gives way to the one it was switched from.
    struct Frame {
        std::size_t table;
        std::int32_t rule;        // as Output::count of the switch
        std::int32_t remaining;   // rule > 0: the codes still to read
        std::uint32_t closing;    // kSwitchUntilAgain: the output whose bytes close it
        std::size_t closingLength;
        unsigned char closingBytes[kMaxCodeBytes];
    };
    std::vector<Frame> frames;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    const Lookup* lookup = &m_tables.front();
    std::size_t i = 0;
    while (i < size) {
        if (frames.empty()) {
            i = decodeText(m_tables.front(), data, size, i, out);
            if (i == size)
                break;
        } else {
            Frame& frame = frames.back();
            bool done = frame.rule > 0 && frame.remaining == 0;
            if (frame.rule == kSwitchUntilAgain && frame.closingLength <= size - i
                && std::memcmp(data + i, frame.closingBytes, frame.closingLength) == 0) {
                const Output& output = m_outputs[frame.closing];
                out.append(m_texts.data() + output.start, output.length);
                i += frame.closingLength;
                done = true;
            }
            if (done) {
                frames.pop_back();
                lookup = &m_tables[frames.empty() ? 0 : frames.back().table];
                continue;
            }
        }
        std::size_t length = 1;
        const std::int32_t found = lookup->match(data + i, size - i, length);
        if (found < 0) {
            // A byte the switched-to table has no code for ends its text, unless only the switch
            // code coming again ends it.
            if (!frames.empty() && frames.back().rule != kSwitchUntilAgain) {
                frames.pop_back();
                lookup = &m_tables[frames.empty() ? 0 : frames.back().table];
                continue;
            }
            appendEscape(data[i], m_dollarEscapes, out);
            ++i;
            continue;
        }
        const Output& output = m_outputs[static_cast<std::size_t>(found)];
        if (output.length == 1)
            out.push_back(m_texts[output.start]);
        else
            out.append(m_texts.data() + output.start, output.length);
        if (!frames.empty() && frames.back().rule > 0)
            --frames.back().remaining;
        if (output.action == Action::Control) {
            const Special& special = m_specials[output.special];
            const std::size_t parameters = std::min<std::size_t>(static_cast<std::size_t>(special.count), size - i - length);
            for (std::size_t p = 0; p < parameters; ++p)
                appendEscape(data[i + length + p], true, out);
            length += parameters;
        } else if (output.action == Action::Switch && m_specials[output.special].target >= 0
                   && frames.size() < kMaxSwitchDepth) {
            const Special& special = m_specials[output.special];
            Frame frame{static_cast<std::size_t>(special.target), special.count, special.count,
                        static_cast<std::uint32_t>(found), length, {}};
            std::memcpy(frame.closingBytes, data + i, length);
            frames.push_back(frame);
            lookup = &m_tables[frame.table];
        }
        i += length;
    }
}

std::u16string TableDecoder::decode(std::string_view bytes) const
{
    std::u16string out;
    out.reserve(bytes.size());
    decode(bytes, out);
    return out;
}

} // namespace tabrix
