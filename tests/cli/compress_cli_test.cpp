// tabrix-cli compress and encode --optimal, run as a user runs them: the figures printed are what
// encode then writes, and the filled table writes the script and reads it back.

#include <gtest/gtest.h>

#include "cli_run.h"
#include "../use/script_fixture.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tabrix::testing {
namespace {

namespace fs = std::filesystem;

class CliCompress : public CliFiles {
protected:
    void SetUp() override
    {
        CliFiles::SetUp();
        // The example game's table: letters, digits, punctuation, two-letter tiles at 80-8F, markers at
        // F0xx, the line break FE and the terminator FF. Its script has no double quotes.
        std::string text = toUtf8(englishText(6'000, 3));
        std::replace(text.begin(), text.end(), '"', '\'');
        script = write("script.txt", text);
        scriptText = text;
    }
    const fs::path table = sourcePath("examples/rpg-font.tbl");
    fs::path script;
    std::string scriptText;
};

TEST_F(CliCompress, FiguresAreWhatEncodeWritesAndTheFilledTableRoundTrips)
{
    const fs::path filled = dir / "filled.tbl";
    CliResult r = runCli("compress --table " + q(table) + " --codes 90-EF,F0-FF --json --fill " + q(filled) + " "
                         + q(script));
    ASSERT_EQ(r.status, 0) << r.err;
    // F0 begins the markers' codes, FE and FF are the line break and the terminator.
    EXPECT_NE(r.err.find("3 codes of the ranges skipped"), std::string::npos) << r.err;
    const nlohmann::json result = nlohmann::json::parse(r.out);
    const auto before = result["before"].get<std::int64_t>();
    const auto after = result["after"].get<std::int64_t>();
    std::int64_t saved = 0;
    for (const auto& entry : result["entries"]) {
        saved += entry["saved"].get<std::int64_t>();
        EXPECT_EQ(entry.size(), 3U);
    }
    EXPECT_EQ(result["entries"].size(), 109U);   // 90-FF less the three
    EXPECT_EQ(result["entries"][0]["code"], "90");
    EXPECT_EQ(before - saved, after);
    EXPECT_LT(after, before * 4 / 5);

    r = runCli("encode --table " + q(table) + " --text-file " + q(script));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(static_cast<std::int64_t>(r.out.size()), before);
    const fs::path bytes = dir / "script.bin";
    r = runCli("encode --table " + q(filled) + " --text-file " + q(script) + " --out " + q(bytes));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(static_cast<std::int64_t>(read(bytes).size()), after);
    r = runCli("decode --table " + q(filled) + " " + q(bytes));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, scriptText);

    // The table's own lines stay as they were; each entry is a line of its own.
    const std::string original = read(table);
    const std::string written = read(filled);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), std::count(original.begin(), original.end(), '\n') + 109);
    EXPECT_TRUE(written.starts_with(original.substr(0, original.find("8F=ea\r\n") + 7))) << written.substr(0, 200);

    // The same entries as text: one line each, then the sizes.
    r = runCli("compress --table " + q(table) + " --codes 90-EF,F0-FF " + q(script));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string first = "90=" + result["entries"][0]["text"].get<std::string>() + "\t"
        + std::to_string(result["entries"][0]["saved"].get<std::int64_t>()) + "\n";
    EXPECT_TRUE(r.out.starts_with(first)) << r.out.substr(0, 100);
    EXPECT_NE(r.out.find("\nbefore: " + std::to_string(before) + " bytes\nafter: " + std::to_string(after) + " bytes ("),
              std::string::npos)
        << r.out;
}

TEST_F(CliCompress, OptimalEncodingReportsItsBytesAndCompressesForIt)
{
    CliResult r = runCli("compress --table " + q(table) + " --codes 90-9F --optimal --json " + q(script));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json result = nlohmann::json::parse(r.out);
    ASSERT_EQ(runCli("encode --table " + q(table) + " --text-file " + q(script) + " --out " + q(dir / "g.bin")).status, 0);
    r = runCli("encode --optimal --table " + q(table) + " --text-file " + q(script) + " --out " + q(dir / "o.bin"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t optimal = read(dir / "o.bin").size();
    const std::size_t longest = read(dir / "g.bin").size();
    EXPECT_EQ(r.err, "tabrix-cli encode: " + std::to_string(optimal) + " bytes (longest text first: "
                         + std::to_string(longest) + ")\n");
    EXPECT_LE(optimal, longest);
    EXPECT_EQ(optimal, result["before"].get<std::size_t>());
    EXPECT_EQ(runCli("decode --table " + q(table) + " " + q(dir / "o.bin")).out, scriptText);
}

TEST_F(CliCompress, BadInputIsExplainedAndNothingIsWritten)
{
    const fs::path out = dir / "out.tbl";
    const fs::path empty = write("empty.txt", "");
    const fs::path foreign = write("foreign.txt", "Hello there.\nCaf\xC3\xA9 time.\n");
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"--codes 90-EF " + q(empty), 2, "tabrix-cli compress: the script is empty\n"},
        {"--codes 80-8F " + q(script), 2, "16 codes of the ranges skipped"},
        {"--codes 80-8F " + q(script), 2, "tabrix-cli compress: no free code in 80-8F; nothing written\n"},
        {"--codes 90-EF " + q(foreign), 3, "line 2, column 4: U+00E9 \"\xC3\xA9\" has no code in the table\n"},
        {"--codes 8-FF " + q(script), 2, "--codes: '8-FF' is no range of codes"},
        {"--codes 90-EF --max-length 1 " + q(script), 2, "--max-length takes a number of at least 2, not '1'"},
        {"--codes 90-EF", 2, "expected a SCRIPT"},
    };
    for (const Case& c : cases) {
        const CliResult r = runCli("compress --table " + q(table) + " --fill " + q(out) + " " + c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
}

} // namespace
} // namespace tabrix::testing
