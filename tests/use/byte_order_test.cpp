// Whether a table's codes gather into far fewer blocks read in the other byte order.

#include "use/byte_order.h"
#include "use_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tabrix::testing {
namespace {

// One line per code: `bytes` of two-digit hex pairs, text "x".
std::vector<std::u16string> linesOf(const std::vector<std::vector<int>>& codes)
{
    std::vector<std::u16string> lines;
    char digits[3];
    for (const std::vector<int>& code : codes) {
        std::u16string line;
        for (const int byte : code) {
            std::snprintf(digits, sizeof digits, "%02X", byte);
            line += static_cast<char16_t>(digits[0]);
            line += static_cast<char16_t>(digits[1]);
        }
        lines.push_back(line + u"=x");
    }
    return lines;
}

// `prefixes` blocks of `cells` cells each, written with the cell byte last (big-endian) or first.
std::vector<std::vector<int>> blocks(int prefixes, int cells, bool cellFirst, int prefixBytes = 1)
{
    std::vector<std::vector<int>> codes;
    for (int p = 0; p < prefixes; ++p) {
        for (int c = 0; c < cells; ++c) {
            std::vector<int> code(static_cast<std::size_t>(prefixBytes), 0x81);
            code.back() = 0x81 + p;
            if (cellFirst)
                code.insert(code.begin(), c);
            else
                code.push_back(c);
            codes.push_back(code);
        }
    }
    return codes;
}

struct Case {
    const char* name;
    std::vector<std::vector<int>> codes;
    bool readLittleEndian;
    std::size_t asRead;
    std::size_t otherOrder;
    bool fitsBetter;
};

TEST(ByteOrder, CountsTheBlocksEachWay)
{
    const std::vector<Case> cases{
        // Seven full blocks written little-endian and read big-endian: 256 tabs of seven cells.
        {"little-endian read big-endian", blocks(7, 256, true), false, 256, 7, true},
        {"little-endian read little-endian", blocks(7, 256, true), true, 7, 256, false},
        {"big-endian read big-endian", blocks(3, 256, false), false, 3, 256, false},
        {"big-endian read little-endian", blocks(3, 256, false), true, 256, 3, true},
        {"three-byte codes", blocks(7, 256, true, 2), false, 256, 7, true},
        {"a few cells each way", blocks(2, 16, false), false, 2, 16, false},
        // A quarter, but a table of a few blocks is no reason to speak.
        {"eight blocks against two", blocks(2, 8, true), false, 8, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = tableOf(linesOf(c.codes), c.readLittleEndian);
        const std::optional<ByteOrderBlocks> found = byteOrderBlocks(*table);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->asRead, c.asRead);
        EXPECT_EQ(found->otherOrder, c.otherOrder);
        EXPECT_EQ(otherByteOrderFitsBetter(*found), c.fitsBetter);
    }
}

TEST(ByteOrder, OneByteCodesHaveNoOrder)
{
    EXPECT_FALSE(byteOrderBlocks(*tableOf({u"41=A", u"42=B"})).has_value());
    EXPECT_FALSE(byteOrderBlocks(*tableOf({})).has_value());
    // The one-byte block does not count beside the two-byte ones.
    const auto mixed = tableOf({u"41=A", u"8140=X", u"8240=Y"});
    EXPECT_EQ(byteOrderBlocks(*mixed)->asRead, 2U);
    EXPECT_EQ(byteOrderBlocks(*mixed)->otherOrder, 1U);
}

} // namespace
} // namespace tabrix::testing
