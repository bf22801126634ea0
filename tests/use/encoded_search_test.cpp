#include "use/encoded_search.h"

#include "use_fixture.h"

#include <gtest/gtest.h>

namespace tabrix {
namespace {

using testing::bytesOf;
using testing::tableOf;

std::vector<std::pair<std::uint64_t, std::string>> find(const TableModel& table, std::u16string_view text,
                                                        std::string_view data)
{
    EncodedTextSearch search;
    std::string error;
    EXPECT_TRUE(search.prepare(collectTableCodes(table), text, &error)) << error;
    std::vector<std::pair<std::uint64_t, std::string>> hits;
    search.run(data, 0, data.size(), [&](const EncodedHit& hit) {
        hits.emplace_back(hit.offset, testing::hexOf(hit.bytes));
        return true;
    });
    return hits;
}

using Hits = std::vector<std::pair<std::uint64_t, std::string>>;

TEST(EncodedSearchTest, EveryEncodingOfTheTextIsFound)
{
    // "th" has a code of its own, and "e" two codes that share it.
    const auto table = tableOf({u"74=t", u"68=h", u"65=e", u"F5=th", u"A5=e", u"20= "});
    const std::string data = bytesOf("00 F5 65 20 74 68 A5 00 74 68 00 F5 A5");
    EXPECT_EQ(find(*table, u"the", data), (Hits{{1, "F5 65"}, {4, "74 68 A5"}, {11, "F5 A5"}}));
    EXPECT_EQ(find(*table, u"th", data), (Hits{{1, "F5"}, {4, "74 68"}, {8, "74 68"}, {11, "F5"}}));
    EXPECT_EQ(find(*table, u"e t", data), (Hits{{2, "65 20 74"}}));
}

TEST(EncodedSearchTest, LongerCodesAndMarkup)
{
    const auto table = tableOf({u"8140=A", u"8141=B", u"41=A", u"FE", u"ends", u"FF"});
    const std::string data = bytesOf("81 40 81 41 FE 41 FF 00 41 81 41 FF");
    EXPECT_EQ(find(*table, u"AB\nA", data), (Hits{{0, "81 40 81 41 FE 41"}}));
    EXPECT_EQ(find(*table, u"AB<END>", data), (Hits{{8, "41 81 41 FF"}}));
    EXPECT_EQ(find(*table, u"A<FF><00>", data), (Hits{{5, "41 FF 00"}}));
}

TEST(EncodedSearchTest, ATextTheTableCannotWriteIsRefusedByName)
{
    const auto table = tableOf({u"41=A", u"42=B"});
    EncodedTextSearch search;
    std::string error;
    EXPECT_FALSE(search.prepare(collectTableCodes(*table), u"ABCA", &error));
    EXPECT_EQ(error, "U+0043 \"C\" has no code in the table");
    EXPECT_FALSE(search.prepare(collectTableCodes(*table), u"", &error));
}

TEST(EncodedSearchTest, TheAreaBoundsTheHits)
{
    const auto table = tableOf({u"41=A", u"42=B"});
    EncodedTextSearch search;
    ASSERT_TRUE(search.prepare(collectTableCodes(*table), u"AB", nullptr));
    const std::string data = "ABxABxAB";
    std::vector<std::uint64_t> offsets;
    search.run(data, 1, 7, [&](const EncodedHit& hit) {
        offsets.push_back(hit.offset);
        return true;
    });
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{3}));
}

} // namespace
} // namespace tabrix
