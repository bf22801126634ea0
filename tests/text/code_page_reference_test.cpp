// Every published mapping table in tests/data/codepages, byte for byte in both directions.

#include "best_fit_table.h"
#include "published_table.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tabrix {
namespace {

using published::Mapping;
using published::readMappings;

struct ReferenceTable {
    const char* file;
    std::uint16_t codePage;
};

std::string codePoint(char16_t unit)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(unit));
    return buffer;
}

class ReferenceTableTest : public testing::TestWithParam<ReferenceTable> {
protected:
    void SetUp() override
    {
        m_mappings = readMappings(GetParam().file);
        ASSERT_GT(m_mappings.size(), 100U) << "cannot read " << GetParam().file;
        for (const Mapping& mapping : m_mappings)
            m_codes[mapping.unit].push_back(mapping.bytes);
    }

    std::vector<Mapping> m_mappings;
    std::map<char16_t, std::vector<std::string>> m_codes;
};

TEST_P(ReferenceTableTest, EveryMappedCodeDecodesToItsCharacter)
{
    const std::uint16_t codePage = GetParam().codePage;
    for (const Mapping& mapping : m_mappings)
        EXPECT_EQ(decodeBytes(codePage, mapping.bytes), std::u16string(1, mapping.unit)) << hexBytes(mapping.bytes);
}

TEST_P(ReferenceTableTest, EveryMappedCharacterEncodesBackAndIsInTheCodePage)
{
    const std::uint16_t codePage = GetParam().codePage;
    // Where a table gives one character several codes, Windows writes the one in its WCTABLE.
    const std::map<char16_t, std::uint16_t> preferred = readBestFitTable(codePage).encode;
    for (const auto& [unit, codes] : m_codes) {
        std::string expected = codes.front();
        if (codes.size() > 1) {
            ASSERT_TRUE(preferred.contains(unit)) << "no preferred code for " << codePoint(unit);
            expected = bytesOf(preferred.at(unit));
        }
        EXPECT_EQ(hexBytes(encodeText(codePage, std::u16string(1, unit))), hexBytes(expected)) << codePoint(unit);
        EXPECT_TRUE(IsCharInCodePage(unit, codePage)) << codePoint(unit);
    }
}

// Where Windows' own table maps a byte the published table leaves undefined (1252's 81, 932's
// EUDC range), that character is written too: windows_code_page_test.cpp holds those.
TEST_P(ReferenceTableTest, EveryOtherCharacterBecomesQuestionMarkAndIsNotInTheCodePage)
{
    const std::uint16_t codePage = GetParam().codePage;
    const BestFitTable windows = readBestFitTable(codePage);
    std::u16string unmapped;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto unit = static_cast<char16_t>(c);
        std::uint16_t windowsCode = 0;
        if (!m_codes.contains(unit) && unit != u'?' && (unit < 0xD800 || unit > 0xDFFF)
            && !windows.roundTrip(unit, windowsCode))
            unmapped.push_back(unit);
    }
    const std::string encoded = encodeText(codePage, unmapped);
    ASSERT_EQ(encoded.size(), unmapped.size());
    const std::size_t firstWritten = encoded.find_first_not_of('?');
    EXPECT_EQ(firstWritten, std::string::npos) << codePoint(unmapped[firstWritten]) << " written as "
                                               << hexBytes(encoded.substr(firstWritten, 1));
    for (const char16_t unit : unmapped)
        ASSERT_FALSE(IsCharInCodePage(unit, codePage)) << codePoint(unit);
}

INSTANTIATE_TEST_SUITE_P(
    PublishedTables, ReferenceTableTest,
    testing::Values(ReferenceTable{"CP437.TXT", 437}, ReferenceTable{"CP737.TXT", 737}, ReferenceTable{"CP775.TXT", 775},
                    ReferenceTable{"CP850.TXT", 850}, ReferenceTable{"CP852.TXT", 852}, ReferenceTable{"CP855.TXT", 855},
                    ReferenceTable{"CP857.TXT", 857}, ReferenceTable{"CP860.TXT", 860}, ReferenceTable{"CP861.TXT", 861},
                    ReferenceTable{"CP862.TXT", 862}, ReferenceTable{"CP863.TXT", 863}, ReferenceTable{"CP864.TXT", 864},
                    ReferenceTable{"CP865.TXT", 865}, ReferenceTable{"CP866.TXT", 866}, ReferenceTable{"CP869.TXT", 869},
                    ReferenceTable{"CP874.TXT", 874}, ReferenceTable{"CP932.TXT", 932}, ReferenceTable{"CP936.TXT", 936},
                    ReferenceTable{"CP949.TXT", 949}, ReferenceTable{"CP950.TXT", 950}, ReferenceTable{"CP1250.TXT", 1250},
                    ReferenceTable{"CP1251.TXT", 1251}, ReferenceTable{"CP1252.TXT", 1252},
                    ReferenceTable{"CP1253.TXT", 1253}, ReferenceTable{"CP1254.TXT", 1254},
                    ReferenceTable{"CP1255.TXT", 1255}, ReferenceTable{"CP1256.TXT", 1256},
                    ReferenceTable{"CP1257.TXT", 1257}, ReferenceTable{"CP1258.TXT", 1258},
                    ReferenceTable{"KOI8-R.TXT", 20866}, ReferenceTable{"KOI8-U.TXT", 21866}),
    [](const testing::TestParamInfo<ReferenceTable>& info) { return "cp" + std::to_string(info.param.codePage); });

} // namespace
} // namespace tabrix
