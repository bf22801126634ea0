// tabrix-cli decode, encode, generate and check, run as a user runs them.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tabrix::testing {
namespace {

namespace fs = std::filesystem;

class CliUse : public CliFiles {
protected:
    void SetUp() override
    {
        CliFiles::SetUp();
        // A Shift-JIS table with a line-break code and a terminator, and a data file in its codes.
        table = write("game.tbl", "cp932\r\n41=A\r\n42=B\r\n8140=\x82\xA0\r\n0A\r\nends\r\n00\r\n");
        data = write("game.bin", std::string("\x41\x81\x40\x0A\x42\x00\xFF", 7));
    }
    fs::path table;
    fs::path data;
};

TEST_F(CliUse, DecodeWritesTheTextAsUtf8)
{
    CliResult r = runCli("decode --table " + q(table) + " " + q(data));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A\xE3\x81\x82\nB<END>\n<FF>");

    r = runCli("decode --table " + q(table) + " --offset 0x1 --length 3 " + q(data));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\xE3\x81\x82\n");

    // Read as 1251, the table's own text is other characters; the codes are the same.
    r = runCli("decode --from-codepage 1251 --table " + q(table) + " --offset 1 --length 2 " + q(data));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\xE2\x80\x9A\xC2\xA0");
}

TEST_F(CliUse, EncodeWritesTheBytesOrListsWhatHasNoCode)
{
    CliResult r = runCli("encode --table " + q(table) + " --text 'A\xE3\x81\x82<END>'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("\x41\x81\x40\x00", 4));

    const fs::path text = write("text.txt", "\xEF\xBB\xBF" "AB\nBA<7F>");
    const fs::path out = dir / "out.bin";
    r = runCli("encode --table " + q(table) + " --text-file " + q(text) + " --out " + q(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(out), "AB\nBA\x7F");

    write("out.bin", "old");
    r = runCli("encode --table " + q(table) + " --text 'AxB\nBy' --out " + q(out));
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("line 1, column 2: U+0078 \"x\" has no code in the table"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 2, column 2: U+0079"), std::string::npos) << r.err;
    EXPECT_EQ(read(out), "old");
}

TEST_F(CliUse, GenerateWritesTheCodePageAsConvertWould)
{
    const fs::path out = dir / "1251.tbl";
    CliResult r = runCli("generate --codepage 1251 " + q(out));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bytes = read(out);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF" "20= \r\n21=!\r\n")) << bytes.substr(0, 20);
    EXPECT_NE(bytes.find("\r\nC0=\xD0\x90\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\r\n98="), std::string::npos);   // a byte 1251 leaves undefined
    EXPECT_EQ(bytes.find("\r\n7F="), std::string::npos);

    r = runCli("generate --codepage 932 --codepage-out 932 " + q(out));
    ASSERT_EQ(r.status, 0) << r.err;
    bytes = read(out);
    EXPECT_TRUE(bytes.starts_with("cp932\r\n20= \r\n")) << bytes.substr(0, 20);
    EXPECT_NE(bytes.find("\r\n82A0=\x82\xA0\r\n"), std::string::npos);

    write("1251.tbl", "old");
    r = runCli("generate --codepage 932 --codepage-out 1252 " + q(out));
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("cannot hold"), std::string::npos) << r.err;
    EXPECT_EQ(read(out), "old");
}

TEST_F(CliUse, CheckListsFindingsWithLineNumbersOrAsJson)
{
    const std::string fixture = sourcePath("tests/data/use/surprises.tbl");
    CliResult r = runCli("check '" + fixture + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find(fixture + ":5: ignored-line: Not read: the code before \"=\" holds a blank.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(fixture + ":12: prefix-code: Code 81 begins the longer code 8140"), std::string::npos) << r.out;

    r = runCli("check --json '" + fixture + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    const nlohmann::json findings = nlohmann::json::parse(r.out);
    ASSERT_EQ(findings.size(), 15U);
    EXPECT_EQ(findings[0]["line"], 4);
    EXPECT_EQ(findings[0]["kind"], "ignored-line");
    EXPECT_EQ(findings[0]["text"], "# a comment");
    EXPECT_EQ(findings[7]["code"], "8140");
    EXPECT_EQ(findings[7]["text"], "A");
    for (const auto& finding : findings)
        EXPECT_EQ(finding.size(), 5U);

    r = runCli("check " + q(table));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    r = runCli("check --json " + q(table));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::array());
}

TEST_F(CliUse, BadInputGivesStatusTwo)
{
    const fs::path out = write("out.tbl", "old");
    const std::string cases[] = {
        "decode " + q(data),                                                     // no --table
        "decode --table " + q(table),                                            // no FILE
        "decode --table " + q(dir / "missing.tbl") + " " + q(data),
        "decode --table " + q(table) + " --offset 8 " + q(data),                 // past the end
        "decode --table " + q(table) + " --offset x " + q(data),
        "decode --from-codepage 99999 --table " + q(table) + " " + q(data),
        "encode --table " + q(table),                                            // no text
        "encode --table " + q(table) + " --text A --text-file " + q(data),
        "encode --table " + q(table) + " --text-file " + q(dir / "missing.txt"),
        "generate " + q(out),                                                    // no --codepage
        "generate --codepage 65001 " + q(out),
        "generate --codepage 50220 " + q(out),
        "generate --codepage 1251 --codepage-out 99999 " + q(out),
        "check",
        "check " + q(dir / "missing.tbl"),
        "check --bogus " + q(table),
    };
    for (const std::string& arguments : cases) {
        const CliResult r = runCli(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_FALSE(r.err.empty()) << arguments;
    }
    EXPECT_EQ(read(out), "old");
    EXPECT_NE(runCli("generate --codepage 50220 " + q(out)).err.find("shift states"), std::string::npos);
}

} // namespace
} // namespace tabrix::testing
