#pragma once
// The sub-commands of tabrix-cli. Each takes its own arguments (after the command name) and
// returns the process exit status: 0 success, 2 bad arguments or a file problem (the searches: 1 when
// nothing was found).

#include "cli/options.h"

#include <span>

namespace tabrix::cli {

extern const CommandHelp dumpHelp;
extern const CommandHelp codepagesHelp;
extern const CommandHelp convertHelp;
extern const CommandHelp decodeHelp;
extern const CommandHelp encodeHelp;
extern const CommandHelp compressHelp;
extern const CommandHelp generateHelp;
extern const CommandHelp checkHelp;
extern const CommandHelp fillHelp;
extern const CommandHelp relsearchHelp;
extern const CommandHelp findHelp;
extern const CommandHelp glyphsHelp;
extern const CommandHelp guessHelp;

struct Command {
    int (*run)(const Args&);
    const CommandHelp* help;
};

// Every command, in the order `tabrix-cli --help` lists them.
[[nodiscard]] std::span<const Command> allCommands();

int dump(const Args& args);
int codepages(const Args& args);
int convert(const Args& args);
int decode(const Args& args);
int encode(const Args& args);
int compress(const Args& args);
int generate(const Args& args);
int check(const Args& args);
int fill(const Args& args);
int relsearch(const Args& args);
int find(const Args& args);
int glyphs(const Args& args);
int guess(const Args& args);

} // namespace tabrix::cli
