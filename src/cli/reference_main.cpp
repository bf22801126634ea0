// tabrix-cli-reference: writes tabrix-cli's manual page and shell completion from their templates,
// filled in from the commands' own option declarations. Run by the build, not installed.

#include "cli/reference.h"
#include "text/safe_file.h"
#include "use/table_file.h"

#include <iostream>
#include <string>

#ifndef TABRIX_VERSION
#define TABRIX_VERSION ""
#endif

int main(int argc, char** argv)
{
    const std::string what = argc == 4 ? argv[1] : "";
    if (what != "man" && what != "completion") {
        std::cerr << "usage: tabrix-cli-reference man|completion TEMPLATE OUT\n";
        return 2;
    }
    std::string text;
    std::string error;
    if (!tabrix::readFileBytes(argv[2], text, &error)) {
        std::cerr << "tabrix-cli-reference: " << error << '\n';
        return 2;
    }
    if (what == "man") {
        const std::optional<std::string> page = tabrix::cli::manualPage(text, TABRIX_VERSION, error);
        if (!page) {
            std::cerr << "tabrix-cli-reference: " << argv[2] << ": " << error << '\n';
            return 1;
        }
        text = *page;
    } else {
        text = tabrix::cli::completionScript(text);
    }
    if (!tabrix::writeFileSafely(argv[3], text, &error)) {
        std::cerr << "tabrix-cli-reference: " << error << '\n';
        return 2;
    }
    return 0;
}
