// tabrix-cli: the table core from the command line.

#include "cli/commands.h"

#include <cstring>
#include <iostream>

namespace {

struct Command {
    const char* name;
    int (*run)(const tabrix::cli::Args&);
    const char* usage;
};

const Command kCommands[] = {
    {"dump", tabrix::cli::dump, "dump [--little-endian] [--codepage N] FILE"},
    {"codepages", tabrix::cli::codepages, "codepages [--acp N] [--oemcp N]"},
    {"convert", tabrix::cli::convert,
     "convert [--little-endian] [--from-codepage N] --codepage N [--write-codepage always|lexmora|never] "
     "[--force] IN OUT"},
    {"decode", tabrix::cli::decode,
     "decode [--little-endian] [--from-codepage N] --table TABLE [--offset N] [--length N] FILE"},
    {"encode", tabrix::cli::encode,
     "encode [--little-endian] [--from-codepage N] --table TABLE (--text TEXT | --text-file FILE) [--out FILE]"},
    {"generate", tabrix::cli::generate, "generate --codepage N [--codepage-out M] OUT"},
    {"check", tabrix::cli::check, "check [--little-endian] [--from-codepage N] [--json] TABLE"},
};

int usage()
{
    std::cerr << "usage: tabrix-cli COMMAND ...\n";
    for (const Command& command : kCommands)
        std::cerr << "  tabrix-cli " << command.usage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0)
            return command.run(tabrix::cli::Args(argv + 2, argv + argc));
    }
    std::cerr << "tabrix-cli: unknown command '" << argv[1] << "'\n";
    return usage();
}
