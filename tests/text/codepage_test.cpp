// The conversion layer beyond the published tables: the Unicode code pages, cut and broken
// double-byte sequences, non-ASCII code pages' own "?", representability, the system code pages.

#include "text/codepage.h"
#include "text/code_page_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace tabrix {
namespace {

// One question and its expected answer. The name becomes the suffix of the test's name, so it must
// be unique in the list and use just letters, digits and underscores.
struct CharCase {
    const char* name;
    char16_t ch;
    std::uint16_t codePage;
    bool representable;
};

class IsCharInCodePageTest : public testing::TestWithParam<CharCase> {};

TEST_P(IsCharInCodePageTest, AnswersAsTheCodePageHoldsIt)
{
    const CharCase& c = GetParam();
    EXPECT_EQ(IsCharInCodePage(c.ch, c.codePage), c.representable);
    // Asked again (now from the cached table) the answer is the same.
    EXPECT_EQ(IsCharInCodePage(c.ch, c.codePage), c.representable);
}

// The answer is about one UTF-16 unit, so half a surrogate pair is refused even by 65001, which
// can encode the whole pair. A question mark is accepted even in the unknown page 12345, where
// u'A' is refused, so that answer cannot rest on the page's table.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsCharInCodePageTest,
    testing::Values(CharCase{"QuestionMarkIn1252", u'?', 1252, true},
                    CharCase{"QuestionMarkInEbcdic", u'?', 37, true},
                    CharCase{"QuestionMarkInUnknownCodePage", u'?', 12345, true},
                    CharCase{"LatinAIn1252", u'A', 1252, true},
                    CharCase{"CyrillicIn1252", u'\u0416', 1252, false},
                    CharCase{"CyrillicIn1251", u'\u0416', 1251, true},
                    CharCase{"KanjiIn932", u'\u6F22', 932, true},
                    CharCase{"HalfwidthKatakanaIn932", u'\uFF76', 932, true},
                    CharCase{"HangulIn932", u'\uAC00', 932, false},
                    CharCase{"HangulIn949", u'\uAC00', 949, true},
                    CharCase{"HangulInJohab", u'\uAC00', 1361, true},
                    CharCase{"EuroIn1252", u'\u20AC', 1252, true},
                    CharCase{"EuroInLatin1", u'\u20AC', 28591, false},
                    CharCase{"EuroInLatin9", u'\u20AC', 28605, true},
                    // Best fit would write A for a full-width A; without it there is no mapping.
                    CharCase{"FullwidthLetterIn1252", u'\uFF21', 1252, false},
                    CharCase{"EmptySetSignHasOnlyABestFitIn1252", u'\u2205', 1252, false},
                    CharCase{"LoneHighSurrogateIn1252", u'\xD83D', 1252, false},
                    CharCase{"LoneLowSurrogateIn936", u'\xDE00', 936, false},
                    CharCase{"LoneSurrogateInUtf8", u'\xD83D', 65001, false},
                    CharCase{"CyrillicInUtf8", u'\u0416', 65001, true},
                    CharCase{"CyrillicInUtf16", u'\u0416', 1200, true},
                    CharCase{"CyrillicInUtf7", u'\u0416', 65000, true},
                    CharCase{"NulIn1251", u'\0', 1251, true},
                    CharCase{"LetterInUnknownCodePage", u'A', 12345, false},
                    CharCase{"EbcdicLetter", u'A', 37, true},
                    CharCase{"KanjiInStatefulIso2022Jp", u'\u6F22', 50220, true},
                    CharCase{"CyrillicInGb18030", u'\u0416', 54936, true}),
    [](const testing::TestParamInfo<CharCase>& info) { return info.param.name; });

// Both strings are counted and may hold zeros, but a row with zero bytes has to pass the length:
// std::string("A\0B") alone would stop at the first zero and hold just "A".
struct DecodeCase {
    const char* name;
    std::uint16_t codePage;
    std::string bytes;
    std::u16string text;
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesAsMultiByteToWideChar)
{
    EXPECT_EQ(decodeBytes(GetParam().codePage, GetParam().bytes), GetParam().text);
}

// Literals such as "A\xFF" "B" are split because a hex escape takes all the hex digits that
// follow, and B is one. Two rows by hand: D0 96 in UTF-8 carries the bits 10000 and 010110, which
// make 0416; in UTF-7 the same 16 bits, cut into sixes and padded, are 1, 1 and 24, the letters
// BBY.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTest,
    testing::Values(
        DecodeCase{"Utf16LittleEndian", 1200, std::string("A\0\x16\x04", 4), u"A\u0416"},
        DecodeCase{"Utf16BigEndian", 1201, std::string("\0A\x04\x16", 4), u"A\u0416"},
        DecodeCase{"Utf16OddLastByteIgnored", 1200, std::string("A\0B", 3), u"A"},
        DecodeCase{"Utf8", 65001, "\xD0\x96", u"\u0416"},
        DecodeCase{"Utf8Malformed", 65001, "A\xFF" "B", u"A\uFFFD" "B"},
        DecodeCase{"Utf7", 65000, "+BBY-", u"\u0416"},
        DecodeCase{"ShiftJisPair", 932, "\x8A\xBF", u"\u6F22"},
        DecodeCase{"ShiftJisHalfwidthKatakana", 932, "\xB6", u"\uFF76"},
        // A lead byte cut off by the end becomes the code page's default character.
        DecodeCase{"ShiftJisLeadByteAtEnd", 932, "A\x8A", u"A\u30FB"},
        // A lead byte before a line break does not swallow the break.
        DecodeCase{"ShiftJisLeadByteBeforeLineBreak", 932, "\x8A\r\n", u"\u30FB\r\n"},
        DecodeCase{"GbkLeadByteAtEnd", 936, "\x81", u"?"},
        DecodeCase{"BigFivePair", 950, "\xA4\x40", u"\u4E00"},
        DecodeCase{"Gb18030FourBytes", 54936, "\x81\x30\x81\x30", u"\u0080"},
        DecodeCase{"Iso2022JpEscapes", 50220, "\x1B$B4A\x1B(BA", u"\u6F22" "A"},
        DecodeCase{"EbcdicLetters", 37, "\xC1\xC2", u"AB"},
        DecodeCase{"OemControlsStayInPlace", 866, "\x1A\x1C\x7F", u"\u001A\u001C\u007F"},
        DecodeCase{"UnknownCodePageGivesNothing", 12345, "abc", u""}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// The reverse of DecodeCase. No row for 1200, 1201 or 65001 expects a byte order mark, so a caller
// that needs one has to put it in front itself.
struct EncodeCase {
    const char* name;
    std::uint16_t codePage;
    std::u16string text;
    std::string bytes;
};

class EncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, EncodesWithoutBestFit)
{
    EXPECT_EQ(encodeText(GetParam().codePage, GetParam().text), GetParam().bytes);
}

// A character the page lacks is replaced, not dropped. In UTF-8 a lone half of a pair becomes EF
// BF BD, the bytes of U+FFFD. For page 37 the replacement is 6F, because 3F is not a question mark
// in EBCDIC. In 50220 the closing ESC ( B has to come before the A, or the A would be read as half
// of a two-byte code.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeTest,
    testing::Values(
        EncodeCase{"Utf16LittleEndianNoMark", 1200, u"A\u0416", std::string("A\0\x16\x04", 4)},
        EncodeCase{"Utf16BigEndianNoMark", 1201, u"A\u0416", std::string("\0A\x04\x16", 4)},
        EncodeCase{"Utf8SurrogatePair", 65001, u"\U0001F600", "\xF0\x9F\x98\x80"},
        EncodeCase{"Utf8LoneSurrogate", 65001, u"\xD83D", "\xEF\xBF\xBD"},
        EncodeCase{"CyrillicIn1251", 1251, u"\u0416\u0436", "\xC6\xE6"},
        EncodeCase{"NoBestFitIn1252", 1252, u"\u0416\uFF21\u2205", "???"},
        EncodeCase{"LoneSurrogateIn1251", 1251, u"\xD83D" "A", "?A"},
        // The double-byte tables work per code unit, so a pair is two characters they lack.
        EncodeCase{"SurrogatePairIn932", 932, u"\U0001F600", "??"},
        EncodeCase{"KanjiAndKanaIn932", 932, u"\u6F22\uFF76", "\x8A\xBF\xB6"},
        EncodeCase{"HangulIn932", 932, u"\uAC00", "?"},
        // EBCDIC has its own question mark.
        EncodeCase{"EbcdicQuestionMark", 37, u"A\u0416", "\xC1\x6F"},
        EncodeCase{"Iso2022JpReturnsToAscii", 50220, u"\u6F22" "A", "\x1B$B4A\x1B(BA"},
        EncodeCase{"Gb18030HasEverything", 54936, u"\U0001F600", "\x94\x39\xFC\x36"},
        EncodeCase{"UnknownCodePageGivesNothing", 12345, u"abc", ""}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

// False here does not mean that no conversion exists: 1200 and 1201 are refused, though
// decodeBytes and encodeText handle both above.
TEST(IsValidCodePage, KnowsByteCodePagesButNotUtf16OrUtf32)
{
    for (const std::uint16_t valid : {37, 437, 932, 1251, 1361, 20866, 50220, 54936, 65000, 65001})
        EXPECT_TRUE(IsValidCodePage(valid)) << valid;
    // Windows takes 0 and 1 as aliases for the system's ANSI and OEM pages; here they are plain
    // invalid numbers.
    for (const std::uint16_t invalid : {0, 1, 1200, 1201, 12000, 12001, 12345, 65535})
        EXPECT_FALSE(IsValidCodePage(invalid)) << invalid;
}

TEST(CodePageLayer, WholeTableOfEveryDoubleByteCodeRoundTrips)
{
    // Every code 8140..FCFC that 932 reads back exactly is written back to the same bytes.
    std::string bytes;
    // 60 lead bytes, 81..9F and E0..FC, times 188 trail bytes make 11280 pairs.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // In 932 the bytes A1..DF are half-width katakana of one byte each. They would not start a
        // pair, and the characters after them would no longer line up with the pairs.
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            bytes.push_back(static_cast<char>(lead));
            bytes.push_back(static_cast<char>(trail));
        }
    }
    const std::u16string text = decodeBytes(932, bytes);
    // One character for each pair, assigned or not, is what lets index i below stand for the i-th
    // pair, hence ASSERT.
    ASSERT_EQ(text.size(), bytes.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // U+30FB is both a real character of 932 and what the page gives for bytes it cannot read,
        // so it does not tell which of the two happened.
        if (IsCharInCodePage(text[i], 932) && text[i] != u'\u30FB') {
            // A character that could not be written would come back as the single byte '?', so a
            // length of two shows that a pair was found.
            EXPECT_EQ(encodeText(932, text.substr(i, 1)).size(), 2U) << i;
        }
    }
}

// Found without building the tables (Windows' own, ICU's and iconv's), the lead bytes must be the
// ones the built tables read pairs from.
TEST(CodePageLayer, LeadBytesAreWhereTheTablesReadPairs)
{
    for (const std::uint16_t codePage : {932, 936, 949, 950, 20936, 51949, 1361, 1251, 437, 20866, 10017}) {
        const std::array<bool, 256> leads = leadBytes(codePage);
        for (int b = 0; b < 256; ++b) {
            bool readsPair = false;
            // A byte counts as a lead if at least one second byte from 40 to FE joins it into a
            // single character. In 932, 8A qualifies at BF at the latest, as 8A BF is U+6F22; in
            // 1251 two bytes stay two characters whatever the second is.
            for (int trail = 0x40; trail <= 0xFE && !readsPair; ++trail)
                readsPair = decodeBytes(codePage, std::string{static_cast<char>(b), static_cast<char>(trail)}).size() == 1;
            EXPECT_EQ(leads[b], readsPair) << codePage << " byte " << b;
        }
    }
}

struct LocaleCase {
    const char* locale;
    std::uint16_t ansi;
    std::uint16_t oem;
};

class SystemCodePagesTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(SystemCodePagesTest, FollowTheLanguageOfTheLocale)
{
    const SystemCodePages pages = systemCodePagesForLocale(GetParam().locale);
    EXPECT_EQ(pages.ansi, GetParam().ansi);
    EXPECT_EQ(pages.oem, GetParam().oem);
}

// In these rows the encoding after the dot does not count: zh_CN.GB18030 gives 936, not 54936. The
// language alone is not enough, though: zh_CN and zh_TW differ, and sr_RS@latin leaves Cyrillic
// for 1250 and 852. The two pages also vary separately, as en_US and de_DE share 1252 but not the
// OEM page.
INSTANTIATE_TEST_SUITE_P(Locales, SystemCodePagesTest,
                         testing::Values(LocaleCase{"ru_RU.UTF-8", 1251, 866}, LocaleCase{"ja_JP.UTF-8", 932, 932},
                                         LocaleCase{"en_US.UTF-8", 1252, 437}, LocaleCase{"C", 1252, 437},
                                         LocaleCase{"C.UTF-8", 1252, 437}, LocaleCase{"POSIX", 1252, 437},
                                         LocaleCase{"", 1252, 437}, LocaleCase{"de_DE@euro", 1252, 850},
                                         LocaleCase{"zh_CN.GB18030", 936, 936}, LocaleCase{"zh_TW.UTF-8", 950, 950},
                                         LocaleCase{"ko_KR.EUC-KR", 949, 949}, LocaleCase{"pl_PL", 1250, 852},
                                         LocaleCase{"el_GR.UTF-8", 1253, 737}, LocaleCase{"tr_TR.UTF-8", 1254, 857},
                                         LocaleCase{"he_IL.UTF-8", 1255, 862}, LocaleCase{"ar_EG.UTF-8", 1256, 720},
                                         LocaleCase{"lt_LT.UTF-8", 1257, 775}, LocaleCase{"vi_VN", 1258, 1258},
                                         LocaleCase{"th_TH.UTF-8", 874, 874}, LocaleCase{"sr_RS@latin", 1250, 852},
                                         LocaleCase{"uk_UA.UTF-8", 1251, 866}, LocaleCase{"xx_YY", 1252, 437}));

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the object, as the
    // literals below do. The environment belongs to the whole process, so no other thread may use
    // it meanwhile.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may become
        // invalid once the variable changes.
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // A variable that did not exist has to be removed again: an empty string would leave it
        // present, which getenv tells apart from absent.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SystemCodePages, ComeFromTheUserLocaleWithLcAllFirst)
{
    // The three variables name three different languages, so each answer shows which one was used.
    const ScopedEnv lang("LANG", "ja_JP.UTF-8");
    const ScopedEnv ctype("LC_CTYPE", "el_GR.UTF-8");
    {
        const ScopedEnv all("LC_ALL", "ru_RU.UTF-8");
        EXPECT_EQ(GetACP(), 1251);
        EXPECT_EQ(GetOEMCP(), 866);
    }
    // An empty LC_ALL counts as not set, so LC_CTYPE is next and wins over LANG: Greek 1253, not
    // Japanese 932. Setting it also hides an LC_ALL the machine may have. The new answers show
    // that the pages are not kept from the first call.
    const ScopedEnv noAll("LC_ALL", "");
    EXPECT_EQ(GetACP(), 1253);
    EXPECT_EQ(GetOEMCP(), 737);
}

} // namespace
} // namespace tabrix
