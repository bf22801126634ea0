// The 14 code pages Microsoft publishes its own conversion tables for ("WindowsBestFit", in
// tests/data/codepages/bestfit): every code they define reads as Windows reads it, and a character
// is written exactly when Windows writes it as a code that reads back as the same character.

#include "best_fit_table.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace tabrix {
namespace {

struct WindowsCase {
    std::uint16_t codePage;
    std::size_t readButNotWritten;   // codes whose character Windows writes as another code
};

class WindowsCodePageTest : public testing::TestWithParam<WindowsCase> {
protected:
    void SetUp() override
    {
        m_table = readBestFitTable(GetParam().codePage);
        ASSERT_GE(m_table.decode.size(), 256U) << "cannot read the bestfit file of " << GetParam().codePage;
    }

    [[nodiscard]] bool roundTrip(char16_t unit, std::uint16_t& code) const { return m_table.roundTrip(unit, code); }

    BestFitTable m_table;
};

TEST_P(WindowsCodePageTest, EveryDefinedCodeReadsAsWindowsReadsItAndWritesBack)
{
    const std::uint16_t codePage = GetParam().codePage;
    std::string allCodes;
    std::u16string allUnits;
    std::string writtenBack;
    std::size_t notWrittenAsItself = 0;
    for (const auto& [code, unit] : m_table.decode) {
        allCodes += bytesOf(code);
        allUnits.push_back(unit);
        std::uint16_t written = 0;
        ASSERT_TRUE(roundTrip(unit, written)) << "the table reads " << hexBytes(bytesOf(code)) << " as a character it cannot write";
        writtenBack += bytesOf(written);
        notWrittenAsItself += written != code ? 1 : 0;
    }
    EXPECT_EQ(notWrittenAsItself, GetParam().readButNotWritten);

    // One call each way over every code at once: a code that read or wrote as the wrong number of
    // units or bytes would shift everything after it.
    const std::u16string decoded = decodeBytes(codePage, allCodes);
    ASSERT_EQ(decoded.size(), allUnits.size());
    std::size_t offset = 0;
    for (const auto& [code, unit] : m_table.decode) {
        const char16_t got = decoded[offset++];
        ASSERT_EQ(static_cast<unsigned>(got), static_cast<unsigned>(unit)) << "code " << hexBytes(bytesOf(code));
    }
    EXPECT_EQ(hexBytes(encodeText(codePage, decoded)), hexBytes(writtenBack));
}

TEST_P(WindowsCodePageTest, ExactlyTheRoundTripCharactersAreInTheCodePage)
{
    const std::uint16_t codePage = GetParam().codePage;
    std::u16string notWritten;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto unit = static_cast<char16_t>(c);
        std::uint16_t code = 0;
        const bool writable = unit == u'?' || ((unit < 0xD800 || unit > 0xDFFF) && roundTrip(unit, code));
        ASSERT_EQ(IsCharInCodePage(unit, codePage), writable) << std::hex << "U+" << static_cast<unsigned>(unit);
        if (!writable)
            notWritten.push_back(unit);
    }
    // Best-fit substitutes too become the default character.
    EXPECT_EQ(encodeText(codePage, notWritten), std::string(notWritten.size(), '?'));
}

INSTANTIATE_TEST_SUITE_P(
    BestFitTables, WindowsCodePageTest,
    testing::Values(WindowsCase{874, 0}, WindowsCase{932, 403}, WindowsCase{936, 0}, WindowsCase{949, 0},
                    WindowsCase{950, 10}, WindowsCase{1250, 0}, WindowsCase{1251, 0}, WindowsCase{1252, 0},
                    WindowsCase{1253, 0}, WindowsCase{1254, 0}, WindowsCase{1255, 0}, WindowsCase{1256, 0},
                    WindowsCase{1257, 0}, WindowsCase{1258, 0}),
    [](const testing::TestParamInfo<WindowsCase>& info) { return "cp" + std::to_string(info.param.codePage); });

// The bytes real tables hold that the older published tables call undefined.
TEST(WindowsCodePages, BytesTheOlderTablesLeaveUndefinedRoundTrip)
{
    struct Case {
        std::uint16_t codePage;
        std::string bytes;
        char16_t unit;
    };
    for (const Case& c : {Case{1251, "\x98", u'\u0098'}, Case{1252, "\x81", u'\u0081'}, Case{1252, "\x9D", u'\u009D'},
                          Case{1257, "\xA1", u'\uF8FC'}, Case{1257, "\xA5", u'\uF8FD'}, Case{874, "\xDB", u'\uF8C1'},
                          Case{932, "\xF0\x40", u'\uE000'}, Case{932, "\xF9\xFC", u'\uE757'},
                          Case{932, "\xA0", u'\uF8F0'}, Case{936, "\x80", u'\u20AC'}}) {
        EXPECT_EQ(decodeBytes(c.codePage, c.bytes), std::u16string(1, c.unit)) << c.codePage << " " << hexBytes(c.bytes);
        EXPECT_EQ(hexBytes(encodeText(c.codePage, std::u16string(1, c.unit))), hexBytes(c.bytes)) << c.codePage;
        EXPECT_TRUE(IsCharInCodePage(c.unit, c.codePage)) << c.codePage << " " << hexBytes(c.bytes);
    }
    // Undefined pairs and cut-off lead bytes still read as the default character.
    EXPECT_EQ(decodeBytes(932, "\x85\x40"), u"\u30FB");
    EXPECT_EQ(decodeBytes(932, "A\x81"), u"A\u30FB");
    EXPECT_EQ(decodeBytes(936, "\x81\x7F"), u"?\u007F");
}

// Every byte sequence read as the default character is counted; a "?" of the text is not.
TEST(CodePageLayer, CountsTheByteSequencesTheCodePageDoesNotDefine)
{
    struct Case {
        std::uint16_t codePage;
        std::string bytes;
        std::size_t undefined;
    };
    for (const Case& c : {Case{1252, "a?b", 0}, Case{1253, "\xAA\xD2x", 0}, Case{20127, "a\x80", 1}, Case{932, "\x85\x40" "A\x81", 2},
                          Case{936, "\x81\x7F", 1}, Case{65001, "a\xC3(\xFF\xE2\x82", 3}, Case{65001, "\xEF\xBF\xBD", 0},
                          Case{1200, "a\0b", 1}, Case{1201, "\0a", 0}, Case{20932, "\xA1\xA1\x8E", 1}}) {
        std::size_t undefined = 99;
        (void)decodeBytes(c.codePage, c.bytes, &undefined);
        EXPECT_EQ(undefined, c.undefined) << c.codePage << " " << hexBytes(c.bytes);
    }
}

} // namespace
} // namespace tabrix
