// tabrix-cli generate: the complete table of a byte code page, written as the editor saves it.

#include "cli/commands.h"
#include "document/table_document.h"
#include "document/table_model.h"
#include "document/table_writer.h"
#include "use/code_page_table.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <iostream>
#include <optional>

namespace tabrix::cli {

namespace {

constexpr const char* kUsage = "usage: tabrix-cli generate --codepage N [--codepage-out M] OUT\n";

int fail(const std::string& message)
{
    std::cerr << "tabrix-cli generate: " << message << '\n';
    return 2;
}

} // namespace

namespace {
constexpr OptionHelp kGenerateOptions[] = {
    {"--codepage N", "the one-byte or lead-byte code page to tabulate (required)"},
    {"--codepage-out M", "write OUT in code page M (default 65001, UTF-8)"},
};
} // namespace

const CommandHelp generateHelp{
    "generate --codepage N [--codepage-out M] OUT",
    "Writes the complete table of a code page: every code that stands for one character.",
    kGenerateOptions,
};

int generate(const Args& args)
{
    std::optional<std::uint16_t> codePage;
    std::uint16_t codePageOut = kUtf8;
    std::string outFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--codepage" || arg == "--codepage-out") {
            if (i + 1 >= args.size())
                return fail("missing value after " + arg + "\n" + kUsage);
            const std::string& value = args[++i];
            std::uint16_t number = 0;
            if (!parseCodePageArgument(value, number) || !canConvert(number))
                return fail("unknown code page '" + value + "'");
            (arg == "--codepage" ? codePage.emplace() : codePageOut) = number;
        } else if (arg.starts_with("--") || !outFile.empty()) {
            return fail("unexpected argument '" + arg + "'\n" + kUsage);
        } else {
            outFile = arg;
        }
    }
    if (!codePage)
        return fail(std::string("--codepage is required\n") + kUsage);
    if (outFile.empty())
        return fail(std::string("expected OUT\n") + kUsage);

    TableDocument document;
    std::string error;
    bool generated = false;
    document.buildTable([&](TableModel& table) { generated = generateCodePageTable(*codePage, table, &error); });
    if (!generated)
        return fail(error);
    // The identifier line lets a table saved in a byte code page open in it again.
    document.options().writeCodePage = WriteCodePage::Always;
    const ConfirmLostCharacters confirm = [&](const TLCA& lost, bool) {
        std::cerr << "tabrix-cli generate: code page " << codePageOut << " cannot hold " << lost.size()
                  << " characters of code page " << *codePage << "; nothing written. The first:\n";
        for (std::size_t i = 0; i < lost.size() && i < 10; ++i)
            std::cerr << toUtf8(lost[i].tab) << '\t' << toUtf8(lost[i].cell) << '\t' << toUtf8(lost[i].character) << '\n';
        return ModalResult::No;
    };
    switch (document.save(fromUtf8(outFile), codePageOut, false, confirm, &error)) {
    case SaveOutcome::Saved: return 0;
    case SaveOutcome::Declined: return 3;
    default: return fail(error);
    }
}

} // namespace tabrix::cli
