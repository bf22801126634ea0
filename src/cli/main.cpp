// tabrix-cli: the table core from the command line.

#include "cli/commands.h"

#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef TABRIX_VERSION
#define TABRIX_VERSION ""
#endif

namespace {

using tabrix::cli::Command;

void printUsageLines(std::ostream& out)
{
    out << "usage: tabrix-cli COMMAND [OPTION...] [ARGUMENT...]\n"
           "       tabrix-cli --help | --version\n";
}

int programHelp()
{
    printUsageLines(std::cout);
    std::cout << "\nWorks on character tables (.tbl) without the editor's window.\n\ncommands:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Command& command : tabrix::cli::allCommands())
        rows.emplace_back(command.help->name, command.help->summary);
    tabrix::cli::printColumns(std::cout, rows);
    std::cout << "\nRun 'tabrix-cli COMMAND --help' for a command's options.\n";
    return 0;
}

int usageError()
{
    printUsageLines(std::cerr);
    std::cerr << "Run 'tabrix-cli --help' for the commands.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usageError();
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h")
        return programHelp();
    if (first == "--version") {
        std::cout << "tabrix-cli " << TABRIX_VERSION << '\n';
        return 0;
    }
    if (first.starts_with('-')) {
        std::cerr << "tabrix-cli: unknown option '" << first << "'\n";
        return usageError();
    }
    for (const Command& command : tabrix::cli::allCommands()) {
        // A command prints its own help when --help or -h is among its arguments.
        if (first == command.help->name)
            return command.run(tabrix::cli::Args(argv + 2, argv + argc));
    }
    std::cerr << "tabrix-cli: unknown command '" << first << "'\n";
    return usageError();
}
