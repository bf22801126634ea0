// tabrix-cli codepages: prints the code page catalogue, one name a line, in catalogue order.

#include "cli/commands.h"
#include "text/code_page_catalogue.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <iostream>

namespace tabrix::cli {

const CommandHelp codepagesHelp{
    "codepages",
    "codepages [--acp N] [--oemcp N]",
    "Lists the code pages the editor offers, one a line, in the editor's order.",
    false,
};

int codepages(const Args& args)
{
    // The system's own code pages unless the caller names others, to see another system's catalogue.
    std::uint16_t ansi = GetACP();
    std::uint16_t oem = GetOEMCP();
    CommandLine line(codepagesHelp);
    const auto codePage = [&](const char* name, std::string_view help, std::uint16_t& target) {
        const ArgumentError wrong{std::string(name) + " needs a code page number (0 to 65535)"};
        line.option(
            name, "N", help,
            [&target, wrong](const std::string& value) {
                if (!parseCodePageArgument(value, target))
                    throw wrong;
            },
            wrong);
    };
    codePage("--acp", "list as on a system whose ANSI code page is N", ansi);
    codePage("--oemcp", "list as on a system whose OEM code page is N", oem);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    TCodePageList list;
    FillCodePageList(list, ansi, oem);
    for (const TCodePageInfo& info : list)
        std::cout << toUtf8(info.CodePageName) << '\n';
    return 0;
}

} // namespace tabrix::cli
