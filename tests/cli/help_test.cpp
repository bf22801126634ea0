// tabrix-cli explains itself: --help and --version on standard output with status 0, a wrong
// option named on standard error with status 2.

#include <gtest/gtest.h>

#include "cli_run.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace tabrix::testing {
namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The option lines of a help text: those under "options:" that start with two spaces.
std::vector<std::string> optionLines(const std::string& help)
{
    std::vector<std::string> lines;
    bool inOptions = false;
    for (const std::string& line : linesOf(help)) {
        if (line == "options:")
            inOptions = true;
        else if (inOptions && line.starts_with("  "))
            lines.push_back(line);
        else if (inOptions)
            break;
    }
    return lines;
}

TEST(CliHelp, ProgramHelpListsEveryCommand)
{
    for (const char* spelling : {"--help", "-h"}) {
        const CliResult r = runCli(spelling);
        EXPECT_EQ(r.status, 0) << spelling;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("usage: tabrix-cli COMMAND")) << r.out;
        for (const char* command :
             {"dump", "codepages", "convert", "decode", "encode", "generate", "check", "fill", "relsearch", "find"})
            EXPECT_NE(r.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    }
}

// Every command the program help lists has a help of its own, ending with --help.
TEST(CliHelp, EveryListedCommandExplainsItself)
{
    const std::vector<std::string> lines = linesOf(runCli("--help").out);
    auto line = std::find(lines.begin(), lines.end(), "commands:");
    ASSERT_NE(line, lines.end());
    int commands = 0;
    for (++line; line != lines.end() && line->starts_with("  "); ++line) {
        const std::string name = line->substr(2, line->find(' ', 2) - 2);
        const CliResult r = runCli(name + " --help");
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_TRUE(r.out.starts_with("usage: tabrix-cli " + name + " ")) << r.out;
        const std::vector<std::string> options = optionLines(r.out);
        ASSERT_FALSE(options.empty()) << name;
        EXPECT_TRUE(options.back().starts_with("  --help  ")) << name;
        ++commands;
    }
    EXPECT_GT(commands, 0);
}

TEST(CliHelp, VersionIsTheProjectsVersion)
{
    const CliResult r = runCli("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "tabrix-cli " TABRIX_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

struct CommandCase {
    const char* arguments;                 // the command and --help somewhere among its arguments
    const char* usage;                     // the first line
    std::vector<const char*> options;      // each on a line of its own, in order
};

class CliCommandHelpTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CliCommandHelpTest, ListsEachOptionOnOneLine)
{
    const CommandCase& c = GetParam();
    const CliResult r = runCli(c.arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(linesOf(r.out).at(0), std::string("usage: tabrix-cli ") + c.usage);
    const std::vector<std::string> lines = optionLines(r.out);
    ASSERT_EQ(lines.size(), c.options.size() + 1) << r.out;
    for (std::size_t i = 0; i < c.options.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(std::string("  ") + c.options[i] + "  ")) << lines[i];
    EXPECT_TRUE(lines.back().starts_with("  --help  ")) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliCommandHelpTest,
    ::testing::Values(
        CommandCase{"dump --help", "dump [--little-endian|--big-endian] [--codepage N] [--dialect NAME|auto] FILE",
                    {"--little-endian", "--big-endian", "--codepage N", "--dialect NAME|auto"}},
        // Help wins over arguments that would otherwise be wrong.
        CommandCase{"codepages --acp nonsense -h", "codepages [--acp N] [--oemcp N]", {"--acp N", "--oemcp N"}},
        CommandCase{"convert in.tbl --help",
                    "convert [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] --codepage N "
                    "[--to-dialect NAME] [--write-codepage always|lexmora|never] [--layout keep|rewrite] [--force] IN OUT",
                    {"--little-endian", "--big-endian", "--from-codepage N", "--codepage N", "--write-codepage always|lexmora|never",
                     "--dialect NAME|auto", "--to-dialect NAME", "--layout keep|rewrite", "--force"}}),
    [](const auto& info) { return std::string(info.param.arguments).substr(0, std::string(info.param.arguments).find(' ')); });

struct WrongCase {
    const char* arguments;
    const char* named;   // what the message must quote
};

class CliWrongOptionTest : public ::testing::TestWithParam<WrongCase> {};

TEST_P(CliWrongOptionTest, NamesItselfAndExitsTwo)
{
    const WrongCase& c = GetParam();
    const CliResult r = runCli(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Arguments, CliWrongOptionTest,
                         ::testing::Values(WrongCase{"--frobnicate", "'--frobnicate'"},
                                           WrongCase{"-x dump", "'-x'"},
                                           WrongCase{"dump --frobnicate x.tbl", "--frobnicate"},
                                           WrongCase{"codepages --frobnicate", "--frobnicate"},
                                           WrongCase{"convert --frobnicate a b", "--frobnicate"},
                                           WrongCase{"frobnicate", "'frobnicate'"}));

} // namespace
} // namespace tabrix::testing
