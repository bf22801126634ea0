#include <gtest/gtest.h>

#include "cli_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tabrix::testing {
namespace {

namespace fs = std::filesystem;

class CliFill : public CliFiles {
protected:
    void SetUp() override
    {
        CliFiles::SetUp();
        in = write("in.tbl", "\xEF\xBB\xBF" "8140=old\r\n8141=keep\r\n");
        out = dir / "out.tbl";
    }
    std::string files() const { return " " + q(in) + " " + q(out); }

    fs::path in;
    fs::path out;
};

struct FillCliCase {
    const char* name;
    std::string arguments;   // before IN and OUT
    std::string written;     // OUT, UTF-8 with its mark
};

class CliFillForms : public CliFill, public ::testing::WithParamInterface<FillCliCase> {};

TEST_P(CliFillForms, FillsAsTheWindowDoes)
{
    const CliResult r = runCli("fill " + GetParam().arguments + files());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "\xEF\xBB\xBF" + GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFillForms,
    ::testing::Values(
        // One cell: from that cell on, over cells that held text.
        FillCliCase{"OneCellRunsOn", "--tab '81**' --cells 3F --text ABC", "813F=A\r\n8140=B\r\n8141=C\r\n"},
        // A list: exactly those cells, in ascending order.
        FillCliCase{"ListFillsOnlyItsCells", "--tab '81**' --cells 41,3F --text XYZ", "813F=X\r\n8140=old\r\n8141=Y\r\n"},
        FillCliCase{"RangeWithCountAndEmptyCharacter", "--tab '81**' --cells 40-42 --text A_BBC --per-cell 2 --empty _",
                    "8140=A\r\n8141=BB\r\n8142=C\r\n"},
        // A range of one cell is still exactly that cell.
        FillCliCase{"RangeOfOneCell", "--tab '81**' --cells 40-40 --text XY", "8140=X\r\n8141=keep\r\n"},
        FillCliCase{"CountZeroEmpties", "--tab '81**' --cells 40 --text A --per-cell 0", ""},
        // A missing tab is added at the end of the tab list.
        FillCliCase{"NewTabAtTheEnd", "--tab '**82' --cells FE --text \xD0\x96\xD0\x97\xD0\x98",
                    "8140=old\r\n8141=keep\r\nFE82=\xD0\x96\r\nFF82=\xD0\x97\r\n"},
        FillCliCase{"CodePageCharacters", "--tab '81**' --cells FE --codepage-chars 1251 --start '#$FE'",
                    "8140=old\r\n8141=keep\r\n81FE=\xD1\x8E\r\n81FF=\xD1\x8F\r\n"},
        FillCliCase{"CodePageCharacterAsStart", "--tab '81**' --cells 40 --codepage-chars 866 --start '\xD1\x8F'",
                    "8140=\xD1\x8F\r\n8141=\xD0\x81\r\n8142=\xD1\x91\r\n8143=\xD0\x84\r\n8144=\xD1\x94\r\n"
                    "8145=\xD0\x87\r\n8146=\xD1\x97\r\n8147=\xD0\x8E\r\n8148=\xD1\x9E\r\n8149=\xC2\xB0\r\n"
                    "814A=\xE2\x88\x99\r\n814B=\xC2\xB7\r\n814C=\xE2\x88\x9A\r\n814D=\xE2\x84\x96\r\n"
                    "814E=\xC2\xA4\r\n814F=\xE2\x96\xA0\r\n8150=\xC2\xA0\r\n"}),
    [](const ::testing::TestParamInfo<FillCliCase>& info) { return info.param.name; });

TEST_F(CliFill, TextFileLinesAreJoinedWithoutBreaks)
{
    const fs::path text = write("abc.txt", "\xEF\xBB\xBF" "A\r\nB\nC\r\n");
    const CliResult r = runCli("fill --tab '**' --cells 20 --text-file " + q(text) + files());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "\xEF\xBB\xBF" "8140=old\r\n8141=keep\r\n20=A\r\n21=B\r\n22=C\r\n");
}

// An entry with an empty text is the cell's line: filling the cell changes that line, in its place.
TEST_F(CliFill, AnEmptyEntryTakesTheTextInItsOwnLine)
{
    in = write("empty-entry.tbl", "41=A\n# gap\n42=\n43=C\n");
    const CliResult r = runCli("fill --tab '**' --cells 42 --text B" + files());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "41=A\n# gap\n42=B\n43=C\n");
}

TEST_F(CliFill, EmptyInputGivesANewTableInTheCodePageAsked)
{
    in = write("empty.tbl", "");
    const CliResult r = runCli("fill --tab '**' --cells 41 --text \xD0\x96 --codepage 1251" + files());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "41=\xC6\r\n");
}

TEST_F(CliFill, LostCharactersAreListedAndNothingIsWrittenWithoutForce)
{
    write("out.tbl", "old");
    CliResult r = runCli("fill --tab '81**' --cells 42 --text \xD0\x96 --codepage 1252" + files());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("81**\t42\t\xD0\x96"), std::string::npos) << r.err;
    EXPECT_EQ(read(out), "old");

    r = runCli("fill --force --tab '81**' --cells 42 --text \xD0\x96 --codepage 1252" + files());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "cp1252\r\n8140=old\r\n8141=keep\r\n8142=?\r\n");
}

struct BadCase {
    const char* name;
    std::string arguments;
    std::string message;   // part of what standard error says
};

class CliFillErrors : public CliFill, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliFillErrors, ExitTwoAndWriteNothing)
{
    write("out.tbl", "old");
    const CliResult r = runCli("fill " + GetParam().arguments + files());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(read(out), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFillErrors,
    ::testing::Values(
        BadCase{"NoTab", "--cells 40 --text A", "--tab and --cells are required"},
        BadCase{"TwoSources", "--tab '**' --cells 40 --text A --codepage-chars 1251", "give one of"},
        BadCase{"NoSource", "--tab '**' --cells 40", "give one of"},
        BadCase{"StartWithoutCodePage", "--tab '**' --cells 40 --text A --start '#32'", "--start goes with"},
        BadCase{"BadCell", "--tab '**' --cells 100 --text A", "--cells takes"},
        BadCase{"BadRange", "--tab '**' --cells 40- --text A", "--cells takes"},
        BadCase{"BadCaption", "--tab '8*1*' --cells 40 --text A", "--tab takes"},
        BadCase{"OddDigits", "--tab '812**' --cells 40 --text A", "Hexadecimal type is incorrect."},
        BadCase{"NotHexadecimal", "--tab 'XY**' --cells 40 --text A", "Hexadecimal type is incorrect."},
        BadCase{"TwoEmptyCharacters", "--tab '**' --cells 40 --text A --empty __", "--empty takes one character"},
        BadCase{"InvalidStart", "--tab '**' --cells 40 --codepage-chars 1251 --start '#$100'", "Invalid input."},
        BadCase{"CharacterNotInCodePage", "--tab '**' --cells 40 --codepage-chars 1252 --start '\xD0\x96'",
                "Selected code page does not contain this character."},
        BadCase{"UnknownCodePage", "--tab '**' --cells 40 --codepage-chars 1 --start '#32'", "unknown code page"},
        BadCase{"MissingTextFile", "--tab '**' --cells 40 --text-file /nonexistent/abc.txt", "abc.txt"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST_F(CliFill, UnreadableInputExitsTwo)
{
    in = dir / "missing.tbl";
    const CliResult r = runCli("fill --tab '**' --cells 40 --text A" + files());
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace tabrix::testing
