#include "text/line_list.h"

#include <gtest/gtest.h>

#include <random>

namespace tabrix {
namespace {

TEST(LineList, FromTextSplitsAtEveryKindOfBreakAndStopsAtNul)
{
    const struct {
        std::u16string text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", {}},
        {u"\r\n", {u""}},
        {u"a", {u"a"}},
        {u"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
        {u"a\r\n\r\n", {u"a", u""}},
        {u"a\n\rb", {u"a", u"", u"b"}},
        {u"\r\r\n\n", {u"", u"", u""}},
        {std::u16string(u"a\r\nb\0c\r\n", 8), {u"a", u"b"}},
        {std::u16string(u"\0a", 2), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineList::fromText(c.text), c.lines);
}

// The text is scanned several units at a time: breaks, CR LF pairs and NULs at every offset
// must split it as a plain scan does.
TEST(LineList, FromTextSplitsAsAPlainScanWhereverTheBreaksFall)
{
    const char16_t units[] = {u'a', u'\u0416', u'\r', u'\n', u'\r', u'\n', u'='};
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const std::size_t size = random() % 40;
        for (std::size_t i = 0; i < size; ++i)
            text.push_back(units[random() % std::size(units)]);
        if (round % 4 == 0 && !text.empty())
            text[random() % text.size()] = u'\0';
        const std::u16string_view beforeNul = std::u16string_view(text).substr(0, text.find(u'\0'));
        const std::vector<std::u16string_view> expected = splitLines(beforeNul);
        const LineList lines = LineList::fromText(text);
        ASSERT_EQ(lines.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(lines[i], expected[i]) << "round " << round << ", line " << i;
    }
}

TEST(LineList, LinesCutOffByANulAreNumberedOnFromIt)
{
    const struct {
        std::u16string text;
        std::vector<std::size_t> cutOff;
    } cases[] = {
        {u"a\r\nb", {}},
        {std::u16string(u"a\r\nb\0", 6), {}},                               // nothing after the NUL
        {std::u16string(u"a\r\nb\0c\r\n\0\r\n\r\nd", 14), {1, 4}},     // NUL-only and empty lines do not count
        {std::u16string(u"a\r\n\0c\rd", 7), {1, 2}},                       // the NUL begins line 1
        // "41=A" CR LF in UTF-16 LE read as a byte code page: the text ends after "4".
        {std::u16string(u"4\0" u"1\0=\0A\0\r\0\n\0" u"4\0" u"2\0=\0B\0\r\0\n\0", 24), {0, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineList::fromText(c.text).linesCutOff(), c.cutOff);
}

TEST(LineList, PushBackCopiesEvenAViewOfItsOwnText)
{
    LineList list{u"first line", u"second"};
    for (int i = 0; i < 100; ++i)   // enough appends to move the storage several times
        list.push_back(list[0].substr(0, 5));
    EXPECT_EQ(list.size(), 102u);
    EXPECT_EQ(list[1], u"second");
    EXPECT_EQ(list.back(), u"first");
    EXPECT_EQ(list.text().substr(0, 20), u"first line\r\nsecond\r\n");
    EXPECT_THROW((void)list.at(102), std::out_of_range);
}

} // namespace
} // namespace tabrix
