// tabrix-cli: the table core from the command line.

#include "cli/commands.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#ifndef TABRIX_VERSION
#define TABRIX_VERSION ""
#endif

namespace {

using tabrix::cli::CommandHelp;

struct Command {
    const char* name;
    int (*run)(const tabrix::cli::Args&);
    const CommandHelp* help;
};

const Command kCommands[] = {
    {"dump", tabrix::cli::dump, &tabrix::cli::dumpHelp},
    {"codepages", tabrix::cli::codepages, &tabrix::cli::codepagesHelp},
    {"convert", tabrix::cli::convert, &tabrix::cli::convertHelp},
    {"decode", tabrix::cli::decode, &tabrix::cli::decodeHelp},
    {"encode", tabrix::cli::encode, &tabrix::cli::encodeHelp},
    {"generate", tabrix::cli::generate, &tabrix::cli::generateHelp},
    {"check", tabrix::cli::check, &tabrix::cli::checkHelp},
    {"fill", tabrix::cli::fill, &tabrix::cli::fillHelp},
    {"relsearch", tabrix::cli::relsearch, &tabrix::cli::relsearchHelp},
    {"find", tabrix::cli::find, &tabrix::cli::findHelp},
};

bool isHelp(std::string_view arg)
{
    return arg == "--help" || arg == "-h";
}

// Names and texts in two aligned columns, one line each.
void printColumns(std::ostream& out, const std::vector<std::pair<std::string_view, std::string_view>>& rows)
{
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [name, text] : rows)
        out << "  " << name << std::string(width - name.size() + 2, ' ') << text << '\n';
}

void printUsageLines(std::ostream& out)
{
    out << "usage: tabrix-cli COMMAND [OPTION...] [ARGUMENT...]\n"
           "       tabrix-cli --help | --version\n";
}

int programHelp()
{
    printUsageLines(std::cout);
    std::cout << "\nWorks on character tables (.tbl) without the editor's window.\n\ncommands:\n";
    std::vector<std::pair<std::string_view, std::string_view>> rows;
    for (const Command& command : kCommands)
        rows.emplace_back(command.name, command.help->summary);
    printColumns(std::cout, rows);
    std::cout << "\nRun 'tabrix-cli COMMAND --help' for a command's options.\n";
    return 0;
}

int commandHelp(const CommandHelp& help)
{
    std::cout << "usage: tabrix-cli " << help.synopsis << "\n\n" << help.summary << "\n\noptions:\n";
    std::vector<std::pair<std::string_view, std::string_view>> rows;
    for (const tabrix::cli::OptionHelp& option : help.options)
        rows.emplace_back(option.name, option.text);
    rows.emplace_back("--help", "print this help and exit");
    printColumns(std::cout, rows);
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
    if (isHelp(first))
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
        if (first != command.name)
            continue;
        const tabrix::cli::Args args(argv + 2, argv + argc);
        if (std::any_of(args.begin(), args.end(), isHelp))
            return commandHelp(*command.help);
        return command.run(args);
    }
    std::cerr << "tabrix-cli: unknown command '" << first << "'\n";
    return usageError();
}
