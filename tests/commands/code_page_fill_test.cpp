// The start field and the code page fill, checked against the published code page tables.

#include "commands/cell_fill.h"
#include "commands/code_page_fill.h"

#include "document/table_model.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tabrix {
namespace {

// One text typed in the start field and the outcome for a code page: either a code, or -1 with the
// message to show.
struct StartCase {
    const char* name;
    std::u16string text;
    std::uint16_t codePage;
    int code;                   // -1: refused
    const char16_t* warning;    // when refused
};

class StartCodeTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartCodeTest, ReadsTheStartField)
{
    const StartCase& c = GetParam();
    // The second argument is true for code pages whose codes must fit one byte, and it sets the
    // upper limit: FF with it, FFFF without.
    const StartCode start = StartCodeFromText(c.text, !IsUnicodeCodePage(c.codePage), c.codePage);
    EXPECT_EQ(start.code, c.code);
    // An accepted text must come with no message. The condition also keeps the null warning of
    // those cases from being turned into a string, which would be undefined.
    EXPECT_EQ(start.warning, c.code < 0 ? std::u16string(c.warning) : std::u16string());
}

// The lowest code allowed is 32, so "#31" and "#$1F" fail while "#32" and "#$20" pass. Blanks
// around a code are trimmed, yet a single space is the character itself, code 32. A lone character
// gives its byte in a byte code page and its Unicode value in a Unicode one. U+3042 takes two
// bytes in 932 and is therefore refused there, but gives 0x3042 for UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartCodeTest,
    ::testing::Values(StartCase{"Decimal", u"#32", 1251, 32, nullptr},
                      StartCase{"Hexadecimal", u"#$20", 1251, 32, nullptr},
                      StartCase{"LowerCaseHexadecimal", u"#$ff", 1251, 255, nullptr},
                      StartCase{"Space", u" ", 1251, 32, nullptr},
                      StartCase{"BlanksAroundAreTrimmed", u"  #$80\t", 866, 0x80, nullptr},
                      StartCase{"DecimalBelow32", u"#31", 1251, -1, kInvalidInputMessage},
                      StartCase{"HexadecimalBelow20", u"#$1F", 1251, -1, kInvalidInputMessage},
                      StartCase{"AboveFFForAByteCodePage", u"#$100", 1251, -1, kInvalidInputMessage},
                      StartCase{"AboveFFForUtf8", u"#$100", kUtf8, 256, nullptr},
                      StartCase{"FFFFForUtf16", u"#65535", kUtf16Le, 0xFFFF, nullptr},
                      StartCase{"AboveFFFF", u"#$10000", kUtf16Le, -1, kInvalidInputMessage},
                      StartCase{"CharacterOfTheCodePage", u"Ж", 1251, 0xC6, nullptr},
                      StartCase{"CharacterMissingFromTheCodePage", u"Ж", 1252, -1, kCharNotInCodePageMessage},
                      StartCase{"TwoByteCharacter", u"\u3042", 932, -1, kCharNotInCodePageMessage},
                      StartCase{"CharacterOfAUnicodeCodePage", u"\u3042", kUtf8, 0x3042, nullptr},
                      StartCase{"TwoCharacters", u"AB", 1251, -1, kInvalidInputMessage},
                      StartCase{"Empty", u"", 1251, -1, kInvalidInputMessage},
                      StartCase{"TooShort", u"#5", 1251, -1, kInvalidInputMessage},
                      StartCase{"NotANumber", u"#$2G", 1251, -1, kInvalidInputMessage},
                      StartCase{"ControlCharacter", u"\t", 1251, -1, kInvalidInputMessage}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST(CodePageFillText, UnicodeGivesEveryUnitUpToFFFF)
{
    // FFF0 to FFFF are 16 units; the text ends there and does not start again at 0.
    const std::u16string text = CodePageFillText(kUtf16Le, 0xFFF0);
    ASSERT_EQ(text.size(), 16U);
    EXPECT_EQ(text.front(), u'\uFFF0');
    EXPECT_EQ(text.back(), u'\uFFFF');

    // Surrogate halves are not skipped: a UTF-16 table has a cell for each.
    const std::u16string surrogates = CodePageFillText(kUtf8, 0xD800);
    // Far from FFFF the text stops after 256 units, one for each cell of a block: D800 to D8FF.
    ASSERT_EQ(surrogates.size(), 256U);
    EXPECT_EQ(surrogates[0], char16_t(0xD800));
    EXPECT_EQ(surrogates[255], char16_t(0xD8FF));
}

TEST(CodePageFillText, LeadBytesTakeTheByteAfterThem)
{
    // 932: 81 40 is one character, so from 81 on there are fewer characters than bytes.
    const std::u16string text = CodePageFillText(932, 0x80);
    // Bytes 80 to FF are 0x80 in number, and each pair read as one character lowers the count, so
    // it must be strictly smaller.
    EXPECT_LT(text.size(), 0x80U);
}

// The byte -> character mappings of a published table ("0x41<TAB>0x0041").
std::map<int, char16_t> publishedTable(const std::string& file)
{
    std::map<int, char16_t> table;
    // The directory is a macro that has to be defined when this is compiled. A file that cannot be
    // opened yields an empty map, which the size check in the test turns into a failure.
    std::ifstream in(std::string(TABRIX_CODEPAGE_DATA) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts off the remark after "#". On a line without one, find gives npos and substr keeps
        // the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string byte;
        std::string unicode;
        fields >> byte >> unicode;
        // Four characters, as in "0x41", admit one-byte codes only. A byte listed without a
        // character leaves the second field empty and gets no entry.
        if (byte.size() == 4 && byte.starts_with("0x") && unicode.starts_with("0x"))
            table[std::stoi(byte, nullptr, 16)] = static_cast<char16_t>(std::stoul(unicode, nullptr, 16));
    }
    return table;
}

struct PublishedCase {
    const char* file;
    std::uint16_t codePage;
    const char16_t* start;
    int firstCell;
};

class CodePageFillTest : public ::testing::TestWithParam<PublishedCase> {};

// Cell c of a one-byte block gets the character of byte c, from the start cell to FF.
TEST_P(CodePageFillTest, CellsGetTheCharactersOfThePublishedTable)
{
    const PublishedCase& c = GetParam();
    const std::map<int, char16_t> published = publishedTable(c.file);
    // Without this stop a missing or misread file would let the loop below skip every comparison
    // and pass.
    ASSERT_GT(published.size(), 100U) << c.file;

    const StartCode start = StartCodeFromText(c.start, true, c.codePage);
    ASSERT_EQ(start.code, c.firstCell);
    TGrid block;
    CellSet selected;
    selected[c.firstCell] = true;
    int anchor = c.firstCell;
    // One selected cell, which is also the anchor, lets the text run on from there to FF, so
    // character n must land n cells after the start.
    const FillOutcome outcome = FillFromText({selected, anchor, c.firstCell}, block, u"", u"", CodePageFillText(c.codePage, start.code));

    // 128 cells from 80 and 224 from 20.
    EXPECT_EQ(outcome.cellsWritten, 0x100 - c.firstCell);
    for (int cell = 0; cell < c.firstCell; ++cell)
        EXPECT_TRUE(block.cell(cell).empty()) << cell;
    for (int cell = c.firstCell; cell <= 0xFF; ++cell) {
        // Checked for bytes without a published character too: they must still take one unit, or
        // all later cells would shift.
        EXPECT_EQ(block.cell(cell).size(), 1U) << cell;
        if (published.contains(cell)) {
            EXPECT_EQ(std::u16string(block.cell(cell)), std::u16string(1, published.at(cell))) << cell;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Published, CodePageFillTest,
                         ::testing::Values(PublishedCase{"CP866.TXT", 866, u"#$80", 0x80},
                                           PublishedCase{"CP1251.TXT", 1251, u"#$20", 0x20}),
                         [](const ::testing::TestParamInfo<PublishedCase>& info) {
                             // The number serves as the name because GoogleTest accepts only
                             // letters, digits and underscores there, and the file names contain a
                             // dot.
                             return "CodePage" + std::to_string(info.param.codePage);
                         });

} // namespace
} // namespace tabrix
