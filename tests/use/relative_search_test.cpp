#include "use/relative_search.h"

#include "use/hit_letters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tabrix {
namespace {

// Background bytes whose neighbours differ by 157 or -99: no letter run of any order the tests
// use (at most 83 letters) stands in them, in 8 or 16 bits.
std::string filler(std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 157 + 55) & 0xFF);
    return data;
}

// Writes each letter of `word` at offset, its value base + its index in `alphabet`.
void place(std::string& data, std::size_t offset, std::u16string_view word, const CharacterOrder& order,
           const std::vector<int>& bases, ValueEncoding encoding = {})
{
    const std::size_t unit = static_cast<std::size_t>(encoding.width / 8);
    for (std::size_t j = 0; j < word.size(); ++j) {
        const CharacterOrder::Place p = order.find(word.substr(j, 1));
        ASSERT_GE(p.alphabet, 0);
        const auto value = static_cast<std::uint32_t>(bases[static_cast<std::size_t>(p.alphabet)] + p.index);
        data.replace(offset + j * unit, unit, valueBytes(value, encoding));
    }
}

RelativeWord wordOf(std::u16string_view text, const CharacterOrder& order)
{
    RelativeWord word;
    std::string error;
    EXPECT_TRUE(parseRelativeWord(text, order, word, &error)) << error;
    return word;
}

std::vector<RelativeHit> search(std::string_view data, const CharacterOrder& order, std::u16string_view text,
                                RelativeSearchOptions options = {})
{
    std::vector<RelativeHit> hits;
    relativeSearch(data, order, wordOf(text, order), options, [&](const RelativeHit& hit) {
        hits.push_back(hit);
        return true;
    });
    sortHits(hits);
    return hits;
}

std::vector<std::uint64_t> offsetsOf(const std::vector<RelativeHit>& hits)
{
    std::vector<std::uint64_t> offsets;
    for (const RelativeHit& hit : hits)
        offsets.push_back(hit.offset);
    return offsets;
}

const CharacterOrder kLatin = CharacterOrder::latin();
constexpr int kNone = 0;

TEST(RelativeWordTest, NeedsThreeLettersOfOneAlphabetAllInTheOrder)
{
    struct Case {
        std::u16string word;
        const char* error;   // nullptr: accepted
    };
    const Case cases[] = {
        {u"Potion", nullptr},
        {u"P?t?on", nullptr},
        {u"abc", nullptr},
        {u"ab", "at least three"},
        {u"a?c", "at least three"},
        {u"ABcd", "at least three"},   // two of each alphabet: neither fixes three differences
        {u"a b c", "' ' is not in the order"},
        {u"", "at least three"},
    };
    for (const Case& c : cases) {
        RelativeWord word;
        std::string error;
        const bool parsed = parseRelativeWord(c.word, kLatin, word, &error);
        EXPECT_EQ(parsed, c.error == nullptr) << error;
        if (c.error != nullptr) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    RelativeWord word;
    ASSERT_TRUE(parseRelativeWord(u"Potion", kLatin, word));
    EXPECT_EQ(word.keyAlphabet, 1);   // the lower case has five letters, the upper one
}

TEST(RelativeSearchTest, MixedCaseFindsBothBases)
{
    std::string data = filler(4096);
    place(data, 1234, u"Potion", kLatin, {0x80, 0x9F, kNone});
    const std::vector<RelativeHit> hits = search(data, kLatin, u"Potion");
    ASSERT_EQ(offsetsOf(hits), (std::vector<std::uint64_t>{1234}));
    EXPECT_EQ(hits[0].bases[0], 0x80);   // inferred from the P alone
    EXPECT_EQ(hits[0].bases[1], 0x9F);
    EXPECT_FALSE(hits[0].bases[2]);
    const std::vector<WordCode> codes = wordCodes(hits[0], wordOf(u"Potion", kLatin));
    ASSERT_EQ(codes.size(), 5u);   // "o" once
    EXPECT_EQ(codes[0].letter, u"P");
    EXPECT_EQ(codes[0].code, u"8F");
    EXPECT_EQ(codes[1].code, u"AD");

    // The upper-case letter is a wildcard: another value there is still a hit, with its own base.
    data[1234] = 0x10;
    const std::vector<RelativeHit> moved = search(data, kLatin, u"Potion");
    ASSERT_EQ(offsetsOf(moved), (std::vector<std::uint64_t>{1234}));
    EXPECT_EQ(moved[0].bases[0], 0x10 - 15);
}

TEST(RelativeSearchTest, WildcardsStandForAnyValue)
{
    std::string data = filler(4096);
    place(data, 100, u"castle", kLatin, {kNone, 0x41, kNone});
    data[102] = 0x00;   // the s is something else in the data
    EXPECT_EQ(offsetsOf(search(data, kLatin, u"castle")), (std::vector<std::uint64_t>{}));
    EXPECT_EQ(offsetsOf(search(data, kLatin, u"ca?tle")), (std::vector<std::uint64_t>{100}));
    EXPECT_EQ(offsetsOf(search(data, kLatin, u"??st?e")), (std::vector<std::uint64_t>{}));
}

TEST(RelativeSearchTest, SixteenBitValuesInBothOrdersAtOddOffsets)
{
    std::string data = filler(8192);
    place(data, 1001, u"sword", kLatin, {kNone, 0x0120, kNone}, {16, true});
    place(data, 3003, u"sword", kLatin, {kNone, 0x8250, kNone}, {16, false});
    RelativeSearchOptions options;
    options.encodings = {{16, false}, {16, true}};
    const std::vector<RelativeHit> hits = search(data, kLatin, u"sword", options);
    ASSERT_EQ(offsetsOf(hits), (std::vector<std::uint64_t>{1001, 3003}));
    EXPECT_EQ(hits[0].encoding, (ValueEncoding{16, true}));
    EXPECT_EQ(hits[0].bases[1], 0x0120);
    EXPECT_EQ(hits[1].encoding, (ValueEncoding{16, false}));
    EXPECT_EQ(hits[1].bases[1], 0x8250);
    // As a table writes them: the bytes in the data's order.
    EXPECT_EQ(wordCodes(hits[0], wordOf(u"sword", kLatin))[0].code, u"3201");
    EXPECT_EQ(wordCodes(hits[1], wordOf(u"sword", kLatin))[0].code, u"8262");

    options.encodings = {{16, true}};
    EXPECT_EQ(offsetsOf(search(data, kLatin, u"sword", options)), (std::vector<std::uint64_t>{1001}));
    EXPECT_TRUE(search(data, kLatin, u"sword").empty());   // not in 8 bits
}

TEST(RelativeSearchTest, HitsAtTheVeryStartAndEndAndTheBoundsOfTheArea)
{
    std::string data = filler(512);
    place(data, 0, u"knight", kLatin, {kNone, 0x30, kNone});
    place(data, 512 - 6, u"knight", kLatin, {kNone, 0xA0, kNone});
    EXPECT_EQ(offsetsOf(search(data, kLatin, u"knight")), (std::vector<std::uint64_t>{0, 506}));

    RelativeSearchOptions options;
    options.from = 1;        // the first starts before the area
    options.to = 511;        // the last ends after it
    EXPECT_TRUE(search(data, kLatin, u"knight", options).empty());
    options.from = 0;
    options.to = 6;
    EXPECT_EQ(offsetsOf(search(data, kLatin, u"knight", options)), (std::vector<std::uint64_t>{0}));
    options.from = 506;
    options.to = 100000;     // clipped to the data
    EXPECT_EQ(offsetsOf(search(data, kLatin, u"knight", options)), (std::vector<std::uint64_t>{506}));

    std::string sixteen = filler(64);
    place(sixteen, 52, u"knight", kLatin, {kNone, 0x4000, kNone}, {16, false});   // ends at the last byte
    options = {};
    options.encodings = {{16, false}};
    EXPECT_EQ(offsetsOf(search(sixteen, kLatin, u"knight", options)), (std::vector<std::uint64_t>{52}));
}

TEST(RelativeSearchTest, NoHitInDataWithoutTheWordOrTooShortForIt)
{
    EXPECT_TRUE(search(filler(100000), kLatin, u"dragon").empty());
    EXPECT_TRUE(search("abcd", kLatin, u"abcde").empty());
    EXPECT_TRUE(search("", kLatin, u"abc").empty());
}

TEST(RelativeSearchTest, AWordAcrossTheScansSlicesIsFoundOnceAndStopsWhenAsked)
{
    // The scan goes through 4 MiB slices; these words straddle a boundary (the odd alignment's
    // slices end a byte later).
    const std::size_t boundary = std::size_t{4} << 20;
    std::string data = filler(boundary * 2 + 100);
    place(data, boundary - 3, u"shield", kLatin, {kNone, 0x61, kNone});
    place(data, 2 * boundary - 5, u"shield", kLatin, {kNone, 0x0300, kNone}, {16, true});
    RelativeSearchOptions options;
    options.encodings = {{8, false}, {16, true}};
    const std::vector<RelativeHit> hits = search(data, kLatin, u"shield", options);
    ASSERT_EQ(offsetsOf(hits), (std::vector<std::uint64_t>{boundary - 3, 2 * boundary - 5}));

    int calls = 0;
    std::uint64_t lastDone = 0;
    std::uint64_t total = 0;
    const bool finished = relativeSearch(data, kLatin, wordOf(u"shield", kLatin), options,
                                         [](const RelativeHit&) { return true; },
                                         [&](std::uint64_t done, std::uint64_t all) {
                                             lastDone = done;
                                             total = all;
                                             return ++calls < 2;
                                         });
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(total, 3 * data.size());   // one pass in 8 bits, one per alignment in 16
    EXPECT_LT(lastDone, total);
}

// The skip table must never jump over a match: on data dense with short letter runs, every word
// (with wildcards, repeated letters and letters of another case) finds what checking every
// offset finds.
TEST(RelativeSearchTest, TheSkipsFindWhatCheckingEveryOffsetFinds)
{
    std::mt19937 random(29);
    std::uniform_int_distribution<int> small(0, 3);
    std::string data(40000, '\0');
    for (char& byte : data)
        byte = static_cast<char>(0x60 + small(random));
    const std::u16string words[] = {u"abc", u"abcd", u"aba", u"baab", u"a?ca", u"c?b?a", u"Aabc", u"abca?b", u"cccb"};
    for (const ValueEncoding encoding : {ValueEncoding{8, false}, ValueEncoding{16, false}, ValueEncoding{16, true}}) {
        RelativeSearchOptions options;
        options.encodings = {encoding};
        for (const std::u16string& text : words) {
            const RelativeWord word = wordOf(text, kLatin);
            std::vector<std::uint64_t> expected;
            const std::size_t unit = static_cast<std::size_t>(encoding.width / 8);
            for (std::size_t o = 0; o + word.letters.size() * unit <= data.size(); ++o) {
                std::optional<std::int64_t> base;
                bool match = true;
                for (std::size_t j = 0; j < word.letters.size() && match; ++j) {
                    if (word.letters[j].alphabet != word.keyAlphabet)
                        continue;
                    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + o + j * unit);
                    const std::int64_t value =
                        unit == 1 ? p[0] : encoding.littleEndian ? (p[1] << 8 | p[0]) : (p[0] << 8 | p[1]);
                    const std::int64_t b = value - word.letters[j].index;
                    match = !base || *base == b;
                    base = b;
                }
                if (match)
                    expected.push_back(o);
            }
            const std::vector<std::uint64_t> found = offsetsOf(search(data, kLatin, text, options));
            EXPECT_EQ(found, expected) << "width " << encoding.width << (encoding.littleEndian ? " LE " : " ")
                                       << std::string(text.begin(), text.end());
            if (encoding.width == 8) {
                EXPECT_FALSE(expected.empty());   // the comparison means something
            }
        }
    }
}

TEST(RelativeSearchTest, AnOrderGivenAsTextIsOneAlphabet)
{
    CharacterOrder kana;
    std::string error;
    ASSERT_TRUE(readOrderFile(std::string(TABRIX_SOURCE_DIR) + "/data/orders/hiragana-full.txt", kana, &error)) << error;
    ASSERT_EQ(kana.alphabets().size(), 1u);
    EXPECT_EQ(kana.alphabets()[0].letters.size(), 83u);
    EXPECT_EQ(kana.find(u"が").index, 11);   // voiced kana beside the plain ones

    std::string data = filler(2048);
    place(data, 700, u"たまご", kana, {0x20});
    const std::vector<RelativeHit> hits = search(data, kana, u"たまご");
    ASSERT_EQ(offsetsOf(hits), (std::vector<std::uint64_t>{700}));
    EXPECT_EQ(hits[0].bases[0], 0x20);
    // Without the small and voiced kana the order is another, and so are the differences.
    CharacterOrder plain;
    ASSERT_TRUE(readOrderFile(std::string(TABRIX_SOURCE_DIR) + "/data/orders/hiragana.txt", plain, &error)) << error;
    EXPECT_EQ(plain.alphabets()[0].letters.size(), 46u);
    EXPECT_TRUE(search(data, plain, u"たまな").empty());

    CharacterOrder order;
    EXPECT_FALSE(CharacterOrder::fromText(u"abca", u"x", order, &error));
    EXPECT_NE(error.find("'a' stands twice"), std::string::npos) << error;
    EXPECT_FALSE(readOrderFile("/nonexistent/order.txt", order, &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST(HitLettersTest, ImpliedLettersAndThePreview)
{
    std::string data = filler(256);
    // "Hello" in a font with A at 0x80 and a at 0x9A; 0x20 is a space the table knows.
    place(data, 40, u"Hello", kLatin, {0x80, 0x9A, kNone});
    data[39] = 0x20;
    data[45] = 0x20;
    data[46] = static_cast<char>(0x80 + 22);   // W
    const std::vector<RelativeHit> hits = search(data, kLatin, u"Hello");
    ASSERT_EQ(hits.size(), 1u);
    const std::vector<ImpliedLetter> letters = impliedLetters(hits[0], kLatin);
    ASSERT_EQ(letters.size(), 52u);
    EXPECT_EQ(letters[0].code, "\x80");
    EXPECT_EQ(letters[0].text, u"A");
    EXPECT_EQ(letters[51].code, "\xB3");
    EXPECT_EQ(letters[51].text, u"z");

    TableCodes codes;
    codes.codes.push_back({" ", u" ", 0, 0x20, -1});
    const std::u16string preview = HitPreview(codes).preview(data, hits[0], letters);
    // 8 values before and after the word; the filler knows no letter there.
    EXPECT_EQ(preview.size(), 8u + 5u + 8u);
    EXPECT_EQ(preview.substr(7, 8), u" Hello W");
    EXPECT_EQ(preview[0], HitPreview::kUnknown);

    // A base near the end of the range leaves out the letters past it.
    std::string high = filler(64);
    place(high, 10, u"abc", kLatin, {kNone, 0xF0, kNone});
    const std::vector<RelativeHit> late = search(high, kLatin, u"abc");
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(impliedLetters(late[0], kLatin).size(), 16u);   // a..p at F0..FF
}

} // namespace
} // namespace tabrix
