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

const CommandHelp generateHelp{
    "generate",
    "generate --codepage N [--codepage-out M] OUT",
    "Writes the complete table of a code page: every code that stands for one character.",
};

int generate(const Args& args)
{
    std::optional<std::uint16_t> codePage;
    std::uint16_t codePageOut = kUtf8;
    std::string outFile;
    CommandLine line(generateHelp);
    line.option("--codepage", "N", "the one-byte or lead-byte code page to tabulate (required)",
                [&](const std::string& value) { codePage = convertibleCodePage(value); });
    line.option("--codepage-out", "M", "write OUT in code page M (default 65001, UTF-8)",
                [&](const std::string& value) { codePageOut = convertibleCodePage(value); });
    line.operand(outFile);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (!codePage)
        return line.failWithUsage("--codepage is required");
    if (outFile.empty())
        return line.failWithUsage("expected OUT");

    TableDocument document;
    std::string error;
    bool generated = false;
    document.buildTable([&](TableModel& table) { generated = generateCodePageTable(*codePage, table, &error); });
    if (!generated)
        return line.fail(error);
    // The identifier line lets a table saved in a byte code page open in it again.
    {
        TableOptions options;
        options.writeCodePage = WriteCodePage::Always;
        document.setOptions(options);
    }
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
    default: return line.fail(error);
    }
}

} // namespace tabrix::cli
