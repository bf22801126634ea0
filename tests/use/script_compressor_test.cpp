// Fewest-bytes encoding, free codes, and the compressor's entries measured against the encoder.

#include "document/table_document.h"
#include "use/script_compressor.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"
#include "use/table_encoder.h"
#include "text/utf.h"
#include "script_fixture.h"
#include "use_fixture.h"

#include <gtest/gtest.h>

namespace tabrix::testing {
namespace {

struct FewestCase {
    const char* name;
    std::vector<std::u16string> lines;   // as setOf reads them
    std::u16string text;
    std::string expected;   // hexadecimal bytes
};

void PrintTo(const FewestCase& c, std::ostream* os) { *os << c.name; }

class FewestBytes : public ::testing::TestWithParam<FewestCase> {};

TEST_P(FewestBytes, WritesTheFewestBytesThatDecodeBack)
{
    const FewestCase& c = GetParam();
    const TableSet set = setOf(c.lines);
    const EncodeResult result = TableEncoder(set).encode(c.text, EncodeMode::FewestBytes);
    ASSERT_TRUE(result.uncovered.empty());
    EXPECT_EQ(hexOf(result.bytes), c.expected);
    EXPECT_EQ(toUtf8(TableDecoder(set).decode(result.bytes)), toUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FewestBytes,
    ::testing::Values(
        // Longest first writes "ab" + "c" + "d".
        FewestCase{"AShorterFirstTextSaves", {u"41=a", u"42=b", u"43=c", u"44=d", u"80=ab", u"81=bcd"}, u"abcd",
                   "41 81"},
        // 81 40 would be cheaper but decodes as 8140.
        FewestCase{"NoCodeThatDecodingReadsAsALongerOne", {u"81=a", u"40=b", u"8140=Q", u"919293=ab"}, u"ab",
                   "91 92 93"},
        FewestCase{"MarkupAndSpecialCodesAsTheyDecode",
                   {u"/00=[END]", u"*FE", u"$F0=<COLOR>,1", u"41=a", u"42=b", u"80=ab", u"81=ba"},
                   u"abab<COLOR><$05>ba\n[END]\n", "80 80 F0 05 81 FE 00"},
        FewestCase{"TableSwitchFollowed", {u"61=a", u"!F8=two,2", u"@two", u"41=x", u"42=y", u"80=xy"},
                   u"a<$F8>xya", "61 F8 80 61"}),
    [](const ::testing::TestParamInfo<FewestCase>& info) { return std::string(info.param.name); });

TableSet asciiTable()
{
    TableCodes codes;
    for (int c = 0x20; c < 0x7F; ++c)
        codes.codes.push_back({std::string(1, static_cast<char>(c)), std::u16string(1, static_cast<char16_t>(c))});
    codes.lineBreaks.push_back({"\x0A", 0});
    TableSet set;
    set.tables.push_back(std::move(codes));
    return set;
}

std::vector<std::string> freeCodesOf(const TableSet& table, const char* ranges)
{
    std::vector<CodeRange> parsed;
    std::string error;
    EXPECT_TRUE(parseCodeRanges(ranges, parsed, error)) << error;
    return findFreeCodes(table.tables.front(), parsed).codes;
}

std::int64_t savedBy(const CompressResult& result)
{
    return static_cast<std::int64_t>(result.before) - static_cast<std::int64_t>(result.after);
}

// The figures are what the encoder gives, each saving after those before it, and the filled
// table writes the script back, for both encoders and both kinds of entry.
TEST(Compressor, FiguresAreTheEncodersAndTheScriptRoundTrips)
{
    const TableSet table = asciiTable();
    const std::u16string script = englishText(20'000);
    const std::vector<std::string> codes = freeCodesOf(table, "80-FF,E000-E0FF");
    for (const EncodeMode mode : {EncodeMode::LongestPrefix, EncodeMode::FewestBytes}) {
        for (const std::size_t maxLength : {2U, 8U}) {
            SCOPED_TRACE(::testing::Message() << "fewest " << (mode == EncodeMode::FewestBytes) << ", up to " << maxLength);
            const CompressResult result = compressScripts(table, {script}, codes, {maxLength, 0, mode});
            ASSERT_FALSE(result.entries.empty());
            const TableSet filled = withEntries(table, result.entries);
            const TableEncoder encoder(filled);
            EXPECT_EQ(result.before, encodedSize(TableEncoder(table), {script}, mode));
            EXPECT_EQ(result.after, encodedSize(encoder, {script}, mode));
            std::int64_t sum = 0;
            for (const CompressEntry& entry : result.entries) {
                sum += entry.saved;
                EXPECT_LE(entry.text.size(), maxLength);
                EXPECT_EQ(entry.text.find(u'\n'), std::u16string::npos);
            }
            EXPECT_EQ(sum, savedBy(result));
            EXPECT_EQ(toUtf8(TableDecoder(filled).decode(encoder.encode(script, mode).bytes)), toUtf8(script));
        }
    }
}

TEST(Compressor, PairsBeatTheClassicChoiceAndLongerEntriesBeatPairs)
{
    const TableSet table = asciiTable();
    const std::u16string script = englishText(60'000, 7);
    const std::vector<std::string> codes = freeCodesOf(table, "80-FF");
    ASSERT_EQ(codes.size(), 128U);

    std::vector<CompressEntry> classic;
    for (const std::u16string& pair : classicPairs(script, codes.size()))
        classic.push_back({codes[classic.size()], pair, 0});
    const std::uint64_t before = encodedSize(TableEncoder(table), {script}, EncodeMode::LongestPrefix);
    const std::uint64_t classicAfter = encodedSize(TableEncoder(withEntries(table, classic)), {script},
                                                   EncodeMode::LongestPrefix);

    const CompressResult pairs = compressScripts(table, {script}, codes, {2, 0, EncodeMode::LongestPrefix});
    const CompressResult longer = compressScripts(table, {script}, codes, {8, 0, EncodeMode::LongestPrefix});
    EXPECT_LE(pairs.after, classicAfter) << "before " << before;
    EXPECT_GT(savedBy(longer), savedBy(pairs) * 5 / 4) << "pairs save " << savedBy(pairs);
}

// A line break, an end token, a control code with its parameter and an escape are never part of
// an entry, nor is an entry made across them.
TEST(Compressor, EntriesNeverSpanMarkupOrSpecialCodes)
{
    const TableSet set = setOf({u"/00=[END]", u"*FE", u"$F0=<COLOR>,1", u"20= ", u"61=a", u"62=b", u"63=c",
                                u"64=d", u"65=e"});
    std::u16string script;
    for (int i = 0; i < 40; ++i)
        script += u"abc<COLOR><$05>de\nabc[END]\nde<$41>abc d\n";
    const CompressResult result = compressScripts(set, {script}, freeCodesOf(set, "80-9F"), {});
    ASSERT_FALSE(result.entries.empty());
    for (const CompressEntry& entry : result.entries) {
        for (const char16_t c : u"\n<>[]$")
            EXPECT_EQ(entry.text.find(c), std::u16string::npos) << toUtf8(entry.text);
    }
    EXPECT_EQ(result.after, encodedSize(TableEncoder(withEntries(set, result.entries)), {script},
                                        EncodeMode::LongestPrefix));
}

TEST(Compressor, UncoveredCharactersAreListedAndNothingChosen)
{
    const TableSet table = asciiTable();
    const CompressResult result = compressScripts(table, {u"ab ab", u"ab\nab\u00E9"}, freeCodesOf(table, "80-FF"), {});
    ASSERT_EQ(result.uncovered.size(), 1U);
    EXPECT_EQ(result.uncoveredScript[0], 1U);
    EXPECT_EQ(result.uncovered[0].line, 2);
    EXPECT_EQ(result.uncovered[0].column, 3);
    EXPECT_TRUE(result.entries.empty());
}

struct FreeCase {
    const char* name;
    std::vector<std::u16string> lines;
    const char* ranges;
    std::string data;
    std::vector<std::string> codes;   // hexadecimal
    std::size_t taken = 0;
    std::size_t inData = 0;
    std::size_t shadowed = 0;
};

void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }

class FreeCodesOfRanges : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeCodesOfRanges, LeaveOutWhatDecodingWouldReadOtherwise)
{
    const FreeCase& c = GetParam();
    // Other dialects' special codes beside Lexmora's code lists.
    std::vector<std::u16string> specials;
    for (const std::u16string& line : c.lines) {
        if (line.starts_with(u'/') || line.starts_with(u'*') || line.starts_with(u'$'))
            specials.push_back(line);
    }
    TableCodes table = collectTableCodes(*tableOf(c.lines));
    table.specials = setOf(specials).tables.front().specials;
    std::vector<CodeRange> ranges;
    std::string error;
    ASSERT_TRUE(parseCodeRanges(c.ranges, ranges, error)) << error;
    const FreeCodes free = findFreeCodes(table, ranges, c.data, !c.data.empty());
    std::vector<std::string> codes;
    for (const std::string& code : free.codes)
        codes.push_back(hexOf(code));
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(free.taken, c.taken);
    EXPECT_EQ(free.inData, c.inData);
    EXPECT_EQ(free.shadowed, c.shadowed);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FreeCodesOfRanges,
    ::testing::Values(
        FreeCase{"DefinedCodesAreSkippedAndCounted", {u"80=a", u"82=b"}, "80-83", "", {"81", "83"}, 2},
        // 8100 is free: decoding 81 00 finds no longer code than it.
        FreeCase{"ACodeBeginningALongerOneOrBegunByOne", {u"8140=a", u"90=b"}, "81-81,9000-9001,8100-8101", "",
                 {"81 00", "81 01"}, 3},
        FreeCase{"SpecialCodesAndCodeListsAreTaken", {u"/00=[END]", u"*FE", u"$F0=<C>,1", u"0D 0A", u"ends", u"EE"},
                 "00-01,0D-0D,EE-EE,F0-F0,FE-FF", "", {"01", "FF"}, 5},
        FreeCase{"CodesInTheDataAreLeftOut", {u"41=a"}, "80-83", "\x41\x81\x41\x83\x41", {"80", "82"}, 0, 2},
        FreeCase{"ALongerCodeAFreeCodeBeginsIsLeftOut", {u"41=a"}, "80-81,8000-8001,9000", "", {"80", "81", "90 00"},
                 0, 0, 2},
        FreeCase{"OverlappingRangesNameACodeOnce", {u"41=a"}, "80-82,81-83", "", {"80", "81", "82", "83"}}),
    [](const ::testing::TestParamInfo<FreeCase>& info) { return std::string(info.param.name); });

TEST(CodeRanges, RefuseWhatIsNoRange)
{
    std::vector<CodeRange> ranges;
    std::string error;
    for (const char* bad : {"", "8-FF", "80-FFF", "zz", "80-", "80,,81", "8000000000", "000000-01FFFF"})
        EXPECT_FALSE(parseCodeRanges(bad, ranges, error)) << bad;
    ASSERT_TRUE(parseCodeRanges("FF-80,E000", ranges, error));
    ASSERT_EQ(ranges.size(), 2U);
    EXPECT_EQ(ranges[0].first, 0x80U);
    EXPECT_EQ(ranges[1].bytes, 2U);
}

// One step of Undo; two-byte codes go into the block of their fixed byte in the table's byte order.
TEST(AddEntries, OneStepInTheTablesByteOrder)
{
    for (const bool littleEndian : {false, true}) {
        TableDocument document;
        document.buildTable([&](TableModel& table) {
            table.options.littleEndian = littleEndian;
            LineList lines;
            lines.push_back(u"41=a");
            ReadTableLines(table, lines);
        });
        const HitFillOutcome outcome =
            AddEntriesToTable(document, {{"\x80", u"th", 5}, {std::string("\xE0\x01", 2), u"the ", 3}});
        EXPECT_TRUE(outcome.changed);
        const TableCodes codes = collectTableCodes(document.table());
        ASSERT_EQ(codes.codes.size(), 3U);
        EXPECT_EQ(hexOf(codes.codes[2].bytes), "E0 01");
        EXPECT_EQ(codes.codes[2].text, u"the ");
        EXPECT_EQ(toUtf8(document.table().tabCaption(codes.codes[2].tab)), littleEndian ? "**01" : "E0**");
        EXPECT_TRUE(document.modified());
        EXPECT_EQ(document.history().stepCount(), 1U);
        document.undo();
        EXPECT_EQ(collectTableCodes(document.table()).codes.size(), 1U);
    }
}

} // namespace
} // namespace tabrix::testing
