#include "document/hex.h"

#include <gtest/gtest.h>

namespace tabrix {
namespace {

struct ParseCase {
    std::u16string text;
    std::uint32_t value;
    bool error;
};

TEST(ParseHex, AcceptsUpToEightAsciiDigitsOfEitherCase)
{
    const ParseCase cases[] = {
        {u"41", 65, false},
        {u"ff", 255, false},
        {u"FF", 255, false},
        {u"0", 0, false},
        {u"FFFFFFFF", 0xFFFFFFFFu, false},
        {u"0000000A", 10, false},
        {u"", 0, true},
        {u"123456789", 0, true},          // nine digits
        {u"1G", 0, true},
        {u" 1", 0, true},
        {u"\uFF11", 0, true},             // full-width digit one
        {u"\u0430", 0, true},             // Cyrillic a
        {u"A\u0660", 0, true},            // Arabic-Indic zero
    };
    for (const ParseCase& c : cases) {
        const HexValue result = ParseHex(c.text);
        EXPECT_EQ(result.value, c.value) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(result.error, c.error) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(HexLineChecks, AcceptOnlyUpperCaseDigitsAndTheirSeparator)
{
    EXPECT_TRUE(IsCodeListLine(u"0D 0A"));
    EXPECT_TRUE(IsCodeListLine(u"  "));
    EXPECT_TRUE(IsCodeListLine(u"0"));
    EXPECT_FALSE(IsCodeListLine(u"0d"));
    EXPECT_FALSE(IsCodeListLine(u""));
    EXPECT_FALSE(IsCodeListLine(u"0D\t0A"));

    EXPECT_TRUE(IsTabPrefix(u"81**"));
    EXPECT_TRUE(IsTabPrefix(u"**"));
    EXPECT_TRUE(IsTabPrefix(u"**81"));
    EXPECT_FALSE(IsTabPrefix(u"8a**"));
    EXPECT_FALSE(IsTabPrefix(u""));
    EXPECT_FALSE(IsTabPrefix(u"81 **"));
}

TEST(HexFormatting, PadsOnTheLeftAndUsesUpperCase)
{
    EXPECT_EQ(hexByte(0), u"00");
    EXPECT_EQ(hexByte(10), u"0A");
    EXPECT_EQ(hexByte(255), u"FF");
    EXPECT_EQ(hexDigits(0x81, 4), u"0081");
    EXPECT_EQ(hexDigits(0x100, 2), u"100");
    EXPECT_EQ(hexDigits(0xFFFFFFFFu, 2), u"FFFFFFFF");
    EXPECT_EQ(hexDigits(0, 0), u"0");
}

} // namespace
} // namespace tabrix
