// The code page catalogue: order, names, and what never appears in it.

#include "text/code_page_catalogue.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace tabrix {
namespace {

std::vector<std::uint16_t> numbers(const TCodePageList& list)
{
    std::vector<std::uint16_t> result;
    for (const TCodePageInfo& info : list)
        result.push_back(info.CodePage);
    return result;
}

TEST(CodePageCatalogue, CyrillicSystemComesFirstThenUnicodeThenCandidatesInOrder)
{
    TCodePageList list{{1, u"stale"}};
    FillCodePageList(list, 1251, 866);

    std::vector<std::uint16_t> expected{1251, 866, 65000, 65001, 1200, 1201};
    for (const std::uint16_t candidate : CandidateCodePages) {
        if (candidate != 1251 && candidate != 866 && IsValidCodePage(candidate))
            expected.push_back(candidate);
    }
    EXPECT_EQ(numbers(list), expected);
}

TEST(CodePageCatalogue, SameAnsiAndOemAppearOnce)
{
    TCodePageList list;
    FillCodePageList(list, 932, 932);
    const std::vector<std::uint16_t> got = numbers(list);
    ASSERT_GE(got.size(), 5U);
    EXPECT_EQ(std::vector<std::uint16_t>(got.begin(), got.begin() + 5), (std::vector<std::uint16_t>{932, 65000, 65001, 1200, 1201}));
    EXPECT_EQ(std::count(got.begin(), got.end(), 932), 1);
}

TEST(CodePageCatalogue, UnicodeSystemCodePageIsNotAddedTwice)
{
    TCodePageList list;
    FillCodePageList(list, 65001, 437);
    const std::vector<std::uint16_t> got = numbers(list);
    EXPECT_EQ(std::vector<std::uint16_t>(got.begin(), got.begin() + 5), (std::vector<std::uint16_t>{65001, 437, 65000, 1200, 1201}));
}

TEST(CodePageCatalogue, UnknownSystemCodePageIsLeftOut)
{
    TCodePageList list;
    FillCodePageList(list, 12345, 866);
    EXPECT_EQ(numbers(list).front(), 866);
}

TEST(CodePageCatalogue, NoDuplicatesNoEmptyNamesNoUtf32AndEveryNameStartsWithItsNumber)
{
    TCodePageList list;
    FillCodePageList(list, 1252, 850);
    std::set<std::uint16_t> seen;
    for (const TCodePageInfo& info : list) {
        EXPECT_TRUE(seen.insert(info.CodePage).second) << info.CodePage;
        EXPECT_NE(info.CodePage, 12000);
        EXPECT_NE(info.CodePage, 12001);
        const std::u16string number = fromUtf8(std::to_string(info.CodePage));
        EXPECT_EQ(info.CodePageName.substr(0, number.size()), number) << info.CodePage;
        EXPECT_GT(info.CodePageName.size(), 8U) << info.CodePage;
        EXPECT_EQ(info.CodePageName.back(), u')') << info.CodePage;
    }
}

TEST(CodePageCatalogue, NamesFollowTheSystemPattern)
{
    EXPECT_EQ(GetCodePageName(1251), u"1251  (ANSI - Cyrillic)");
    EXPECT_EQ(GetCodePageName(37), u"37    (IBM EBCDIC - U.S./Canada)");
    EXPECT_EQ(GetCodePageName(20866), u"20866 (Russian - KOI8-R)");
    EXPECT_EQ(GetCodePageName(12345), u"");
    EXPECT_EQ(GetCodePageName(0), u"");
}

TEST(CodePageCatalogue, UnicodeCodePagesHaveTheBuiltInNames)
{
    struct Case {
        std::uint16_t codePage;
        std::u16string name;
    };
    for (const Case& c : {Case{1200, u"1200  (UTF-16 LE)"}, Case{1201, u"1201  (UTF-16 BE)"},
                          Case{12000, u"12000 (UTF-32 LE)"}, Case{12001, u"12001 (UTF-32 BE)"},
                          Case{65000, u"65000 (UTF-7)"}, Case{65001, u"65001 (UTF-8)"}}) {
        EXPECT_EQ(UnicodeCodePageName(c.codePage), c.name) << c.codePage;
        EXPECT_EQ(GetCodePageName(c.codePage), c.name) << c.codePage;
    }
    EXPECT_EQ(UnicodeCodePageName(1251), u"");
}

TEST(CodePageCatalogue, CandidatesAreTheFixedListOfDistinctByteCodePages)
{
    const std::set<std::uint16_t> distinct(CandidateCodePages.begin(), CandidateCodePages.end());
    EXPECT_EQ(distinct.size(), CandidateCodePages.size());
    EXPECT_EQ(CandidateCodePages.front(), 37);
    EXPECT_EQ(CandidateCodePages.back(), 57011);
    for (const std::uint16_t unicode : {1200, 1201, 12000, 12001, 65000, 65001})
        EXPECT_FALSE(distinct.contains(unicode)) << unicode;
}

} // namespace
} // namespace tabrix
