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

using tabrix::cli::CommandHelp;

struct Command {
    int (*run)(const tabrix::cli::Args&);
    const CommandHelp* help;
};

const Command kCommands[] = {
    {tabrix::cli::dump, &tabrix::cli::dumpHelp},
    {tabrix::cli::codepages, &tabrix::cli::codepagesHelp},
    {tabrix::cli::convert, &tabrix::cli::convertHelp},
    {tabrix::cli::decode, &tabrix::cli::decodeHelp},
    {tabrix::cli::encode, &tabrix::cli::encodeHelp},
    {tabrix::cli::compress, &tabrix::cli::compressHelp},
    {tabrix::cli::generate, &tabrix::cli::generateHelp},
    {tabrix::cli::check, &tabrix::cli::checkHelp},
    {tabrix::cli::fill, &tabrix::cli::fillHelp},
    {tabrix::cli::relsearch, &tabrix::cli::relsearchHelp},
    {tabrix::cli::find, &tabrix::cli::findHelp},
    {tabrix::cli::glyphs, &tabrix::cli::glyphsHelp},
    {tabrix::cli::guess, &tabrix::cli::guessHelp},
};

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
    for (const Command& command : kCommands)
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
    for (const Command& command : kCommands) {
        // A command prints its own help when --help or -h is among its arguments.
        if (first == command.help->name)
            return command.run(tabrix::cli::Args(argv + 2, argv + argc));
    }
    std::cerr << "tabrix-cli: unknown command '" << first << "'\n";
    return usageError();
}
