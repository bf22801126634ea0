// The byte order a table file shows: characters at their own codes, then how its codes fall into
// blocks, then nothing (the caller's order).

#include "document/byte_order_evidence.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tabrix {
namespace {

std::string hex(unsigned value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

std::u16string kana(int i)
{
    return std::u16string(1, static_cast<char16_t>(u'\u3042' + 2 * i));
}

// Shift-JIS kana at their own codes, as written or backwards.
std::vector<std::u16string> ownCodes(int count, bool backwards)
{
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string bytes = encodeText(932, kana(i));
        const unsigned code = static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
        const unsigned written = backwards ? (code & 0xFF) << 8 | code >> 8 : code;
        const std::string digits = hex(written, 4);
        lines.push_back(std::u16string(digits.begin(), digits.end()) + u"=" + kana(i));
    }
    return lines;
}

// Game codes 0x0100 on, written in either order: big-endian they fill block 01**.
std::vector<std::u16string> gameCodes(int count, bool littleEndian)
{
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
        const unsigned value = 0x0100 + static_cast<unsigned>(i);
        const std::string digits = littleEndian ? hex((value & 0xFF) << 8 | value >> 8, 4) : hex(value, 4);
        lines.push_back(std::u16string(digits.begin(), digits.end()) + u"=" + kana(i % 40));
    }
    return lines;
}

// Half-width kana with a voiced mark, each two one-byte codes: read backwards they fall into two
// blocks (**DE, **DF), where as written they fill one block each.
std::vector<std::u16string> voicedKana()
{
    std::vector<std::u16string> lines{u"B6=\uFF76", u"DE=\uFF9E", u"DF=\uFF9F"};
    const char16_t* voiced = u"がぎぐげござじずぜぞだぢづでどばびぶべぼ";
    for (int i = 0; i < 20; ++i) {
        const unsigned lead = i < 15 ? 0xB6 + i : 0xCA + (i - 15);
        const std::string digits = hex(lead, 2) + "DE";
        lines.push_back(std::u16string(digits.begin(), digits.end()) + u"=" + voiced[i]);
    }
    for (int i = 0; i < 5; ++i) {
        const std::string digits = hex(0xCA + i, 2) + "DF";
        lines.push_back(std::u16string(digits.begin(), digits.end()) + u"=" + static_cast<char16_t>(u'ぱ' + 3 * i));
    }
    return lines;
}

struct Case {
    const char* name;
    std::vector<std::u16string> lines;
    std::uint16_t codePage;
    bool littleEndianByDefault;
    bool littleEndian;
    ByteOrderFoundBy foundBy;
};

class ByteOrderEvidenceTest : public ::testing::TestWithParam<Case> {};

TEST_P(ByteOrderEvidenceTest, FindsTheOrderTheFileShows)
{
    const Case& c = GetParam();
    LineList lines;
    for (const std::u16string& line : c.lines)
        lines.push_back(line);
    const FoundByteOrder found = findByteOrder(byteOrderEvidence(lines, c.codePage), c.littleEndianByDefault);
    EXPECT_EQ(found.littleEndian, c.littleEndian);
    EXPECT_STREQ(byteOrderFoundByName(found.foundBy), byteOrderFoundByName(c.foundBy));
}

std::vector<std::u16string> withChanceOwnCode()
{
    // Big-endian game codes of three blocks, one of which happens to be a kana's code backwards.
    std::vector<std::u16string> lines;
    for (int i = 0; i < 60; ++i) {
        const std::string digits = hex(0x9940 + static_cast<unsigned>(i), 4);
        lines.push_back(std::u16string(digits.begin(), digits.end()) + u"=" + kana(i % 40));
    }
    lines.push_back(ownCodes(1, true).front());
    return lines;
}

using enum ByteOrderFoundBy;

INSTANTIATE_TEST_SUITE_P(
    Tables, ByteOrderEvidenceTest,
    ::testing::Values(Case{"OwnCodes", ownCodes(40, false), 932, true, false, OwnCodes},
                      Case{"OwnCodesBackwards", ownCodes(40, true), 932, false, true, OwnCodes},
                      Case{"TwoOwnCodesBackwards", ownCodes(2, true), 932, false, true, OwnCodes},
                      // A UTF-8 file's codes are a game's: compared in Shift-JIS.
                      Case{"OwnCodesBackwardsInUtf8", ownCodes(40, true), kUtf8, false, true, OwnCodes},
                      Case{"VoicedKanaAreNotFooledByBlocks", voicedKana(), 932, false, false, OwnCodes},
                      Case{"VoicedKanaInUtf8", voicedKana(), kUtf8, true, false, OwnCodes},
                      Case{"GameCodesLittleEndian", gameCodes(40, true), kUtf8, false, true, Blocks},
                      Case{"GameCodesBigEndian", gameCodes(40, false), kUtf8, true, false, Blocks},
                      Case{"AChanceOwnCodeIsNoEvidence", withChanceOwnCode(), 932, true, false, Blocks},
                      Case{"AFewBlocksShowNothing", gameCodes(6, true), kUtf8, false, false, Default},
                      Case{"AFewBlocksTakeTheDefault", gameCodes(6, false), kUtf8, true, true, Default},
                      Case{"OneByteCodes", {u"41=A", u"42=B"}, 1251, true, true, Default}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabrix
