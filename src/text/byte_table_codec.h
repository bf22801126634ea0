#pragma once
// Stateless code pages of one- and two-byte characters, converted through lookup tables that are
// built once from a converter (ICU or iconv) and then used without it: decoding a multi-megabyte
// table is a loop over bytes, and "can this character be written" is one bit test.

#include "text/big_buffer.h"
#include "text/code_page_codec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// One character at a time through the real converter; only used while building the tables.
class ByteProber {
public:
    enum class Decoded { Unit, Incomplete, Invalid, SeveralUnits };
    virtual ~ByteProber() = default;
    // Unit: the bytes, all of them, make exactly one UTF-16 code unit.
    [[nodiscard]] virtual Decoded decode(std::string_view bytes, char16_t& unit) = 0;
    // The exact mapping of the unit, without substitutes; false when there is none.
    [[nodiscard]] virtual bool encode(char16_t unit, std::string& bytes) = 0;
    // A quick filter for encode(): false when the unit certainly has no mapping.
    [[nodiscard]] virtual bool mayEncode(char16_t) { return true; }
};

class ByteTableCodec final : public CodePageCodec {
public:
    // nullptr when the converter is not of this kind (a byte decodes to more than one unit,
    // or a character needs more than two bytes). defaultUnit is what undecodable bytes become.
    [[nodiscard]] static std::unique_ptr<ByteTableCodec> build(ByteProber& prober, char16_t defaultUnit);

    [[nodiscard]] std::u16string decode(std::string_view bytes, std::size_t* undefined = nullptr) const override;
    [[nodiscard]] std::string encode(std::u16string_view text) const override;
    void encodeOnto(std::u16string_view text, std::string& out) const override;

public: // corrections to the converter's tables
    void mapRoundTrip(std::uint16_t code, char16_t unit);   // code: one byte, or lead << 8 | trail
    void mapDecodeOnly(std::uint16_t code, char16_t unit);
    void unmapUnit(char16_t unit);                          // no longer written; still read where it was

private:
    static constexpr char16_t kUndefined = 0xFFFF;   // a noncharacter: never the target of a mapping
    static constexpr std::int16_t kNoBlock = -1;

    ByteTableCodec();
    [[nodiscard]] bool setDecode(std::uint16_t code, char16_t unit);
    void finish();

    std::array<char16_t, 256> m_single{};              // single bytes; default unit when undefined
    std::array<std::uint8_t, 256> m_singleUndefined{}; // 1 for the single bytes the code page does not define
    std::array<std::int16_t, 256> m_block{};           // lead byte -> index into m_double, or kNoBlock
    std::vector<std::array<char16_t, 256>> m_double;   // kUndefined where the pair is undefined
    std::array<bool, 256> m_trail{};                   // bytes that end some defined pair
    ZeroedTable<std::uint16_t> m_encode{0x10000};     // valid where representable
    std::string m_defaultBytes;                        // the code page's own "?"
    char16_t m_defaultUnit = u'?';
};

} // namespace tabrix
