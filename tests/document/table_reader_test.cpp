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
            if (!table.grid(g).cell(c).empty())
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
    const Snapshot s = read({u"41=A", u"8140=X", u"814082=Y"}, true);
    EXPECT_EQ(s.tabs, (std::vector<std::u16string>{u"**", u"**40", u"**4082"}));
    EXPECT_EQ(s.cells, (Cells{{u"**", {{0x41, u"A"}}}, {u"**40", {{0x81, u"X"}}}, {u"**4082", {{0x81, u"Y"}}}}));
}

TEST(ReadTableLines, LinesThatFitNoClassAreIgnored)
{
    const Snapshot s = read({u"123=A", u"=A", u"", u"41 = A", u"8g40=X", u"ZZ=A", u"1=A", u"# comment",
                             u"0d 0a", u"\uFF14\uFF11=A", u"4\u0661=A", u" ENDS"});
    EXPECT_TRUE(s.tabs.empty());
    EXPECT_TRUE(s.lineBreaks.empty() && s.terminators.empty() && s.extra.empty());
}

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
