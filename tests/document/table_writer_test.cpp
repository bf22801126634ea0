#include "document/table_model.h"
#include "document/table_reader.h"
#include "document/table_writer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tabrix {
namespace {

namespace fs = std::filesystem;
using Lines = LineList;

} // namespace

void PrintTo(const TLCARecord& r, std::ostream* os)
{
    *os << "(" << std::string(r.tab.begin(), r.tab.end()) << ", " << std::string(r.cell.begin(), r.cell.end())
        << ", U+" << std::hex << static_cast<int>(r.character.at(0)) << std::dec << "/" << r.character.size() << ")";
}

namespace {

void load(TableModel& table, const Lines& lines, bool littleEndian = false)
{
    table.options.littleEndian = littleEndian;
    ReadTableLines(table, lines);
    table.options.littleEndian = false;
}

Lines build(const TableModel& table)
{
    Lines lines;
    BuildTableLines(table, lines);
    return lines;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BuildCase {
    const char* name;
    Lines read;
    bool littleEndian;
    Lines written;
};

class BuildTableLinesCases : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildTableLinesCases, WritesBlocksThenExtraListThenCodeLists)
{
    TableModel table;
    load(table, GetParam().read, GetParam().littleEndian);
    EXPECT_EQ(build(table), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BuildTableLinesCases,
    ::testing::Values(
        BuildCase{"Empty", {}, false, {}},
        BuildCase{"TabOrderAndAscendingCells", {u"8140=X", u"42=B", u"41=A"}, false, {u"8140=X", u"41=A", u"42=B"}},
        BuildCase{"InvertedBlockPutsTheCellByteFirst", {u"8140=X", u"818283=Y"}, true, {u"8140=X", u"818283=Y"}},
        BuildCase{"CellTextKeepsItsEquals", {u"3D==", u"3E=a=b"}, false, {u"3D==", u"3E=a=b"}},
        BuildCase{"EmptyCodeListsGiveTheMarkAlone", {u"ENDS"}, false, {u"ends"}},
        BuildCase{"CodeListsAroundTheMark", {u"0A", u"41=A", u"0D 0A", u"ends", u"00"}, false,
                  {u"41=A", u"0A", u"0D 0A", u"ends", u"00"}},
        BuildCase{"DisplacedEntriesBeforeTheCodeLists", {u"41=A", u"41=B", u"00"}, false,
                  {u"41=A", u"41=B", u"00", u"ends"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildTableLines, BlocksBehindSpecialTabsUseTheirOwnCaptions)
{
    TableModel table;
    table.AddGrid();
    table.AddGrid();
    table.AppendTabs({u"**"});
    table.SetLexmoraTab(true, 1);
    table.SetExtraListTab(true, 2);
    table.AppendTabs({u"81**"});
    table.grid(0).setCell(0x41, u"A");
    table.grid(1).setCell(0x40, u"X");
    table.setOtherMemo(u"41=B\r\na comment\r\n");
    table.setMemorazr(u"0A\r\n\r\n");
    EXPECT_EQ(build(table), (Lines{u"41=A", u"8140=X", u"41=B", u"0A", u"ends"}));

    table.setOtherMemo(u"no entries here\r\n");
    EXPECT_EQ(build(table), (Lines{u"41=A", u"8140=X", u"", u"0A", u"ends"}));
}

TEST(PrepareExtraList, CleansCodePartsAndDropsLinesWithoutAUsableEquals)
{
    const struct {
        std::u16string in;
        std::u16string out;
        std::size_t leftOut;
    } cases[] = {
        {u"41 = A", u"", 1},                       // "=" at an even position before cleaning
        {u"41  = A", u"41= A", 0},
        {u"8a40=X", u"8A40=X", 0},
        {u"=A", u"=A", 0},
        {u"1=A", u"", 1},                          // "=" at an even position
        {u"comment", u"", 1},
        {u"", u"", 0},
        {u"41=A\r\n\r\n42=B\n43=C\r44=D\r\n", u"41=A\r\n42=B\r\n43=C\r\n44=D", 0},
        {u"g4x1=A", u"41=A", 0},                   // letters that are not digits go
        {u"\u043641\u0450=A", u"41\u0450=A", 0},   // Cyrillic up to U+044F goes, above it stays
        {u"4 1 2=A", u"", 1},                      // cleaning may not rescue an even position
        {u"41=a b=c ", u"41=a b=c ", 0},
        {u"41=A\r\nnote\r\n\r\n8140X\r\n42=B", u"41=A\r\n42=B", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrepareExtraList(c.in), c.out);
        EXPECT_EQ(ExtraListLinesLeftOut(c.in), c.leftOut);
    }
}

TEST(NeedCodePageLine, FollowsTheOptionAndTheLexmoraTab)
{
    TableModel table;
    EXPECT_FALSE(NeedCodePageLine(table));
    table.SetLexmoraTab(true, 0);
    EXPECT_TRUE(NeedCodePageLine(table));
    table.options.writeCodePage = WriteCodePage::Never;
    EXPECT_FALSE(NeedCodePageLine(table));
    table.options.writeCodePage = WriteCodePage::Always;
    table.ResetTable();
    EXPECT_TRUE(NeedCodePageLine(table));
}

TEST(FindLostCharacters, ListsEveryUnwritableCharacterWhereItStands)
{
    TableModel table;
    load(table, {u"41=A\u0416", u"8140=\u0416", u"8141=\u0416\u0416", u"8142=\u00E9", u"8143=\U0001F600"});
    EXPECT_EQ(FindLostCharacters(table, 1252),
              (TLCA{{u"**", u"41", u"\u0416"}, {u"81**", u"40", u"\u0416"}, {u"81**", u"41", u"\u0416"},
                    {u"81**", u"41", u"\u0416"}, {u"81**", u"43", u"\U0001F600"}}));
    EXPECT_EQ(FindLostCharacters(table, 1251),
              (TLCA{{u"81**", u"42", u"\u00E9", u'e'}, {u"81**", u"43", u"\U0001F600"}}));
    for (std::uint16_t unicode : {1200, 1201, 65000, 65001})
        EXPECT_TRUE(FindLostCharacters(table, unicode).empty());
    // GB18030 holds every character, those outside the BMP included.
    EXPECT_TRUE(FindLostCharacters(table, 54936).empty());
}

TEST(FindLostCharacters, ListsTheExtraListByItsLinesCodes)
{
    // The later entries of a code go to the Extra List, which is written too.
    TableModel table;
    load(table, {u"41=A", u"41=\u00E9", u"8140=B", u"8140=x\u0416", u"8140=C"});
    EXPECT_EQ(FindLostCharacters(table, 1251), (TLCA{{u"Extra List", u"41", u"\u00E9", u'e'}}));
    EXPECT_EQ(FindLostCharacters(table, 1252), (TLCA{{u"Extra List", u"8140", u"\u0416"}}));
    EXPECT_TRUE(FindLostCharacters(table, 65001).empty());
}

TEST(FindLostCharacters, OnlyUtf16KeepsLoneSurrogateHalves)
{
    // Only a UTF-16 file brings them in; the other Unicode code pages would replace them without
    // asking. U+1F63F is written with a 3F byte in UTF-32 LE, and is no loss.
    TableModel table;
    load(table, {u"41=A\xD800", u"42=\U0001F600\xDC00", u"43=\U0001F63F", u"43=\xDBFF"});
    for (std::uint16_t codePage : {65001, 65000, 12000, 12001})
        EXPECT_EQ(FindLostCharacters(table, codePage), (TLCA{{u"**", u"41", u"\xD800"}, {u"**", u"42", u"\xDC00"},
                                                             {u"Extra List", u"43", u"\xDBFF"}}));
    for (std::uint16_t codePage : {1200, 1201})
        EXPECT_TRUE(FindLostCharacters(table, codePage).empty());
}

class SaveTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) / ("tabrix_save_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        target = dir / "out.tbl";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Answers the lost-characters question and remembers how it was asked.
    ConfirmLostCharacters answer(ModalResult result)
    {
        return [this, result](TLCA& lost, bool closing) {
            asked = lost.size();
            askedClosing = closing;
            return result;
        };
    }

    fs::path dir;
    fs::path target;
    std::size_t asked = 0;
    bool askedClosing = false;
};

TEST_F(SaveTableTest, WritesIdentifierLineOnlyWhenTheOptionAndCodePageCallForIt)
{
    const struct {
        WriteCodePage option;
        bool lexmora;
        std::uint16_t codePage;
        std::string bytes;
    } cases[] = {
        {WriteCodePage::IfLexmoraCodes, false, 1251, "41=A\r\n"},
        {WriteCodePage::IfLexmoraCodes, true, 1251, "cp1251\r\n41=A\r\nends\r\n"},
        {WriteCodePage::Always, false, 1251, "cp1251\r\n41=A\r\n"},
        {WriteCodePage::Always, false, 65001, "\xEF\xBB\xBF" "41=A\r\n"},
        {WriteCodePage::Never, true, 932, "41=A\r\nends\r\n"},
    };
    for (const auto& c : cases) {
        TableModel table;
        load(table, c.lexmora ? Lines{u"41=A", u"ends"} : Lines{u"41=A"});
        table.options.writeCodePage = c.option;
        std::string error;
        ASSERT_EQ(SaveTable(table, target, false, c.codePage, answer(ModalResult::Cancel), &error), SaveOutcome::Saved)
            << error;
        EXPECT_EQ(readBytes(target), c.bytes);
    }

    TableModel empty;
    empty.options.writeCodePage = WriteCodePage::Always;
    ASSERT_EQ(SaveTable(empty, target, false, 1251, {}), SaveOutcome::Saved);
    EXPECT_EQ(readBytes(target), "cp1251\r\n");
}

TEST_F(SaveTableTest, LostCharactersAskAndTheAnswerDecides)
{
    const struct {
        ModalResult result;
        SaveOutcome outcome;
        bool written;
    } cases[] = {
        {ModalResult::Yes, SaveOutcome::Saved, true},
        {ModalResult::No, SaveOutcome::Declined, false},
        {ModalResult::Cancel, SaveOutcome::Cancelled, false},
    };
    for (const auto& c : cases) {
        fs::remove(target);
        TableModel table;
        load(table, {u"8140=\u0416", u"41=A"});
        EXPECT_EQ(SaveTable(table, target, true, 1252, answer(c.result)), c.outcome);
        EXPECT_EQ(asked, 1u);
        EXPECT_TRUE(askedClosing);
        EXPECT_EQ(fs::exists(target), c.written);
        if (c.written) {
            EXPECT_EQ(readBytes(target), "8140=?\r\n41=A\r\n");
        }
    }
}

TEST_F(SaveTableTest, FailedWriteReportsAndKeepsTheOldFile)
{
    TableModel table;
    load(table, {u"41=A"});

    std::string error;
    const fs::path missing = dir / "no such folder" / "t.tbl";
    EXPECT_EQ(SaveTable(table, missing, false, 1251, {}, &error), SaveOutcome::Failed);
    EXPECT_FALSE(error.empty());

    // A write that fails halfway (file size limit) must leave the previous file whole.
    { std::ofstream(target, std::ios::binary) << "41=OLD\r\n"; }
    for (int i = 0; i < 200; ++i)
        table.grid(0).setCell(i, u"long text to exceed the limit");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    error.clear();
    const SaveOutcome saved = SaveTable(table, target, false, 1251, {}, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(saved, SaveOutcome::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readBytes(target), "41=OLD\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "temporary file left";
}

} // namespace
} // namespace tabrix
