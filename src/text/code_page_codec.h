#pragma once
// The converters behind codepage.h. Internal to src/text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tabrix {

// Which of the 65,536 UTF-16 code units a code page holds; one bit each.
class RepresentableSet {
public:
    [[nodiscard]] bool contains(char16_t unit) const { return (m_bits[unit >> 6] >> (unit & 63)) & 1U; }
    void insert(char16_t unit) { m_bits[unit >> 6] |= std::uint64_t{1} << (unit & 63); }
    void erase(char16_t unit) { m_bits[unit >> 6] &= ~(std::uint64_t{1} << (unit & 63)); }

private:
    std::array<std::uint64_t, 1024> m_bits{};
};

class CodePageCodec {
public:
    virtual ~CodePageCodec() = default;
    // `undefined`, when given, receives the number of byte sequences the code page does not
    // define (each decoded as the default character).
    [[nodiscard]] virtual std::u16string decode(std::string_view bytes, std::size_t* undefined = nullptr) const = 0;
    // No best fit: what the code page does not hold becomes its "?".
    [[nodiscard]] virtual std::string encode(std::u16string_view text) const = 0;
    // encode(), appended to `out`.
    virtual void encodeOnto(std::u16string_view text, std::string& out) const { out += encode(text); }
    [[nodiscard]] bool canEncode(char16_t unit) const { return m_representable.contains(unit); }

protected:
    RepresentableSet m_representable;
};

// nullptr when neither ICU nor iconv can convert the code page (or it is 1200/1201/65001, done inline).
[[nodiscard]] std::unique_ptr<CodePageCodec> createCodec(std::uint16_t codePage);
// A quick filter that builds no table: false when the converter certainly reads these ASCII bytes
// as other characters (EBCDIC and the 7-bit national sets); true when it may not.
[[nodiscard]] bool mayReadAsciiAsItself(std::uint16_t codePage, std::string_view ascii);
// The bytes that begin a sequence of two or more, as the code page's tables would have them, found
// without building those tables; none for a one-byte code page.
[[nodiscard]] std::array<bool, 256> leadBytes(std::uint16_t codePage);
// Cheap test for IsValidCodePage: opens the converter without building any table.
[[nodiscard]] bool converterExists(std::uint16_t codePage);

} // namespace tabrix
