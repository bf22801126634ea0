#include "document/table_model.h"
#include "document/table_reader.h"

#include <gtest/gtest.h>

#include <map>

namespace tabrix {
namespace {

// What a reader produced, in a form that compares in one expression.
struct Snapshot {
    std::vector<std::u16string> tabs;
    std::map<std::u16string, std::map<int, std::u16string>> cells;   // caption -> cell -> text
    std::u16string lineBreaks;
    std::u16string terminators;
    std::u16string extra;
};

Snapshot read(const LineList& lines, bool littleEndian = false)
{
    TableModel table;
    table.options.littleEndian = littleEndian;
    ReadTableLines(table, lines);
    Snapshot s{table.tabCaptions(), {}, table.Memorazr(), table.Memookon(), table.OtherMemo()};
    for (int g = 0; g < static_cast<int>(table.Grids().size()); ++g) {
        auto& cells = s.cells[table.tabCaption(table.TabOfGrid(g))];
        for (int c = 0; c < TGrid::kCells; ++c) {
            if (table.grid(g).isDefined(c))
                cells[c] = table.grid(g).cell(c);
        }
    }
    return s;
}

using Cells = std::map<std::u16string, std::map<int, std::u16string>>;

TEST(ReadTableLines, EntriesGoToTheCellOfTheirLastByteAndTheBlockOfTheirPrefix)
{
    const Snapshot s = read({u"41=A", u"8140=X", u"3D==", u"818A=Y", u"828140=Z", u"42=\u0416\u0416 x"});
    EXPECT_EQ(s.tabs, (std::vector<std::u16string>{u"**", u"81**", u"8281**"}));
    EXPECT_EQ(s.cells, (Cells{{u"**", {{0x41, u"A"}, {0x3D, u"="}, {0x42, u"\u0416\u0416 x"}}},
                              {u"81**", {{0x40, u"X"}, {0x8A, u"Y"}}},
                              {u"8281**", {{0x40, u"Z"}}}}));
    EXPECT_TRUE(s.extra.empty());
}

TEST(ReadTableLines, LittleEndianTakesTheFirstByteAsTheCell)
{
    // 4142**=Z holds asterisks of its own, which no code does.
    const Snapshot s = read({u"41=A", u"8140=X", u"814082=Y", u"4142**=Z"}, true);
    EXPECT_EQ(s.tabs, (std::vector<std::u16string>{u"**", u"**40", u"**4082"}));
    EXPECT_EQ(s.cells, (Cells{{u"**", {{0x41, u"A"}}}, {u"**40", {{0x81, u"X"}}}, {u"**4082", {{0x81, u"Y"}}}}));
}

TEST(ReadTableLines, LinesThatFitNoClassAreIgnoredAndCounted)
{
    const LineList lines{u"123=A", u"=A", u"", u"41 = A", u"8g40=X", u"ZZ=A", u"1=A", u"# comment",
                         u"0d 0a", u"\uFF14\uFF11=A", u"4\u0661=A", u" ENDS", u"**4142=X", u"*141=X"};
    TableModel table;
    const std::vector<std::size_t> ignored = ReadTableLines(table, lines);
    EXPECT_EQ(table.tabCount(), 0);
    EXPECT_TRUE(table.Memorazr().empty() && table.Memookon().empty() && table.OtherMemo().empty());
    // Every line but the empty one.
    EXPECT_EQ(ignored, (std::vector<std::size_t>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST(ReadTableLines, LinesAfterTheSectionMarkThatAreNoTerminatorsAreCounted)
{
    TableModel table;
    const std::vector<std::size_t> ignored = ReadTableLines(table, {u"41=A", u"0A", u"ends", u"00", u"42=B", u"", u"0d"});
    EXPECT_EQ(ignored, (std::vector<std::size_t>{4, 6}));
    TableModel kept;
    EXPECT_TRUE(ReadTableLines(kept, {u"41=A", u"41=B", u"45=", u"0D 0A", u"", u"ENDS", u"00"}).empty());
}

TEST(ReadTableLines, LinesCutOffByANulAreCountedOnceAfterTheOthers)
{
    // Line 1 is ignored ("#") and cut off ("x") at once; line 2 is cut off.
    TableModel table;
    const LineList lines = LineList::fromText(std::u16string(u"41=A\r\n#\0x\r\n42=B", 15));
    EXPECT_EQ(ReadTableLines(table, lines), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(table.tabCount(), 1);
}

struct EmptyEntryCase {
    const char* name;
    LineList lines;
    Cells cells;
    std::u16string extra;
};

class EmptyEntryTest : public testing::TestWithParam<EmptyEntryCase> {};

// "45=" is what "Create" of the empty cells writes: it must survive being opened and saved.
TEST_P(EmptyEntryTest, AnEmptyEntryDefinesItsCellUnlessALaterEntryGivesTheCellAText)
{
    const Snapshot s = read(GetParam().lines);
    EXPECT_EQ(s.cells, GetParam().cells);
    EXPECT_EQ(s.extra, GetParam().extra);
    EXPECT_EQ(s.tabs.back() == u"Extra List", !GetParam().extra.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EmptyEntryTest,
    testing::Values(
        EmptyEntryCase{"Alone", {u"45="}, {{u"**", {{0x45, u""}}}}, u""},
        EmptyEntryCase{"FilledLater", {u"45=", u"45=A"}, {{u"**", {{0x45, u"A"}}}}, u""},
        EmptyEntryCase{"FilledLaterInLowerCase", {u"8A45=", u"8a45=A"}, {{u"8A**", {{0x45, u"A"}}}}, u""},
        EmptyEntryCase{"AfterAFilledOne", {u"45=A", u"45="}, {{u"**", {{0x45, u"A"}}}}, u"45=\r\n"},
        EmptyEntryCase{"Twice", {u"45=", u"45="}, {{u"**", {{0x45, u""}}}}, u"45=\r\n"},
        EmptyEntryCase{"InFileOrderWithDisplacedEntries", {u"41=A", u"45=", u"41=B", u"46=", u"46=C", u"47="},
                       {{u"**", {{0x41, u"A"}, {0x45, u""}, {0x46, u"C"}, {0x47, u""}}}}, u"41=B\r\n"},
        EmptyEntryCase{"SeveralBlocks", {u"8140=", u"41=", u"8240=Y", u"8140=X", u"8241=", u"ends", u"41=Q"},
                       {{u"81**", {{0x40, u"X"}}}, {u"**", {{0x41, u""}}}, {u"82**", {{0x40, u"Y"}, {0x41, u""}}}}, u""}),
    [](const testing::TestParamInfo<EmptyEntryCase>& info) { return info.param.name; });

struct CaseOfCodes {
    const char* name;
    LineList lines;
    bool littleEndian;
    Cells cells;
    std::u16string extra;
};

class LowerCaseCodeTest : public testing::TestWithParam<CaseOfCodes> {};

// Real tables write codes in either case; "0a00" and "0A00" are one code.
TEST_P(LowerCaseCodeTest, HexLettersOfEitherCaseNameTheSameCode)
{
    const Snapshot s = read(GetParam().lines, GetParam().littleEndian);
    EXPECT_EQ(s.cells, GetParam().cells);
    EXPECT_EQ(s.extra, GetParam().extra);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, LowerCaseCodeTest,
    testing::Values(
        CaseOfCodes{"OneByte", {u"0a=Q", u"fF=R"}, false, {{u"**", {{0x0A, u"Q"}, {0xFF, u"R"}}}}, u""},
        CaseOfCodes{"TwoBytes", {u"8a40=X", u"8A41=Y", u"0a00=Q"}, false,
                    {{u"8A**", {{0x40, u"X"}, {0x41, u"Y"}}}, {u"0A**", {{0x00, u"Q"}}}}, u""},
        CaseOfCodes{"ThreeBytes", {u"8aBc0d=Z"}, false, {{u"8ABC**", {{0x0D, u"Z"}}}}, u""},
        CaseOfCodes{"LittleEndian", {u"40ab=X", u"41AB=Y"}, true, {{u"**AB", {{0x40, u"X"}, {0x41, u"Y"}}}}, u""},
        CaseOfCodes{"DuplicateOfAnUpperCaseCode", {u"0A00=R", u"0a00=Q"}, false, {{u"0A**", {{0x00, u"R"}}}},
                    u"0a00=Q\r\n"},
        CaseOfCodes{"DuplicateOfALowerCaseCode", {u"0a00=Q", u"0A00=R"}, false, {{u"0A**", {{0x00, u"Q"}}}},
                    u"0A00=R\r\n"}),
    [](const testing::TestParamInfo<CaseOfCodes>& info) { return info.param.name; });

TEST(ReadTableLines, CodeListLinesStayUpperCaseOnly)
{
    const Snapshot s = read({u"0d 0a", u"0D 0A", u"ends", u"0a", u"0A"});
    EXPECT_EQ(s.lineBreaks, u"0D 0A\r\n");
    EXPECT_EQ(s.terminators, u"0A\r\n");
}

TEST(ReadTableLines, DuplicateCodesGoToTheExtraListInFileOrder)
{
    const Snapshot s = read({u"41=", u"41=B", u"41=C", u"8140=X", u"41=D", u"8140=X", u"0A"});
    EXPECT_EQ(s.cells, (Cells{{u"**", {{0x41, u"B"}}}, {u"81**", {{0x40, u"X"}}}}));
    EXPECT_EQ(s.extra, u"41=C\r\n41=D\r\n8140=X\r\n");
    EXPECT_EQ(s.tabs, (std::vector<std::u16string>{u"**", u"81**", u"Lexmora Codes", u"Extra List"}));
}

TEST(ReadTableLines, SectionMarkEndsTheEntriesAndStartsTheTerminators)
{
    const Snapshot s = read({u"0A", u"41=A", u"0D 0A", u"ends", u"41=B", u"0D", u"0d", u"00", u"ENDS", u"82**"});
    EXPECT_EQ(s.lineBreaks, u"0A\r\n0D 0A\r\n");
    EXPECT_EQ(s.terminators, u"0D\r\n00\r\n");
    EXPECT_EQ(s.tabs, (std::vector<std::u16string>{u"**", u"Lexmora Codes"}));
    EXPECT_EQ(s.cells, (Cells{{u"**", {{0x41, u"A"}}}}));
}

TEST(ReadTableLines, SectionMarkIsCaseInsensitiveInAnyScriptButNotPadded)
{
    for (const std::u16string mark : {u"ends", u"Ends", u"ENDS", u"end\u017F" /* long s upper-cases to S */}) {
        const Snapshot s = read({mark});
        EXPECT_EQ(s.tabs, std::vector<std::u16string>{u"Lexmora Codes"});
    }
    for (const std::u16string notMark : {u" ENDS", u"ENDS ", u"END", u"ENDSS", u"\u0435nds" /* Cyrillic e */}) {
        EXPECT_TRUE(read({notMark}).tabs.empty());
    }
}

TEST(ReadTableLines, TabsFollowFirstOccurrenceThenTheSpecialTabs)
{
    const Snapshot s = read({u"41=A", u"41=B", u"8140=X", u"00", u"41=Q", u"8240=Y", u"8141=Z"});
    EXPECT_EQ(s.tabs, (std::vector<std::u16string>{u"**", u"81**", u"82**", u"Lexmora Codes", u"Extra List"}));
    EXPECT_EQ(s.extra, u"41=B\r\n41=Q\r\n");
}

TEST(ReadTableLines, ReadTableKeepsTheMappingBetweenTabsAndBlocks)
{
    TableModel table;
    ReadTableLines(table, {u"8140=X", u"41=A", u"41=B", u"8240=Y", u"ends"});
    EXPECT_EQ(table.tabCaptions(), (TArrayOfWideString{u"81**", u"**", u"82**", u"Lexmora Codes", u"Extra List"}));
    EXPECT_EQ(table.LexmoraTabIndex(), 3);
    EXPECT_EQ(table.ExtraListTabIndex(), 4);
    EXPECT_EQ(table.currentTab(), 0);
    EXPECT_EQ(table.grid(table.GridOfTab(2)).cell(0x40), u"Y");
}

} // namespace
} // namespace tabrix
