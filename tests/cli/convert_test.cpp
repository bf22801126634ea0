#include <gtest/gtest.h>

#include "cli_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tabrix::testing {
namespace {

namespace fs = std::filesystem;

using CliConvert = CliFiles;

TEST_F(CliConvert, WritesTheTableAsTheEditorSavesIt)
{
    const fs::path in = write("in.tbl", "\xEF\xBB\xBF" "8140=\xD0\x96\r\n41=A\r\n41=B\r\n0A\r\n");
    const fs::path out = dir / "out.tbl";
    CliResult r = runCli("convert --layout rewrite --codepage 1251 " + q(in) + " " + q(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "cp1251\r\n8140=\xC6\r\n41=A\r\n41=B\r\n0A\r\nends\r\n");

    r = runCli("convert --layout rewrite --codepage 1251 --write-codepage never " + q(in) + " " + q(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "8140=\xC6\r\n41=A\r\n41=B\r\n0A\r\nends\r\n");

    // Forcing the source code page reads the same bytes differently: two 1252 characters.
    r = runCli("convert --layout rewrite --from-codepage 1252 --codepage 65001 --little-endian " + q(in) + " " + q(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "\xEF\xBB\xBF" "8140=\xC3\x90\xE2\x80\x93\r\n41=A\r\n41=B\r\n0A\r\nends\r\n");

    // By default the file's own lines come back as they were, in another code page too; the
    // identifier line follows the code page written.
    r = runCli("convert --codepage 1251 " + q(in) + " " + q(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "cp1251\r\n8140=\xC6\r\n41=A\r\n41=B\r\n0A\r\n");
    r = runCli("convert --codepage 65001 " + q(in) + " " + q(out));
    EXPECT_EQ(read(out), read(in));
    r = runCli("convert --layout sometimes --codepage 65001 " + q(in) + " " + q(out));
    EXPECT_EQ(r.status, 2);
}

TEST_F(CliConvert, LostCharactersAreListedAndNothingIsWrittenWithoutForce)
{
    const fs::path in = write("in.tbl", "\xEF\xBB\xBF" "8140=\xD0\x96\xD0\x96\r\n41=A\r\n");
    const fs::path out = write("out.tbl", "old");
    CliResult r = runCli("convert --codepage 1252 " + q(in) + " " + q(out));
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("81**\t40\t\xD0\x96\n81**\t40\t\xD0\x96\n"), std::string::npos) << r.err;
    EXPECT_EQ(read(out), "old");

    r = runCli("convert --force --codepage 1252 " + q(in) + " " + q(out));
    EXPECT_EQ(r.status, 0) << r.err;
    // 1252 is not what detection finds by itself: the identifier line says it.
    EXPECT_EQ(read(out), "cp1252\r\n8140=??\r\n41=A\r\n");
}

TEST_F(CliConvert, LinesThatAreNotEntriesAreCountedOnStandardError)
{
    // Line 1 is the identifier line; then a comment, a spaced entry, an empty line (not counted).
    const fs::path in = write("in.tbl", "cp1251\n# from another tool\n41=A\n42 = B\n\nends\n43=C\n");
    const fs::path out = dir / "out.tbl";
    // Kept as they stand: nothing to warn of.
    CliResult r = runCli("convert --codepage 1251 " + q(in) + " " + q(out));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read(out), read(in));

    r = runCli("convert --layout rewrite --codepage 1251 " + q(in) + " " + q(out));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: 3 lines of the file are not table entries and are not kept (lines 2, 4, 7)"),
              std::string::npos) << r.err;
    EXPECT_EQ(read(out), "cp1251\r\n41=A\r\nends\r\n");

    std::string many;
    for (int i = 0; i < 12; ++i)
        many += "#\r\n";
    r = runCli("convert --layout rewrite --codepage 1251 " + q(write("many.tbl", many + "41=A\r\n")) + " " + q(out));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("12 lines of the file are not table entries and are not kept (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...)"),
              std::string::npos) << r.err;

    r = runCli("convert --layout rewrite --codepage 1251 " + q(write("one.tbl", "41=A\r\n;\r\n")) + " " + q(out));
    EXPECT_NE(r.err.find("1 line of the file is not a table entry and is not kept (line 2)"), std::string::npos) << r.err;

    // UTF-16 without a mark is found by its zero bytes and read whole.
    const std::string utf16("4\0" "1\0=\0A\0\r\0\n\0" "4\0" "2\0=\0B\0\r\0\n\0", 24);
    r = runCli("convert --codepage 1251 " + q(write("utf16.tbl", utf16)) + " " + q(out));
    EXPECT_EQ(r.err, "") << r.err;
    // Read as a byte code page, its first NUL ends the text: the layout keeps line 1 as it stands,
    // but what the NUL cut off is lost all the same.
    r = runCli("convert --layout rewrite --from-codepage 1251 --codepage 1251 " + q(dir / "utf16.tbl") + " " + q(out));
    EXPECT_NE(r.err.find("2 lines of the file are not table entries and are not kept (lines 1, 3)"), std::string::npos)
        << r.err;
    r = runCli("convert --from-codepage 1251 --codepage 1251 " + q(dir / "utf16.tbl") + " " + q(out));
    EXPECT_NE(r.err.find("1 line of the file is not a table entry and is not kept (line 3)"), std::string::npos)
        << r.err;

    r = runCli("convert --codepage 1251 " + q(write("clean.tbl", "41=A\r\n\r\n45=\r\n")) + " " + q(out));
    EXPECT_EQ(r.err, "");
}

TEST_F(CliConvert, BadInputGivesStatusTwoAndTouchesNoFile)
{
    const fs::path in = write("in.tbl", "41=A\r\n");
    const fs::path out = write("out.tbl", "old");
    const std::string cases[] = {
        "convert " + q(in) + " " + q(out),                                   // no --codepage
        "convert --codepage 99999 " + q(in) + " " + q(out),
        "convert --codepage 1 " + q(in) + " " + q(out),
        "convert --codepage 1251 --from-codepage x " + q(in) + " " + q(out),
        "convert --codepage 1251 --write-codepage sometimes " + q(in) + " " + q(out),
        "convert --codepage 1251 " + q(in),
        "convert --codepage 1251 " + q(dir / "missing.tbl") + " " + q(out),
        "convert --codepage 1251 " + q(in) + " " + q(dir / "no folder" / "x.tbl"),
        "convert --codepage",
    };
    for (const std::string& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(read(out), "old") << args;
    }
    EXPECT_FALSE(fs::exists(dir / "no folder"));
}

} // namespace
} // namespace tabrix::testing
