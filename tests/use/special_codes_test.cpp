// Other dialects' special codes put to work: end tokens, line breaks, control codes and table
// switches decoded, encoded back to the same bytes, and found in data.

#include "use/encoded_search.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_encoder.h"
#include "text/utf.h"
#include "use_fixture.h"

#include <gtest/gtest.h>

namespace tabrix::testing {
namespace {

const std::vector<std::u16string> kMain = {u"48=H", u"49=I", u"50=P", u"51=Q", u"*FE", u"$F0=<COLOR>,1", u"/00=[END]"};

std::vector<std::u16string> with(std::vector<std::u16string> lines, const std::vector<std::u16string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

const std::vector<std::u16string> kKana = {u"@kana", u"A0=ka", u"A1=ki", u"48=X"};

struct RoundTripCase {
    const char* name;
    std::vector<std::u16string> lines;
    std::string bytes;   // hexadecimal
    std::u16string text;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class SpecialCodes : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SpecialCodes, DecodeAndEncodeBackToTheSameBytes)
{
    const RoundTripCase& c = GetParam();
    const TableSet set = setOf(c.lines);
    EXPECT_EQ(toUtf8(TableDecoder(set).decode(bytesOf(c.bytes))), toUtf8(c.text));
    const EncodeResult encoded = TableEncoder(set).encode(c.text);
    EXPECT_TRUE(encoded.uncovered.empty());
    EXPECT_EQ(hexOf(encoded.bytes), hexOf(bytesOf(c.bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SpecialCodes,
    ::testing::Values(
        RoundTripCase{"EndLineBreakAndControl", kMain, "48 49 FE 50 F0 05 51 00", u"HI\nP<COLOR><$05>Q[END]\n"},
        RoundTripCase{"ControlParametersAreBytesWhateverTheyAre", kMain, "F0 48 F0 00 00", u"<COLOR><$48><COLOR><$00>[END]\n"},
        RoundTripCase{"ControlCutByTheEndOfTheData", kMain, "48 F0", u"H<COLOR>"},
        RoundTripCase{"ControlWithoutLabelShowsItsBytes", {u"48=H", u"$F0=,2"}, "F0 01 02 48", u"<$F0><$01><$02>H"},
        RoundTripCase{"EndWithoutTextAndLineBreakWithText", {u"48=H", u"/FF", u"*FE=[BR]"}, "48 FE 48 FF",
                      u"H[BR]\nH<END>\n"},
        RoundTripCase{"UnknownByteAsDollarEscape", kMain, "48 77 49", u"H<$77>I"},
        RoundTripCase{"SwitchForACountOfCodes", with(with(kMain, {u"!F1=kana,2"}), kKana), "F1 A0 A1 48",
                      u"<$F1>kakiH"},
        RoundTripCase{"SwitchForACountEndsAtAByteTheTableLacks", with(with(kMain, {u"!F1=kana,3"}), kKana),
                      "F1 A0 49 00", u"<$F1>kaI[END]\n"},
        RoundTripCase{"SwitchUntilNoMatch", with(with(kMain, {u"!F2=kana,0"}), kKana), "F2 A0 A1 A0 48 49 FE",
                      u"<$F2>kakikaXI\n"},
        RoundTripCase{"SwitchUntilTheSwitchAgain", with(with(kMain, {u"!F3=kana,-1"}), kKana),
                      "F3 A0 77 48 F3 48", u"<$F3>ka<$77>X<$F3>H"},
        RoundTripCase{"TwoByteSwitchUntilAgain", with(with(kMain, {u"!F3F4=kana,-1"}), kKana), "F3 F4 A0 F3 A1 F3 F4 48",
                      u"<$F3><$F4>ka<$F3>ki<$F3><$F4>H"},
        RoundTripCase{"NestedSwitches",
                      with(with(kMain, {u"!F3=kana,-1"}), {u"@kana", u"A0=ka", u"A1=ki", u"!F4=sym,1", u"@sym", u"C0=*"}),
                      "F3 A0 F4 C0 A1 F3 48", u"<$F3>ka<$F4>*ki<$F3>H"},
        // Other tools dump "\n" in an entry's text as a line break, and read it back.
        RoundTripCase{"BackslashNInATextIsALineBreak", {u"48=H", u"/00=[END]", u"80=[line]\\n"}, "48 80 48 00",
                      u"H[line]\nH[END]\n"},
        RoundTripCase{"SwitchToAnUnknownTableIsItsBytes", with(kMain, {u"!F5=nowhere,2"}), "F5 48 49", u"<$F5>HI"},
        RoundTripCase{"SwitchesNestNoDeeperThanTheLimit", {u"48=H", u"!F1=loop,3", u"@loop", u"A0=a", u"!F1=loop,3"},
                      "F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 F1 A0 48",
                      u"<$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1><$F1>"
                      u"<$F1><$F1>aH"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

struct EncodeCase {
    const char* name;
    std::vector<std::u16string> lines;
    std::u16string text;
    std::string expected;   // hexadecimal
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class SpecialCodesEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(SpecialCodesEncode, ReadsTheMarkupBack)
{
    const EncodeCase& c = GetParam();
    const EncodeResult encoded = TableEncoder(setOf(c.lines)).encode(c.text);
    EXPECT_TRUE(encoded.uncovered.empty());
    EXPECT_EQ(hexOf(encoded.bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SpecialCodesEncode,
    ::testing::Values(
        EncodeCase{"LexmoraEscapeStillReads", kMain, u"H<77><$7a>", "48 77 7A"},
        EncodeCase{"EndWithoutItsLineBreak", kMain, u"Q[END]H", "51 00 48"},
        EncodeCase{"EndTextWinsATieWithACodeText", with(kMain, {u"F9=[END]"}), u"[END]", "00"},
        EncodeCase{"ParametersInLexmoraEscapes", kMain, u"<COLOR><05>", "F0 05"},
        EncodeCase{"EndWithNoBytesWritesNone", {u"48=H", u"/=[X]"}, u"H[X]\nH", "48 48"},
        EncodeCase{"CrLfAfterAnEnd", kMain, u"H[END]\r\nI", "48 00 49"},
        EncodeCase{"LineBreakTakesTheFirstLineBreakCode", {u"48=H", u"*FD", u"*FE"}, u"H\nH", "48 FD 48"}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(SpecialCodesEncodeUncovered, AControlLabelWithoutItsParametersIsNoCode)
{
    // The label stands for the code only with its parameter bytes, unless the text ends there.
    const EncodeResult result = TableEncoder(setOf(kMain)).encode(u"<COLOR>H");
    ASSERT_FALSE(result.uncovered.empty());
    EXPECT_EQ(result.uncovered[0].line, 1);
    EXPECT_EQ(result.uncovered[0].column, 1);
    EXPECT_TRUE(result.bytes.empty());
}

TEST(SpecialCodesEncodeUncovered, ACharacterNeitherTableWritesIsReportedWhereItStands)
{
    const TableSet set = setOf(with(with(kMain, {u"!F3=kana,-1"}), kKana));
    const EncodeResult result = TableEncoder(set).encode(u"H\n<$F3>kaZ");
    ASSERT_EQ(result.uncovered.size(), 1U);
    EXPECT_EQ(result.uncovered[0].line, 2);
    EXPECT_EQ(result.uncovered[0].column, 8);
    EXPECT_EQ(result.uncovered[0].character, U'Z');
}

using Hits = std::vector<std::pair<std::uint64_t, std::string>>;

Hits findIn(const TableCodes& codes, std::u16string_view text, std::string_view data)
{
    EncodedTextSearch search;
    std::string error;
    EXPECT_TRUE(search.prepare(codes, text, &error)) << error;
    Hits hits;
    search.run(data, 0, data.size(), [&](const EncodedHit& hit) {
        hits.emplace_back(hit.offset, hexOf(hit.bytes));
        return true;
    });
    return hits;
}

TEST(SpecialCodesFind, SpecialCodesTextsFindTheirBytes)
{
    const TableSet set = setOf(with(kMain, {u"*FD=[BR]", u"/=[NONE]"}));
    const TableCodes& codes = set.tables.front();
    const std::string data = bytesOf("48 49 FE 50 F0 05 51 00 48 F0 07 51 FD 48 77");
    EXPECT_EQ(findIn(codes, u"I\nP", data), (Hits{{1, "49 FE 50"}}));
    EXPECT_EQ(findIn(codes, u"Q[END]\nH", data), (Hits{{6, "51 00 48"}}));
    EXPECT_EQ(findIn(codes, u"Q[END]", data), (Hits{{6, "51 00"}}));
    // A label alone stands for any parameter bytes; with its escapes, for those.
    EXPECT_EQ(findIn(codes, u"<COLOR>Q", data), (Hits{{4, "F0 05 51"}, {9, "F0 07 51"}}));
    EXPECT_EQ(findIn(codes, u"<COLOR><$07>Q", data), (Hits{{9, "F0 07 51"}}));
    EXPECT_EQ(findIn(codes, u"Q[BR]", data), (Hits{{11, "51 FD"}}));
    EXPECT_EQ(findIn(codes, u"[NONE]H<$77>", data), (Hits{{13, "48 77"}}));
}

TEST(SpecialCodesFind, ATextOfNoBytesIsRefused)
{
    EncodedTextSearch search;
    std::string error;
    EXPECT_FALSE(search.prepare(setOf({u"/=[NONE]"}).tables.front(), u"[NONE]", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace tabrix::testing
