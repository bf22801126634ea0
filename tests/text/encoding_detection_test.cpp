// Code page detection over tables built here from the published code page tables and generated
// text: every encoding a table is found in, with its line endings, short and ASCII-only files.

#include "text/code_page_catalogue.h"
#include "text/codepage.h"
#include "text/cp_string_list.h"
#include "text/encoding_detection.h"

#include "published_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tabrix {
namespace {

// Character to bytes, from "0xBYTES<TAB>0xUNICODE" lines; the first code of a character wins.
std::map<char16_t, std::string> publishedTable(const std::string& file)
{
    std::map<char16_t, std::string> table;
    for (published::Mapping& mapping : published::readMappings(file))
        table.emplace(mapping.unit, std::move(mapping.bytes));
    return table;
}

std::u16string range(char16_t first, char16_t last)
{
    std::u16string text;
    for (char16_t c = first; c <= last; ++c)
        text.push_back(c);
    return text;
}

const std::u16string kHiragana = range(u'\u3041', u'\u3093');
const std::u16string kKatakana = range(u'\u30A1', u'\u30F6');
const std::u16string kKanji = u"日本語漢字文章書読人大小中山川田言葉話男女子学生先年月火水木金土曜時間";
const std::u16string kHanzi =
    u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天"
    u"而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现实";
const std::u16string kTraditional =
    u"的一是不了人我在有他這中大來上國個到說們為子和你地出道也時年得就那要下以生會自著去之過家學對可她裡後小麼心多天"
    u"而能好都然沒日於起還發成事只作當想看文無開手十用主行方又如前所本見經頭面公同三已老從動兩長知民樣現實";
const std::u16string kHangul =
    u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허고노도로모보소오조초코토포호구누두루무부수우주추쿠투푸후"
    u"한국어말글이름사람시간하늘바다";
const std::u16string kCyrillic = range(u'\u0410', u'\u044F') + u"Ёё";
const std::u16string kCyrillicLower = range(u'\u0430', u'\u044F');
const std::u16string kUkrainian = u"АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯабвгґдеєжзиіїйклмнопрстуфхцчшщьюя";
const std::u16string kBulgarian = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯабвгдежзийклмнопрстуфхцчшщъьюя";
// The accented letters a Portuguese or French translation adds, in the code page's order: read as
// 1251 they are Cyrillic letters in alphabetical order too, but without Е, Д, Р.
const std::u16string kLatinAccents = u"ÀÁÂÃÇÈÉÊËÌÍÎÏÑÒÓÔÕÙÚÛàáâãçèéêëìíîïñòóôõùúûü";

enum class Codes {
    OneByte,   // 80, 81, ... as a game's font puts its letters
    TwoByte,   // 0100, 0101, ...
    Own,       // the character's own code in its code page (829F=ぁ)
};

struct Case {
    const char* name;
    const char* published;   // the CPnnn.TXT the texts are written with; empty: the program's own codec
    std::uint16_t writtenIn;
    std::u16string text;     // one character a line
    Codes codes;
    const char* lineBreak;
    int asciiLines;          // "41=A" and on before the text
    std::uint16_t codePage;  // expected
    CodePageFoundBy foundBy;
};

std::string hex(const std::string& bytes)
{
    std::string digits;
    char buffer[3];
    for (const char byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        digits += buffer;
    }
    return digits;
}

std::string tableBytes(const Case& c)
{
    const std::map<char16_t, std::string> published =
        *c.published != '\0' ? publishedTable(c.published) : std::map<char16_t, std::string>{};
    std::string bytes;
    for (int i = 0; i < c.asciiLines; ++i)
        bytes += hex(std::string(1, static_cast<char>(0x41 + i))) + "=" + static_cast<char>('A' + i) + c.lineBreak;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
        std::string character;
        if (*c.published != '\0') {
            const auto found = published.find(c.text[i]);
            EXPECT_NE(found, published.end()) << c.name << ": U+" << std::hex << static_cast<int>(c.text[i]);
            if (found == published.end())
                continue;
            character = found->second;
        } else {
            character = encodeText(c.writtenIn, c.text.substr(i, 1));
        }
        std::string code = c.codes == Codes::Own ? character
                         : c.codes == Codes::OneByte ? std::string(1, static_cast<char>(0x80 + i))
                                                     : std::string{'\x01', static_cast<char>(i)};
        bytes += hex(code) + "=" + character + c.lineBreak;
    }
    return bytes;
}

// The catalogue of an English system, so that nothing depends on the machine's locale.
std::vector<std::uint16_t> englishCandidates(std::uint16_t defaultCodePage)
{
    TCodePageList catalogue;
    FillCodePageList(catalogue, 1252, 437);
    std::vector<std::uint16_t> codePages;
    for (const TCodePageInfo& info : catalogue)
        codePages.push_back(info.CodePage);
    return detectionCandidates(codePages, defaultCodePage);
}

class DetectionTest : public testing::TestWithParam<Case> {};

TEST_P(DetectionTest, FindsTheCodePageTheTableWasWrittenIn)
{
    const Case& c = GetParam();
    const std::string bytes = tableBytes(c);
    const FoundCodePage found = findCodePage(bytes, englishCandidates(1251), 1251);
    EXPECT_EQ(found.codePage, c.codePage);
    EXPECT_EQ(codePageFoundByName(found.foundBy), std::string(codePageFoundByName(c.foundBy)));
    EXPECT_EQ(found.dataStart, 0U);
}

using enum CodePageFoundBy;

INSTANTIATE_TEST_SUITE_P(
    Tables, DetectionTest,
    testing::Values(
        Case{"ShiftJisKana", "CP932.TXT", 932, kHiragana + kKatakana, Codes::OneByte, "\r\n", 0, 932, Detected},
        Case{"ShiftJisKanaLf", "CP932.TXT", 932, kHiragana, Codes::TwoByte, "\n", 0, 932, Detected},
        Case{"ShiftJisKanaCr", "CP932.TXT", 932, kKatakana, Codes::TwoByte, "\r", 0, 932, Detected},
        Case{"ShiftJisOwnCodes", "CP932.TXT", 932, kHiragana, Codes::Own, "\r\n", 0, 932, Detected},
        Case{"ShiftJisAsciiAndKanji", "CP932.TXT", 932, kKanji, Codes::TwoByte, "\r\n", 26, 932, Detected},
        Case{"ShiftJisThreeLines", "CP932.TXT", 932, u"あいう", Codes::TwoByte, "\r\n", 0, 932, Detected},
        // Two texts of two bytes are also two hanzi, or four Cyrillic letters: too little to leave 1251.
        Case{"ShiftJisTwoLines", "CP932.TXT", 932, u"あい", Codes::TwoByte, "\r\n", 0, 1251, Default},
        Case{"EucJp", "", 51932, kHiragana + kKanji, Codes::TwoByte, "\n", 0, 51932, Detected},
        Case{"Gbk", "CP936.TXT", 936, kHanzi, Codes::TwoByte, "\r\n", 10, 936, Detected},
        Case{"Big5", "CP950.TXT", 950, kTraditional, Codes::TwoByte, "\r\n", 0, 950, Detected},
        Case{"Uhc", "CP949.TXT", 949, kHangul, Codes::TwoByte, "\r\n", 0, 949, Detected},
        Case{"Russian1251", "CP1251.TXT", 1251, kCyrillic, Codes::OneByte, "\r\n", 26, 1251, Default},
        Case{"Russian1251TwoLines", "CP1251.TXT", 1251, u"Жж", Codes::OneByte, "\n", 0, 1251, Default},
        Case{"Russian866", "CP866.TXT", 866, kCyrillic, Codes::OneByte, "\r\n", 26, 866, Detected},
        Case{"Russian866Lower", "CP866.TXT", 866, kCyrillicLower, Codes::OneByte, "\n", 0, 866, Detected},
        Case{"Ukrainian1251", "CP1251.TXT", 1251, kUkrainian, Codes::OneByte, "\r\n", 26, 1251, Default},
        Case{"Bulgarian1251", "CP1251.TXT", 1251, kBulgarian, Codes::OneByte, "\n", 26, 1251, Default},
        // The few accented letters of a Western table are, byte for byte, scattered Cyrillic letters.
        Case{"German1252", "CP1252.TXT", 1252, u"ÄÖÜäöüß", Codes::OneByte, "\r\n", 26, 1252, Detected},
        Case{"GermanCapitals1252", "CP1252.TXT", 1252, u"ÄÖÜ", Codes::OneByte, "\r\n", 26, 1252, Detected},
        Case{"Spanish1252", "CP1252.TXT", 1252, u"¡¿ÁÉÍÑÓÚáéíñóúü", Codes::OneByte, "\r\n", 26, 1252, Detected},
        Case{"French1252", "CP1252.TXT", 1252, u"àâçéèêëîïôùû", Codes::OneByte, "\n", 0, 1252, Detected},
        Case{"LatinAccents1252", "CP1252.TXT", 1252, kLatinAccents, Codes::OneByte, "\r\n", 26, 1252, Detected},
        Case{"Polish1250", "CP1250.TXT", 1250, u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", Codes::OneByte, "\r\n", 26, 1250, Detected},
        Case{"Czech1250", "CP1250.TXT", 1250, u"áčďéěíňóřšťúůýž", Codes::OneByte, "\r\n", 26, 1250, Detected},
        Case{"Lithuanian1257", "CP1257.TXT", 1257, u"ĄČĘĖĮŠŲŪŽąčęėįšųūž", Codes::OneByte, "\r\n", 26, 1257, Detected},
        Case{"Latvian1257", "CP1257.TXT", 1257, u"āčēģīķļņšūž", Codes::OneByte, "\n", 0, 1257, Detected},
        // Read as 1252, a whole Russian alphabet is every accented Latin-1 letter: it stays Russian.
        Case{"RussianLower1251", "CP1251.TXT", 1251, kCyrillicLower, Codes::OneByte, "\r\n", 26, 1251, Default},
        // A character at its own code is evidence enough, even twice.
        Case{"ShiftJisTwoOwnCodes", "CP932.TXT", 932, u"あい", Codes::Own, "\r\n", 0, 932, Detected},
        Case{"AsciiOnly", "", 1251, u"", Codes::OneByte, "\r\n", 26, 1251, Default},
        Case{"AsciiTwoLines", "", 1251, u"", Codes::OneByte, "\n", 2, 1251, Default}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

std::string utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(Detection, Utf16WithoutMarkFromItsZeroBytes)
{
    for (const std::u16string& text : {std::u16string(u"41=A\r\n8140=\u3042\r\n8141=\u6F22\r\n"),
                                       std::u16string(u"80=\u0410\n81=\u0411\n"), std::u16string(u"41=A\r\n42=B\r\n")}) {
        for (const bool bigEndian : {false, true}) {
            const FoundCodePage found = findCodePage(utf16(text, bigEndian), englishCandidates(1251), 1251);
            EXPECT_EQ(found.codePage, bigEndian ? kUtf16Be : kUtf16Le);
            EXPECT_EQ(found.foundBy, CodePageFoundBy::Detected);
        }
    }
}

// Two-letter texts in 1251 are also well-formed GBK pairs: only clear evidence moves the answer.
TEST(Detection, RussianPairsStayInTheDefault)
{
    const std::map<char16_t, std::string> cp1251 = publishedTable("CP1251.TXT");
    std::string bytes;
    const std::u16string first = u"стнокрвлпмтдбжзчшщ";
    const std::u16string second = u"аеоияуыоаеиоуяеиао";
    for (std::size_t i = 0; i < first.size(); ++i)
        bytes += hex(std::string(1, static_cast<char>(0x80 + i))) + "=" + cp1251.at(first[i]) + cp1251.at(second[i]) + "\r\n";
    EXPECT_EQ(findCodePage(bytes, englishCandidates(1251), 1251).codePage, 1251);
}

// Words tell a Western table too: "Botão" read as 1251 mixes Latin and Cyrillic letters in one word.
// The letters stand after a long run of ASCII lines, as a table's control codes come first.
TEST(Detection, WesternWordsAfterManyAsciiLines)
{
    std::string bytes;
    for (int i = 0; i < 1200; ++i)
        bytes += hex(std::string{'\x07', static_cast<char>(i % 256)}) + "=<VAR07 " + std::to_string(i) + ">\r\n";
    const std::map<char16_t, std::string> cp1252 = publishedTable("CP1252.TXT");
    for (const char16_t* word : {u"[Botão Triângulo]", u"[Botão Círculo]", u"<ÁREA>", u"[Fonte Ítalico]"}) {
        bytes += "0B30=";
        for (const char16_t* c = word; *c != 0; ++c)
            bytes += *c < 0x80 ? std::string(1, static_cast<char>(*c)) : cp1252.at(*c);
        bytes += "\r\n";
    }
    for (std::size_t i = 0; i < kLatinAccents.size(); ++i)
        bytes += hex(std::string(1, static_cast<char>(0xA3 + i))) + "=" + cp1252.at(kLatinAccents[i]) + "\r\n";
    ASSERT_GT(bytes.find("0B30"), kDetectionSampleBytes);
    EXPECT_EQ(findCodePage(bytes, englishCandidates(1251), 1251).codePage, 1252);
}

TEST(Detection, MarkIdentifierAndUtf8ComeFirst)
{
    const std::string kana = "829F=\x82\x9F\r\n82A0=\x82\xA0\r\n82A1=\x82\xA1\r\n82A2=\x82\xA2\r\n";
    struct Expect {
        std::string bytes;
        std::uint16_t codePage;
        CodePageFoundBy foundBy;
        std::size_t dataStart;
    };
    for (const Expect& e : {Expect{"cp1251\r\n" + kana, 1251, Identifier, 8},
                            Expect{"\xEF\xBB\xBF" "41=\xE3\x81\x82", 65001, Mark, 3},
                            Expect{"41=\xE3\x81\x82\n42=\xD0\x96", 65001, Utf8, 0},
                            Expect{"cp99999\r\n" + kana, 1251, Default, 9}}) {
        const FoundCodePage found = findCodePage(e.bytes, englishCandidates(1251), 1251);
        EXPECT_EQ(found.codePage, e.codePage) << e.bytes;
        EXPECT_EQ(found.foundBy, e.foundBy) << e.bytes;
        EXPECT_EQ(found.dataStart, e.dataStart) << e.bytes;
    }
}

TEST(Detection, TheDefaultIsWhatNothingElseTells)
{
    EXPECT_EQ(findCodePage("41=A\r\n", englishCandidates(932), 932).codePage, 932);
    EXPECT_EQ(findCodePage("", englishCandidates(1252), 1252).codePage, 1252);
    // Kana in a file whose default is 932 are simply read in it.
    const FoundCodePage found = findCodePage("0100=\x82\xA0\n0101=\x82\xA2\n", englishCandidates(932), 932);
    EXPECT_EQ(found.codePage, 932);
    EXPECT_EQ(found.foundBy, CodePageFoundBy::Default);
}

TEST(Detection, OnlyTheCandidatesAreWeighed)
{
    const std::string kana = "0100=\x82\xA0\n0101=\x82\xA2\n0102=\x82\xA4\n0103=\x83\x41\n";
    const std::uint16_t withoutJapanese[] = {1251, 1252};
    EXPECT_EQ(findCodePage(kana, withoutJapanese, 1251).codePage, 1251);
}

// The same bytes asked of again, with other candidates or another default, get their own answer.
TEST(Detection, TheSameBytesAskedAgainWithOtherCandidates)
{
    const std::string kana = "0100=\x82\xA0\n0101=\x82\xA2\n0102=\x82\xA4\n0103=\x83\x41\n";
    const std::uint16_t withoutJapanese[] = {1251, 1252};
    EXPECT_EQ(detectCodePageFromText(kana, englishCandidates(1251), 1251), 932);
    EXPECT_EQ(detectCodePageFromText(kana, withoutJapanese, 1251), 0);
    EXPECT_EQ(detectCodePageFromText(kana, englishCandidates(1251), 932), 0);
    EXPECT_EQ(detectCodePageFromText(kana, englishCandidates(1251), 1251), 932);
}

// Whatever lies beyond the sample costs nothing and changes nothing.
TEST(Detection, WeighsABoundedSample)
{
    std::string bytes;
    while (bytes.size() < 2 * kDetectionSampleBytes)
        bytes += "0100=\x82\xA0\r\n0101=\x82\xA2\r\n";
    const std::string tail(1 << 20, '\x98');
    EXPECT_EQ(findCodePage(bytes + tail, englishCandidates(1251), 1251).codePage, 932);
}

TEST(Detection, LoadsThroughTheStringListWithHowItWasFound)
{
    TCPStringList list;
    list.LoadFromStr_BOM("0100=\x82\xA0\r\n0101=\x82\xA2\r\n0102=\x82\xA4\r\n", true, 0);
    EXPECT_EQ(list.LastCodePage, 932);
    ASSERT_TRUE(list.LastFoundBy.has_value());
    EXPECT_EQ(*list.LastFoundBy, CodePageFoundBy::Detected);
    EXPECT_EQ(list.lines.size(), 3U);
    EXPECT_EQ(list.lines[0], u"0100=\u3042");

    // A code page the caller gives was not found.
    list.LoadFromStr_BOM("0100=\x82\xA0\r\n", true, 1251);
    EXPECT_EQ(list.LastCodePage, 1251);
    EXPECT_FALSE(list.LastFoundBy.has_value());
}

TEST(Detection, TheDefaultCodePageSettingIsUsedByEveryLoad)
{
    const std::uint16_t before = TCPStringList::DefaultCodePage();
    TCPStringList::SetDefaultCodePage(1252);
    TCPStringList list;
    list.LoadFromStr_BOM("41=\xE9\r\n", true, 0);
    EXPECT_EQ(list.LastCodePage, 1252);
    EXPECT_EQ(list.lines[0], u"41=\u00E9");
    TCPStringList::SetDefaultCodePage(4);   // no code page: ignored
    EXPECT_EQ(TCPStringList::DefaultCodePage(), 1252);
    TCPStringList::SetDefaultCodePage(before);
}

} // namespace
} // namespace tabrix
