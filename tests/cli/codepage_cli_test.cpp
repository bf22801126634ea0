// tabrix-cli: dump decodes as the editor opens a table; codepages prints the catalogue.

#include <gtest/gtest.h>

#include "cli_run.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

namespace tabrix::testing {
namespace {

struct DumpCase {
    const char* name;
    const char* arguments;
    int codePage;
    const char* tab;
    const char* cell;
    const char* text;
};

class CliDumpCodePageTest : public ::testing::TestWithParam<DumpCase> {};

TEST_P(CliDumpCodePageTest, DecodesInTheDetectedOrForcedCodePage)
{
    const DumpCase& c = GetParam();
    const CliResult r = runCli(std::string("dump ") + c.arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(doc["codePage"], c.codePage);
    bool found = false;
    for (const auto& tab : doc["tabs"]) {
        if (tab["caption"] == c.tab) {
            found = true;
            EXPECT_EQ(tab["cells"][c.cell], c.text);
        }
    }
    EXPECT_TRUE(found) << c.tab;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CliDumpCodePageTest,
    ::testing::Values(
        DumpCase{"IdentifierLine1251", "'" TABRIX_SOURCE_DIR "/examples/cyrillic-1251.tbl'", 1251, "**", "C0", "\u0410"},
        DumpCase{"IdentifierLine932", "'" TABRIX_SOURCE_DIR "/examples/shift-jis-932.tbl'", 932, "**", "B1", "\uFF71"},
        DumpCase{"Utf8Mark", "'" TABRIX_SOURCE_DIR "/examples/utf8-lexmora.tbl'", 65001, "**", "C0", "\u0410"},
        DumpCase{"ForcedCodePage", "--codepage 1252 '" TABRIX_SOURCE_DIR "/examples/cyrillic-1251.tbl'", 1252, "**", "C0",
                 "\u00C0"},
        DumpCase{"ZeroMeansDetect", "--codepage 0 '" TABRIX_SOURCE_DIR "/examples/cyrillic-1251.tbl'", 1251, "**", "C0",
                 "\u0410"}),
    [](const ::testing::TestParamInfo<DumpCase>& info) { return info.param.name; });

TEST(CliDumpCodePage, UnknownOrMalformedCodePageGivesStatusTwo)
{
    const std::string file = " '" + sourcePath("examples/cyrillic-1251.tbl") + "'";
    for (const std::string option : {"--codepage 12345", "--codepage 709", "--codepage x", "--codepage 70000",
                                     "--codepage -1", "--codepage"}) {
        const CliResult r = runCli("dump " + option + (option == "--codepage" ? "" : file));
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_TRUE(r.out.empty()) << option;
        EXPECT_NE(r.err.find("code page"), std::string::npos) << option << ": " << r.err;
    }
}

std::vector<std::string> outputLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(CliCodePages, PrintsTheCatalogueOfTheNamedSystem)
{
    const CliResult r = runCli("codepages --acp 1251 --oemcp 866");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = outputLines(r.out);
    ASSERT_GT(lines.size(), 100U);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{"1251  (ANSI - Cyrillic)", "866   (OEM - Russian)", "65000 (UTF-7)",
                                        "65001 (UTF-8)", "1200  (UTF-16 LE)", "1201  (UTF-16 BE)",
                                        "37    (IBM EBCDIC - U.S./Canada)"}));
}

TEST(CliCodePages, DefaultsToTheSystemCodePagesAndRejectsBadArguments)
{
    const CliResult r = runCli("codepages");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.out.empty());
    for (const std::string args : {"codepages --acp", "codepages --acp x", "codepages --bogus"}) {
        const CliResult bad = runCli(args);
        EXPECT_EQ(bad.status, 2) << args;
        EXPECT_TRUE(bad.out.empty()) << args;
        EXPECT_FALSE(bad.err.empty()) << args;
    }
}

} // namespace
} // namespace tabrix::testing
