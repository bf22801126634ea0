#include "cli/table_io.h"

#include "cli/options.h"
#include "text/utf.h"

#include <iostream>
#include <vector>

namespace tabrix::cli {

void setLayout(const std::string& value, TableOptions& options)
{
    if (value != "keep" && value != "rewrite")
        throw ArgumentError{"--layout takes keep or rewrite, not '" + value + "'"};
    options.keepLayout = value == "keep";
}

void declareLayoutAndForce(CommandLine& line, TableOptions& options, bool& force)
{
    line.option("--layout", "keep|rewrite",
                "keep IN's lines, order and line breaks, or write every line anew (default keep)",
                [&options](const std::string& value) { setLayout(value, options); });
    line.flag("--force", "write characters that code page N cannot hold as \"?\" instead of stopping", force);
}

bool readTable(const char* command, const std::string& file, const OpenOptions& options, TableDocument& document,
               std::string& error, TableFile* keepLines)
{
    if (!document.open(file, options, &error, keepLines))
        return false;
    // With the layout kept, only the lines a NUL cut off are lost; they are the last ones.
    const std::vector<int>& all = document.ignoredLines();
    const std::vector<int> ignored(all.end() - static_cast<std::ptrdiff_t>(document.ignoredLinesSaveRemoves()), all.end());
    if (!ignored.empty()) {
        // Not an error: the table is used all the same, but nothing is dropped without a word.
        std::cerr << "tabrix-cli " << command << ": warning: " << ignored.size()
                  << (ignored.size() == 1 ? " line of the file is not a table entry and is not kept (line "
                                          : " lines of the file are not table entries and are not kept (lines ");
        for (std::size_t i = 0; i < ignored.size() && i < 10; ++i)
            std::cerr << (i > 0 ? ", " : "") << ignored[i];
        std::cerr << (ignored.size() > 10 ? ", ...)\n" : ")\n");
    }
    return true;
}

int writeTable(const char* command, TableDocument& document, const std::string& file, std::uint16_t codePage,
               bool force)
{
    const ConfirmLostCharacters confirm = [&](TLCA& lost, bool) {
        for (TLCARecord& record : lost) {
            std::cerr << toUtf8(record.tab) << '\t' << toUtf8(record.cell) << '\t' << toUtf8(record.character) << '\n';
            record.takeBestFit = false;   // --force writes "?", as it says
        }
        return force ? ModalResult::Yes : ModalResult::No;
    };
    // The default characters read in place of undefined bytes would go into the file in their stead.
    if (const std::size_t undefined = document.undefinedBytes(); undefined > 0 && !force) {
        std::cerr << "tabrix-cli " << command << ": the table read has " << undefined
                  << (undefined == 1 ? " byte sequence" : " byte sequences") << " that code page "
                  << document.readCodePage()
                  << " does not define; nothing written (--force writes its default character in their place)\n";
        return 3;
    }
    std::string error;
    switch (document.save(fromUtf8(file), codePage, false, confirm, &error)) {
    case SaveOutcome::Saved:
        return 0;
    case SaveOutcome::Declined:
        std::cerr << "tabrix-cli " << command << ": these characters cannot be written in code page " << codePage
                  << "; nothing written (--force writes them as \"?\")\n";
        return 3;
    case SaveOutcome::Cancelled:
    case SaveOutcome::Failed:
        break;
    }
    std::cerr << "tabrix-cli " << command << ": " << error << '\n';
    return 2;
}

} // namespace tabrix::cli
