// Decoding bytes through a table: longest match, the markup for control codes and unknown bytes.

#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "text/utf.h"
#include "use_fixture.h"

#include <gtest/gtest.h>

namespace tabrix::testing {
namespace {

struct DecodeCase {
    const char* name;
    std::vector<std::u16string> lines;
    std::string bytes;      // hexadecimal
    std::u16string expected;
    bool littleEndian = false;
    std::u16string extraList = {};
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheTextTheGameShows)
{
    const DecodeCase& c = GetParam();
    const auto table = tableOf(c.lines, c.littleEndian, c.extraList);
    const TableDecoder decoder(collectTableCodes(*table));
    EXPECT_EQ(toUtf8(decoder.decode(bytesOf(c.bytes))), toUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Decode,
    ::testing::Values(
        DecodeCase{"OneByteCodes", {u"41=A", u"42=B"}, "41 42 41", u"ABA"},
        DecodeCase{"TwoByteCodes", {u"41=A", u"8140=\u3042", u"8141=\u3044"}, "81 40 41 81 41", u"\u3042A\u3044"},
        DecodeCase{"ThreeAndFourByteCodes", {u"818283=T", u"81828384=F", u"41=A"}, "81 82 83 81 82 83 84 41",
                   u"TFA"},
        DecodeCase{"LongestCodeWins", {u"81=X", u"8140=Y", u"814041=Z"}, "81 40 81 81 40 41 81 42",
                   u"YXZX<42>"},
        DecodeCase{"UnknownByteAsHex", {u"41=A"}, "41 FF 0A 41", u"A<FF><0A>A"},
        DecodeCase{"CodeCutOffByTheEnd", {u"8140=X"}, "81 40 81", u"X<81>"},
        DecodeCase{"MultiCharacterText", {u"80=the ", u"81=and"}, "80 81", u"the and"},
        DecodeCase{"LineBreakCode", {u"41=A", u"0D 0A", u"0A"}, "41 0D 0A 41 0A", u"A\nA\n"},
        DecodeCase{"Terminator", {u"41=A", u"ends", u"00", u"FF FF"}, "41 00 41 FF FF", u"A<END>\nA<END>\n"},
        DecodeCase{"TerminatorBeatsLineBreakAndCode", {u"00=N", u"00", u"ends", u"00"}, "00", u"<END>\n"},
        DecodeCase{"LineBreakBeatsCode", {u"0A=L", u"0A"}, "0A", u"\n"},
        DecodeCase{"LongerCodeBeatsTerminator", {u"0000=Z", u"ends", u"00"}, "00 00 00", u"Z<END>\n"},
        DecodeCase{"InvertedBlock", {u"8140=X", u"8240=Y"}, "81 40 82 40", u"XY", true},
        DecodeCase{"ExtraListCode", {u"41=A"}, "41 43 45 41", u"AQA", false, u"43=Q\r\n45=\r\n"},
        DecodeCase{"CellBeatsDuplicateInExtraList", {u"41=A", u"41=B"}, "41", u"A"},
        DecodeCase{"EmptyData", {u"41=A"}, "", u""},
        DecodeCase{"EmptyTable", {}, "41 00", u"<41><00>"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabrix::testing
