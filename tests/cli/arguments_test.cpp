// tabrix-cli reads the arguments in order: an option takes its value whatever the value looks like,
// only an option's exact name is an option, and the first wrong argument is the one reported.

#include <gtest/gtest.h>

#include "cli_run.h"

#include <string>

namespace tabrix::testing {
namespace {

class CliArguments : public CliFiles {};

struct ArgumentCase {
    std::string arguments;
    int status;
    std::string err;   // how standard error begins
};

TEST_F(CliArguments, ReadInOrderAsTheyCome)
{
    const std::string t = q(write("t.tbl", "41=A\r\n42=B\r\n"));
    const std::string d = q(write("d.bin", "ABAB"));
    const std::string o = q(dir / "o.tbl");
    const ArgumentCase cases[] = {
        // A value that looks like an option is the value.
        {"decode --table " + t + " --offset --length " + d, 2,
         "tabrix-cli decode: --offset needs a number of bytes: decimal, or hexadecimal after 0x\n"},
        {"find --table " + t + " --from --to " + d + " AB", 2, "tabrix-cli find: --from takes a byte offset, not '--to'\n"},
        {"encode --table " + t + " --text -x", 3, "line 1, column 1: U+002D \"-\" has no code in the table\n"},
        // "--", "--name=value" and "-x" are no options of their own.
        {"convert --codepage 1251 -- " + t + " " + o, 2, "tabrix-cli convert: unknown option --\nusage: "},
        {"check -- " + t, 2, "tabrix-cli check: unexpected argument '--'\nusage: "},
        {"convert --codepage=1251 " + t + " " + o, 2, "tabrix-cli convert: unknown option --codepage=1251\n"},
        {"decode --table " + t + " -x", 2, "tabrix-cli decode: cannot read '-x'"},
        // The first wrong argument wins, whatever kind it is.
        {"convert --frob --codepage x " + t + " " + o, 2, "tabrix-cli convert: unknown option --frob\n"},
        {"convert --codepage x --frob " + t + " " + o, 2, "tabrix-cli convert: unknown code page 'x'\n"},
        {"dump " + t + " " + d + " --codepage x", 2, "tabrix-cli dump: unexpected argument " + d + "\n"},
        {"relsearch --width 32 --width 8 " + d + " ABC", 2, "tabrix-cli relsearch: --width takes 8, 16 or both, not '32'\n"},
        // A repeated option takes its last value.
        {"relsearch --width 16 --width 8 --little-endian " + d + " ABC", 2,
         "tabrix-cli relsearch: a byte order goes with --width 16 or both\n"},
        {"find --table " + t + " --from 0 --from 3 " + d + " AB", 1, ""},
        {"find --table " + t + " --from 3 --from 0 " + d + " AB", 0, ""},
        // An option at the end without its values.
        {"relsearch " + d + " ABC --fill " + t, 2, "tabrix-cli relsearch: --fill takes IN and OUT\nusage: "},
        {"find --table " + t + " " + d + " AB --from", 2, "tabrix-cli find: missing value after --from\nusage: "},
        {"codepages --acp 1251 --acp", 2, "tabrix-cli codepages: --acp needs a code page number (0 to 65535)\n"},
    };
    for (const ArgumentCase& c : cases) {
        const CliResult r = runCli(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
        EXPECT_TRUE(r.err.starts_with(c.err)) << c.arguments << "\n" << r.err;
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << c.arguments;
        }
    }
}

} // namespace
} // namespace tabrix::testing
