// The generated table of a code page against Microsoft's published mapping tables and Windows' own.

#include "use/code_page_table.h"
#include "../text/best_fit_table.h"
#include "document/hex.h"
#include "document/table_model.h"
#include "use/table_codes.h"
#include "text/utf.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace tabrix::testing {
namespace {

using CodeMap = std::map<std::u16string, char16_t>;   // code in hexadecimal -> character

// TABRIX_CODEPAGE_DATA must be defined by the build as the folder that holds the published tables.
std::string dataPath(const std::string& name)
{
    return std::string(TABRIX_CODEPAGE_DATA) + "/" + name;
}

// Drops the two characters of "0x", uppercases the digits and pads an odd count, so "0x9" becomes
// "09". Codes from the different sources then compare equal as map keys.
std::u16string codeText(const std::string& field)   // "0x8140" -> u"8140", "0x41" -> u"41"
{
    std::u16string code;
    for (std::size_t i = 2; i < field.size(); ++i)
        code.push_back(static_cast<char16_t>(std::toupper(static_cast<unsigned char>(field[i]))));
    return code.size() % 2 ? u"0" + code : code;
}

// What the published tables say the complete table must hold: every mapped code, except controls
// and private use, and for a character with several codes only the one Windows writes (WCTABLE).
CodeMap expectedTable(std::uint16_t codePage)
{
    // The code Windows writes for each character; it settles below which of several codes is
    // expected.
    std::map<char16_t, std::u16string> written;
    std::ifstream bestFit(dataPath("bestfit/bestfit" + std::to_string(codePage) + ".txt"));
    bool inTable = false;
    for (std::string line; std::getline(bestFit, line);) {
        // Switched on by the WCTABLE line and kept on until ENDCODEPAGE, so "0x" lines of earlier
        // sections are not taken for character-to-code pairs.
        inTable = line.starts_with("WCTABLE") || (inTable && !line.starts_with("ENDCODEPAGE"));
        std::istringstream fields(line);
        std::string unicode;
        std::string bytes;
        if (inTable && line.starts_with("0x") && fields >> unicode >> bytes)
            written[static_cast<char16_t>(std::stoul(unicode, nullptr, 16))] = codeText(bytes);
    }

    std::map<char16_t, int> codesOf;
    CodeMap mapped;
    std::ifstream in(dataPath("CP" + std::to_string(codePage) + ".TXT"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string bytes;
        std::string unicode;
        // With the "#" remark cut off, an undefined byte has no second column, so the extraction
        // fails and the line is skipped.
        if (!line.starts_with("0x") || !(fields >> bytes >> unicode) || !unicode.starts_with("0x"))
            continue;
        const auto unit = static_cast<char16_t>(std::stoul(unicode, nullptr, 16));
        const int8_t type = u_charType(unit);
        // Must come before the counting, so that skipped codes never make a character look as if
        // it had several.
        if (type == U_CONTROL_CHAR || type == U_PRIVATE_USE_CHAR)
            continue;
        mapped[codeText(bytes)] = unit;
        ++codesOf[unit];
    }
    // Windows' own table also writes a few codes the published one leaves undefined (1255's CA).
    const BestFitTable windows = readBestFitTable(codePage);
    // Adds a code only if Windows writes its character back as that same code. try_emplace stands
    // last in the condition: it inserts only when the other tests pass, and a code already
    // published is neither replaced nor counted twice.
    for (const auto& [code, unit] : windows.decode) {
        std::uint16_t written = 0;
        const int8_t type = u_charType(unit);
        char field[8];
        std::snprintf(field, sizeof field, "0x%X", static_cast<unsigned>(code));
        if (windows.roundTrip(unit, written) && written == code && type != U_CONTROL_CHAR && type != U_PRIVATE_USE_CHAR
            && mapped.try_emplace(codeText(field), unit).second)
            ++codesOf[unit];
    }
    CodeMap expected;
    for (const auto& [code, unit] : mapped) {
        // A character mapped at both 81E0 and 8790 has a count of 2, and only the code in WCTABLE
        // stays. If WCTABLE does not list the character, written[unit] is an empty string, equal
        // to no code, and all its codes drop out.
        if (codesOf[unit] == 1 || written[unit] == code)
            expected[code] = unit;
    }
    return expected;
}

CodeMap generatedTable(const TableModel& table)
{
    CodeMap generated;
    for (const TableCode& code : collectTableCodes(table).codes) {
        // A text of another length is reported, but the loop goes on with its first unit so that
        // the remaining codes are still compared.
        EXPECT_EQ(code.text.size(), 1U) << toUtf8(codeHex(code.bytes));
        generated[codeHex(code.bytes)] = code.text[0];
    }
    return generated;
}

class GenerateCodePage : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(GenerateCodePage, AgreesCodeForCodeWithThePublishedTable)
{
    TableModel table;
    ASSERT_TRUE(generateCodePageTable(GetParam(), table));
    const CodeMap expected = expectedTable(GetParam());
    // A data file that cannot be opened raises no error by itself; without this floor the first
    // loop could pass with nothing to check.
    ASSERT_GT(expected.size(), 100U);
    const CodeMap generated = generatedTable(table);
    for (const auto& [code, unit] : expected) {
        const auto found = generated.find(code);
        EXPECT_TRUE(found != generated.end() && found->second == unit) << "code " << toUtf8(code) << " missing or wrong";
    }
    // The loop above finds missing and wrong codes; this one finds extra codes.
    for (const auto& [code, unit] : generated)
        EXPECT_TRUE(expected.contains(code)) << "code " << toUtf8(code) << " is not in the published table";
}

TEST_P(GenerateCodePage, OneBlockPerLeadByteInOrder)
{
    TableModel table;
    ASSERT_TRUE(generateCodePageTable(GetParam(), table));
    ASSERT_GT(table.tabCount(), 0);
    EXPECT_EQ(table.tabCaption(0), u"**");
    // Strictly rising captions also rule out two blocks with the same caption. "**" can come first
    // because "*" sorts before the hexadecimal digits.
    for (int t = 1; t < table.tabCount(); ++t) {
        EXPECT_LT(table.tabCaption(t - 1), table.tabCaption(t));
        EXPECT_EQ(table.tabCaption(t).size(), 4U);
        EXPECT_FALSE(table.grid(t).isEmpty());
    }
    EXPECT_TRUE(table.grid(0).cell(0x1F).empty());   // controls stay empty
    EXPECT_TRUE(table.grid(0).cell(0x7F).empty());
    EXPECT_EQ(table.grid(0).cell(0x41), u"A");
}

// expectedTable reads two files for each number listed here, bestfit/bestfitN.txt and CPN.TXT.
INSTANTIATE_TEST_SUITE_P(PublishedTables, GenerateCodePage,
                         ::testing::Values(932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258),
                         [](const ::testing::TestParamInfo<std::uint16_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique.
                             return "cp" + std::to_string(info.param);
                         });

TEST(GenerateCodePage, RefusesCodePagesATableCannotDescribe)
{
    // A refusal must return false, give a message and leave the table without a single tab.
    for (const std::uint16_t codePage : {65001, 1200, 65000, 50220, 52936, 50930, 1, 9999}) {
        TableModel table;
        std::string error;
        EXPECT_FALSE(generateCodePageTable(codePage, table, &error)) << codePage;
        EXPECT_FALSE(error.empty()) << codePage;
        EXPECT_EQ(table.tabCount(), 0) << codePage;
    }
}

} // namespace
} // namespace tabrix::testing
