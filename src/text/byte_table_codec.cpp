/*
 * Converts between bytes and UTF-16 with lookup tables, after filling those tables by questioning
 * a converter one code at a time. build() asks what each byte and each lead-trail pair reads as,
 * then asks how those same characters are written, and keeps only the answers that agree in both
 * directions. Corrections may then change single entries, after which decode() and encodeOnto()
 * read the tables without changing them. The lead bytes found by build() are fixed from then on,
 * and the bytes written for an unrepresentable character are recomputed by finish() whenever the
 * encoding side changes.
 */
#include "text/byte_table_codec.h"
#include "text/big_buffer.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <bit>

namespace tabrix {

ByteTableCodec::ByteTableCodec()
{
    m_block.fill(kNoBlock);
}

std::unique_ptr<ByteTableCodec> ByteTableCodec::build(ByteProber& prober, char16_t defaultUnit)
{
    std::unique_ptr<ByteTableCodec> codec(new ByteTableCodec());
    codec->m_defaultUnit = defaultUnit;

    // The units some code reads as: only they can come back unchanged, so only they are worth
    // asking the converter to write (a few hundred probes for a one-byte code page, not 65,536).
    std::array<std::uint64_t, 1024> decoded{};   // bit u % 64 of word u / 64
    // U+0041 is 65, so it sets bit 1 of word 1; the loop over the words below gets it back as 1 *
    // 64 + 1.
    const auto markDecoded = [&decoded](char16_t u) { decoded[u >> 6] |= std::uint64_t{1} << (u & 63); };
    std::string bytes(1, '\0');
    char16_t unit = 0;
    for (int b = 0; b < 256; ++b) {
        bytes[0] = static_cast<char>(b);
        switch (prober.decode(bytes, unit)) {
        case ByteProber::Decoded::Unit:
            codec->m_single[b] = unit;
            markDecoded(unit);
            break;
        // A byte that is incomplete by itself is a lead byte. Its block starts out wholly
        // undefined, and the second pass fills in the trail bytes the converter accepts.
        case ByteProber::Decoded::Incomplete:
            codec->m_block[b] = static_cast<std::int16_t>(codec->m_double.size());
            codec->m_double.emplace_back().fill(kUndefined);
            break;
        case ByteProber::Decoded::Invalid:
            codec->m_single[b] = defaultUnit;
            codec->m_singleUndefined[b] = 1;
            break;
        // A table entry holds one unit, so a converter that makes more of a byte or a pair cannot
        // be represented, and the whole build is given up.
        case ByteProber::Decoded::SeveralUnits:
            return nullptr;
        }
    }
    bytes.resize(2);
    for (int lead = 0; lead < 256; ++lead) {
        if (codec->m_block[lead] == kNoBlock)
            continue;
        bytes[0] = static_cast<char>(lead);
        for (int trail = 0; trail < 256; ++trail) {
            bytes[1] = static_cast<char>(trail);
            const auto result = prober.decode(bytes, unit);
            if (result == ByteProber::Decoded::SeveralUnits)
                return nullptr;
            if (result == ByteProber::Decoded::Unit) {
                codec->m_double[codec->m_block[lead]][trail] = unit;
                codec->m_trail[trail] = true;
                markDecoded(unit);
            }
        }
    }

    // Only characters that come back unchanged are written: that is what "no best fit" means.
    std::string encoded;
    for (std::uint32_t w = 0; w < decoded.size(); ++w) {
        // Each round clears the lowest set bit, so the loop runs once for each marked character
        // and in ascending order.
        for (std::uint64_t bits = decoded[w]; bits != 0; bits &= bits - 1) {
            const std::uint32_t u = w * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
            const auto candidate = static_cast<char16_t>(u);
            // A surrogate is only half a character. Unless a correction maps it, encodeOnto()
            // writes the default bytes for each half of a pair.
            if (U16_IS_SURROGATE(candidate) || !prober.mayEncode(candidate))
                continue;
            encoded.clear();
            if (!prober.encode(candidate, encoded) || encoded.empty() || encoded.size() > 2)
                continue;
            char16_t back = 0;
            // Several codes may read as the same character, but the converter writes just one of
            // them. The others stay readable and are never produced.
            if (prober.decode(encoded, back) != ByteProber::Decoded::Unit || back != candidate)
                continue;
            // A code above 0xFF is lead << 8 | trail; encodeOnto() tells the two lengths apart by
            // that alone.
            codec->m_encode[u] = encoded.size() == 1
                ? static_cast<std::uint8_t>(encoded[0])
                : static_cast<std::uint16_t>(static_cast<std::uint8_t>(encoded[0]) << 8 | static_cast<std::uint8_t>(encoded[1]));
            codec->m_representable.insert(candidate);
        }
    }
    // A code the converter reads as the default character, other than the one that character is
    // written as, stands for nothing: Windows' own tables spell some undefined codes that way.
    const std::uint32_t defaultCode = codec->m_representable.contains(defaultUnit) ? codec->m_encode[defaultUnit] : 0x10000U;
    for (std::uint32_t b = 0; b < 256; ++b) {
        if (codec->m_block[b] == kNoBlock && codec->m_single[b] == defaultUnit && b != defaultCode)
            codec->m_singleUndefined[b] = 1;
        if (codec->m_block[b] == kNoBlock)
            continue;
        // The trail bytes recorded while probing are kept, so a pair that becomes undefined here
        // is still consumed as two bytes by decode().
        auto& pairs = codec->m_double[static_cast<std::size_t>(codec->m_block[b])];
        for (std::uint32_t trail = 0; trail < 256; ++trail)
            if (pairs[trail] == defaultUnit && (b << 8 | trail) != defaultCode)
                pairs[trail] = kUndefined;
    }
    codec->finish();
    return codec;
}

// Works out the bytes for an unrepresentable character from the current tables, so it has to run
// after each change to what is written. In EBCDIC code page 37, for example, the question mark is
// 0x6F, not the ASCII 0x3F. Where the page has no question mark, the plain '?' byte is used.
void ByteTableCodec::finish()
{
    m_defaultBytes.clear();
    if (m_representable.contains(u'?')) {
        const std::uint16_t code = m_encode[u'?'];
        if (code > 0xFF)
            m_defaultBytes.push_back(static_cast<char>(code >> 8));
        m_defaultBytes.push_back(static_cast<char>(code & 0xFF));
    } else {
        m_defaultBytes.assign(1, '?');
    }
}

// Changes what an existing code reads as, and refuses a code that does not fit the lead bytes: a
// lead byte alone, or a pair whose first byte is not a lead. The character side is left to the
// caller.
bool ByteTableCodec::setDecode(std::uint16_t code, char16_t unit)
{
    if (code <= 0xFF) {
        if (m_block[code] != kNoBlock)
            return false;
        m_single[code] = unit;
        m_singleUndefined[code] = 0;
        return true;
    }
    const std::int16_t block = m_block[code >> 8];
    if (block == kNoBlock)
        return false;
    m_double[block][code & 0xFF] = unit;
    m_trail[code & 0xFF] = true;
    return true;
}

// Makes the code and the unit stand for each other. An older code of the same unit still reads as
// it but is no longer written. A code that setDecode() refuses leaves all the tables as they were.
void ByteTableCodec::mapRoundTrip(std::uint16_t code, char16_t unit)
{
    // Read before setDecode() overwrites the entry. An undefined single byte yields the default
    // unit here, which loses its own encoding only if it was written as this very code.
    const char16_t previous = code <= 0xFF ? m_single[code]
        : m_block[code >> 8] == kNoBlock  ? kUndefined
                                          : m_double[m_block[code >> 8]][code & 0xFF];
    if (!setDecode(code, unit))
        return;
    // The character the code stood for before is no longer written as that code.
    if (previous != kUndefined && previous != unit && m_representable.contains(previous) && m_encode[previous] == code)
        m_representable.erase(previous);
    m_encode[unit] = code;
    m_representable.insert(unit);
    finish();
}

// The encoding side is untouched, so finish() is not needed; a code that does not fit the lead
// bytes is ignored.
void ByteTableCodec::mapDecodeOnly(std::uint16_t code, char16_t unit)
{
    (void)setDecode(code, unit);
}

void ByteTableCodec::unmapUnit(char16_t unit)
{
    m_representable.erase(unit);
    finish();
}

std::u16string ByteTableCodec::decode(std::string_view bytes, std::size_t* undefined) const
{
    std::u16string out;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t bad = 0;
    {
        // The inner block ends the writer's life before out is returned: its destructor trims the
        // string or appends the last piece.
        PieceWriter<std::u16string> writer(out, n);   // never more units than bytes
        constexpr std::size_t kPiece = PieceWriter<std::u16string>::kPiece;
        // With no lead bytes each byte gives exactly one unit, so the loop needs no branches and
        // adds up the undefined flags as numbers.
        if (m_double.empty()) {
            for (std::size_t at = 0; at < n; at += kPiece) {
                const std::size_t count = std::min(kPiece, n - at);
                char16_t* o = writer.room(count);
                for (std::size_t i = 0; i < count; ++i) {
                    o[i] = m_single[in[at + i]];
                    bad += m_singleUndefined[in[at + i]];
                }
                writer.wrote(count);
            }
        } else {
            // A piece at a time, through a pointer of its own: no more units than bytes.
            std::size_t i = 0;
            while (i < n) {
                // A pair may straddle stop: a lead byte at 16383 also takes byte 16384, and the
                // next piece starts at 16385. The room still suffices, as that pair yields one
                // unit for a byte already counted.
                const std::size_t stop = i + std::min(kPiece, n - i);
                char16_t* const start = writer.room(stop - i);
                char16_t* o = start;
                while (i < stop) {
                    const unsigned char b = in[i];
                    const std::int16_t block = m_block[b];
                    if (block == kNoBlock) {
                        *o++ = m_single[b];
                        bad += m_singleUndefined[b];
                        ++i;
                    } else if (i + 1 == n) {
                        *o++ = m_defaultUnit;   // a lead byte cut off by the end of the data
                        ++bad;
                        ++i;
                    } else {
                        const unsigned char t = in[i + 1];
                        const char16_t unit = m_double[block][t];
                        if (unit != kUndefined) {
                            *o++ = unit;
                            i += 2;
                        } else {
                            // An undefined pair is one bad character; a byte that can never be a
                            // trail byte (a line break, say) is not swallowed with it.
                            *o++ = m_defaultUnit;
                            ++bad;
                            // If no pair ends in 0x0D, a lead byte followed by 0x0D gives one
                            // default unit, and 0x0D is then read as a character of its own.
                            i += m_trail[t] ? 2 : 1;
                        }
                    }
                }
                writer.wrote(static_cast<std::size_t>(o - start));
            }
        }
    }
    if (undefined != nullptr)
        *undefined = bad;
    return out;
}

std::string ByteTableCodec::encode(std::u16string_view text) const
{
    std::string out;
    // Reserving the worst case first lets the resize in encodeOnto() work without moving the
    // string, and puts the huge-page advice ahead of the first write.
    reserveBig(out, text.size() * 2);
    encodeOnto(text, out);
    return out;
}

// Appends to what out already holds. The string is stretched to the longest possible result,
// filled through a raw pointer and cut back to what was written.
void ByteTableCodec::encodeOnto(std::u16string_view text, std::string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2);   // two bytes at most for a unit, the default's included
    char* o = out.data() + start;
    for (const char16_t unit : text) {
        if (m_representable.contains(unit)) {
            const std::uint16_t code = m_encode[unit];
            if (code > 0xFF)
                *o++ = static_cast<char>(code >> 8);
            *o++ = static_cast<char>(code & 0xFF);
        } else {
            for (const char c : m_defaultBytes)
                *o++ = c;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

} // namespace tabrix
