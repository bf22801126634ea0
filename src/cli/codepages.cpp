// tabrix-cli codepages: prints the code page catalogue, one name a line, in catalogue order.

#include "cli/commands.h"
#include "text/code_page_catalogue.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <iostream>

namespace tabrix::cli {

bool parseCodePageArgument(const std::string& text, std::uint16_t& codePage)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value > 0xFFFF)
        return false;
    codePage = static_cast<std::uint16_t>(value);
    return true;
}

bool canConvert(std::uint16_t codePage)
{
    return IsValidCodePage(codePage) || codePage == kUtf16Le || codePage == kUtf16Be || codePage == kUtf32Le
        || codePage == kUtf32Be;
}

namespace {
constexpr OptionHelp kCodepagesOptions[] = {
    {"--acp N", "list as on a system whose ANSI code page is N"},
    {"--oemcp N", "list as on a system whose OEM code page is N"},
};
} // namespace

const CommandHelp codepagesHelp{
    "codepages [--acp N] [--oemcp N]",
    "Lists the code pages the editor offers, one a line, in the editor's order.",
    kCodepagesOptions,
};

int codepages(const Args& args)
{
    // The system's own code pages unless the caller names others, to see another system's catalogue.
    std::uint16_t ansi = GetACP();
    std::uint16_t oem = GetOEMCP();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::uint16_t* target = args[i] == "--acp" ? &ansi : args[i] == "--oemcp" ? &oem : nullptr;
        if (target == nullptr) {
            std::cerr << "tabrix-cli codepages: unexpected argument '" << args[i] << "'\n";
            return 2;
        }
        if (i + 1 == args.size() || !parseCodePageArgument(args[i + 1], *target)) {
            std::cerr << "tabrix-cli codepages: " << args[i] << " needs a code page number (0 to 65535)\n";
            return 2;
        }
        ++i;
    }
    TCodePageList list;
    FillCodePageList(list, ansi, oem);
    for (const TCodePageInfo& info : list)
        std::cout << toUtf8(info.CodePageName) << '\n';
    return 0;
}

} // namespace tabrix::cli
