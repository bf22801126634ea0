#include <gtest/gtest.h>

#include "cli_run.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace tabrix::testing {
namespace {

TEST(CliDump, PrintsTabsInOrderWithOnlyFilledCells)
{
    const CliResult r = runCli("dump '" + sourcePath("examples/utf8-lexmora.tbl") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(doc["codePage"], 65001);
    const auto& tabs = doc["tabs"];
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_EQ(tabs[0]["caption"], "**");
    EXPECT_EQ(tabs[0]["kind"], "block");
    EXPECT_EQ(tabs[0]["cells"]["41"], "A");
    EXPECT_EQ(tabs[0]["cells"]["C0"], "\u0410");
    EXPECT_FALSE(tabs[0]["cells"].contains("00"));
    EXPECT_EQ(tabs[1]["caption"], "81**");
    EXPECT_EQ(tabs[3], nlohmann::ordered_json::parse(
                           R"({"caption": "Lexmora Codes", "kind": "lexmora", "lineBreaks": ["0A", "0D 0A"],
                               "terminators": ["00", "FF"]})"));
    EXPECT_EQ(tabs[4], nlohmann::ordered_json::parse(
                           R"({"caption": "Extra List", "kind": "extra", "lines": ["41=)" "\u0410" R"("]})"));
    // Keys keep the documented order.
    EXPECT_EQ(tabs[0].begin().key(), "caption");
    EXPECT_EQ(std::next(tabs[0].begin()).key(), "kind");
    EXPECT_FALSE(doc.contains("ignoredLines"));
}

// The tabs are written out one by one, not through the JSON library: the text must be exactly
// what the library would write for the same document (escapes, empty cells, indents, every kind of tab).
TEST(CliDump, TextIsExactlyTheJsonLibrarysOwn)
{
    const std::string file = ::testing::TempDir() + "tabrix_dump_text_" + std::to_string(::getpid()) + ".tbl";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("41=\"q\"\\\t\x01/\r\n42=\r\n8140=\xD0\x96\r\n41=dup\r\n0A\r\nends\r\n00\r\n", out);
    std::fclose(out);
    const CliResult r = runCli("dump --codepage 65001 '" + file + "'");
    std::remove(file.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(r.out, doc.dump(2) + "\n");
    EXPECT_EQ(doc["tabs"][0]["cells"]["41"], "\"q\"\\\t\x01/");
    EXPECT_EQ(doc["tabs"][0]["cells"]["42"], "");   // an entry with an empty text
    EXPECT_EQ(doc["tabs"].size(), 4U);
    EXPECT_EQ(runCli("dump '" + sourcePath("examples/utf8-lexmora.tbl") + "'").out,
              nlohmann::ordered_json::parse(runCli("dump '" + sourcePath("examples/utf8-lexmora.tbl") + "'").out).dump(2) + "\n");
}

TEST(CliDump, ListsTheLineNumbersOfLinesThatAreNotEntries)
{
    const std::string file = ::testing::TempDir() + "tabrix_dump_ignored_" + std::to_string(::getpid()) + ".tbl";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("cp1251\r\n41=A\r\n// note\r\n\r\n42 =B\r\n", out);
    std::fclose(out);
    const CliResult r = runCli("dump '" + file + "'");
    std::remove(file.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(doc["ignoredLines"], nlohmann::ordered_json::parse("[3, 5]"));
}

TEST(CliDump, MissingFileOrBadArgumentsGiveStatusTwoAndNoOutput)
{
    for (const std::string args : {"dump /nonexistent/table.tbl", "dump /", "dump", "dump --bogus x.tbl"}) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
    EXPECT_NE(runCli("dump /nonexistent/table.tbl").err.find("/nonexistent/table.tbl"), std::string::npos);
}

} // namespace
} // namespace tabrix::testing
