#include "use/table_decoder.h"

namespace tabrix {

namespace {

constexpr std::u16string_view kLineBreakText = u"\n";
constexpr std::u16string_view kTerminatorText = u"<END>\n";

std::size_t slotCountFor(std::size_t codes)
{
    std::size_t count = 16;
    while (count < codes * 2)
        count *= 2;
    return count;
}

} // namespace

TableDecoder::TableDecoder(const TableCodes& codes)
{
    m_single.fill(-1);
    m_pairBlock.fill(-1);
    m_longer.fill(0);
    std::size_t longCodes = 0;
    auto countLong = [&](const std::string& bytes) { longCodes += bytes.size() > 2 ? 1 : 0; };
    for (const TableCode& code : codes.codes)
        countLong(code.bytes);
    for (const ControlCode& code : codes.lineBreaks)
        countLong(code.bytes);
    for (const ControlCode& code : codes.terminators)
        countLong(code.bytes);
    m_slots.resize(slotCountFor(longCodes));
    m_mask = m_slots.size() - 1;

    for (const ControlCode& code : codes.terminators)
        add(code.bytes, kTerminatorText, 2);
    for (const ControlCode& code : codes.lineBreaks)
        add(code.bytes, kLineBreakText, 1);
    for (const TableCode& code : codes.codes)
        add(code.bytes, code.text, 0);
}

std::uint64_t TableDecoder::keyOf(const unsigned char* bytes, std::size_t length)
{
    std::uint64_t key = length;
    for (std::size_t i = 0; i < length; ++i)
        key = key << 8 | bytes[i];
    return key;
}

const TableDecoder::Slot* TableDecoder::find(std::uint64_t key) const
{
    for (std::uint64_t i = (key * 0x9E3779B97F4A7C15ULL) >> 32;; ++i) {
        const Slot& slot = m_slots[i & m_mask];
        if (slot.key == key)
            return &slot;
        if (slot.key == 0)
            return nullptr;
    }
}

void TableDecoder::insertSlot(std::uint64_t key, std::uint32_t output)
{
    for (std::uint64_t i = (key * 0x9E3779B97F4A7C15ULL) >> 32;; ++i) {
        Slot& slot = m_slots[i & m_mask];
        if (slot.key == 0) {
            slot = {key, output};
            return;
        }
    }
}

void TableDecoder::add(std::string_view bytes, std::u16string_view text, std::uint8_t rank)
{
    if (bytes.empty() || bytes.size() > kMaxCodeBytes)
        return;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Where the code's output goes; the first definition of a code wins within a rank, and codes
    // of a higher rank were added first.
    std::int32_t* direct = nullptr;
    if (bytes.size() == 1) {
        direct = &m_single[data[0]];
    } else if (bytes.size() == 2) {
        if (m_pairBlock[data[0]] < 0) {
            m_pairBlock[data[0]] = static_cast<std::int16_t>(m_pairs.size());
            m_pairs.emplace_back().fill(-1);
        }
        direct = &m_pairs[static_cast<std::size_t>(m_pairBlock[data[0]])][data[1]];
    } else if (find(keyOf(data, bytes.size())) != nullptr) {
        return;
    }
    if (direct != nullptr && *direct >= 0)
        return;

    std::uint32_t output = static_cast<std::uint32_t>(m_outputs.size());
    // The control codes' texts are shared: store each once.
    for (std::uint32_t i = 0; rank > 0 && i < m_outputs.size(); ++i) {
        if (m_outputs[i].rank == rank) {
            output = i;
            break;
        }
    }
    if (output == m_outputs.size()) {
        m_outputs.push_back({static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size()), rank});
        m_texts.append(text);
    }
    if (direct != nullptr) {
        *direct = static_cast<std::int32_t>(output);
    } else {
        m_longer[data[0]] = static_cast<std::uint8_t>(m_longer[data[0]] | 1U << (bytes.size() - 3));
        insertSlot(keyOf(data, bytes.size()), output);
    }
}

void TableDecoder::decode(std::string_view bytes, std::u16string& out) const
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char first = data[i];
        std::int32_t found = -1;
        std::size_t length = 0;
        // Longest first; at equal length the stored output already has the highest rank.
        for (unsigned lengths = m_longer[first]; lengths != 0 && found < 0;) {
            const unsigned bit = 31U - static_cast<unsigned>(__builtin_clz(lengths));
            lengths &= ~(1U << bit);
            const std::size_t n = bit + 3;
            if (n > size - i)
                continue;
            if (const Slot* slot = find(keyOf(data + i, n))) {
                found = static_cast<std::int32_t>(slot->output);
                length = n;
            }
        }
        if (found < 0 && m_pairBlock[first] >= 0 && i + 1 < size) {
            found = m_pairs[static_cast<std::size_t>(m_pairBlock[first])][data[i + 1]];
            length = 2;
        }
        if (found < 0) {
            found = m_single[first];
            length = 1;
        }
        if (found >= 0) {
            const Output& output = m_outputs[static_cast<std::size_t>(found)];
            if (output.length == 1)
                out.push_back(m_texts[output.start]);
            else
                out.append(m_texts.data() + output.start, output.length);
        } else {
            static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
            const char16_t unknown[] = {u'<', kDigits[first >> 4], kDigits[first & 0xF], u'>'};
            out.append(unknown, 4);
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
