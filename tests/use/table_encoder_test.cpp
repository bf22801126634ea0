// Encoding text through a table: longest text first, first code of a shared text, markup back to bytes.

#include "use/table_codes.h"
#include "use/table_encoder.h"
#include "use_fixture.h"

#include <gtest/gtest.h>

namespace tabrix::testing {
namespace {

struct EncodeCase {
    const char* name;
    std::vector<std::u16string> lines;
    std::u16string text;
    std::string expected;   // hexadecimal bytes
    bool littleEndian = false;
    std::u16string extraList = {};
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, WritesTheCodesOfTheText)
{
    const EncodeCase& c = GetParam();
    const auto table = tableOf(c.lines, c.littleEndian, c.extraList);
    const TableEncoder encoder(collectTableCodes(*table));
    const EncodeResult result = encoder.encode(c.text);
    EXPECT_TRUE(result.uncovered.empty());
    EXPECT_EQ(hexOf(result.bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Encode,
    ::testing::Values(
        EncodeCase{"OneAndTwoByteCodes", {u"41=A", u"8140=\u3042"}, u"A\u3042A", "41 81 40 41"},
        EncodeCase{"LongestTextFirst", {u"41=t", u"42=th", u"43=the", u"44=e"}, u"thethe", "43 43"},
        EncodeCase{"ShorterTextWhereTheLongerLeavesACharacterUncovered", {u"41=a", u"42=ab", u"43=bc"}, u"abc",
                   "41 43"},
        EncodeCase{"SharedTextTakesTheFirstCodeInTabOrder", {u"8141=A", u"41=A"}, u"A", "81 41"},
        EncodeCase{"SharedTextTakesTheFirstCellInItsBlock", {u"42=A", u"41=A"}, u"A", "41"},
        EncodeCase{"FourByteCode", {u"81828384=F"}, u"F", "81 82 83 84"},
        EncodeCase{"LineBreakTakesTheFirstLineBreakCode", {u"41=A", u"0D 0A", u"0A"}, u"A\nA\r\nA\rA",
                   "41 0D 0A 41 0D 0A 41 0D 0A 41"},
        EncodeCase{"EndTakesTheFirstTerminatorWithItsLineBreak", {u"41=A", u"0A", u"ends", u"00", u"FF"},
                   u"A<END>\nA<END>A\n", "41 00 41 00 41 0A"},
        EncodeCase{"HexMarkupWritesTheByte", {u"41=A"}, u"A<7F><ff>A", "41 7F FF 41"},
        EncodeCase{"MarkupWinsATieWithACodeText", {u"FF=<END>", u"ends", u"00"}, u"<END>", "00"},
        EncodeCase{"EndIsATextWithoutTerminators", {u"FF=<END>"}, u"<END>", "FF"},
        EncodeCase{"LongerCodeTextBeatsMarkup", {u"FE=<41>x"}, u"<41>x", "FE"},
        EncodeCase{"InvertedBlock", {u"8140=X"}, u"X", "81 40", true},
        EncodeCase{"ExtraListCode", {u"41=A"}, u"AQ", "41 43", false, u"43=Q\r\n45=\r\n"},
        EncodeCase{"SurrogatePairText", {u"41=\U0001F600"}, u"\U0001F600", "41"},
        EncodeCase{"EmptyText", {u"41=A"}, u"", ""}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(EncodeUncovered, EveryUncoveredCharacterWithLineAndColumnAndNoBytes)
{
    const auto table = tableOf({u"41=A", u"42=B", u"0A"});
    const EncodeResult result = TableEncoder(collectTableCodes(*table)).encode(u"AZB\nA\U0001F600\u00E9\r\nq");
    ASSERT_EQ(result.uncovered.size(), 4U);
    EXPECT_EQ(result.uncovered[0].line, 1);
    EXPECT_EQ(result.uncovered[0].column, 2);
    EXPECT_EQ(result.uncovered[0].character, U'Z');
    EXPECT_EQ(result.uncovered[1].line, 2);
    EXPECT_EQ(result.uncovered[1].column, 2);
    EXPECT_EQ(result.uncovered[1].character, U'\U0001F600');
    EXPECT_EQ(result.uncovered[2].column, 3);   // the pair before counts as one column
    EXPECT_EQ(result.uncovered[2].character, U'\u00E9');
    EXPECT_EQ(result.uncovered[3].line, 3);
    EXPECT_EQ(result.uncovered[3].column, 1);
    EXPECT_TRUE(result.bytes.empty());
}

TEST(EncodeUncovered, LineBreakWithoutLineBreakCode)
{
    const auto table = tableOf({u"41=A"});
    const EncodeResult result = TableEncoder(collectTableCodes(*table)).encode(u"A\r\nA");
    ASSERT_EQ(result.uncovered.size(), 1U);
    EXPECT_EQ(result.uncovered[0].line, 1);
    EXPECT_EQ(result.uncovered[0].column, 2);
    EXPECT_EQ(result.uncovered[0].character, U'\r');
}

} // namespace
} // namespace tabrix::testing
