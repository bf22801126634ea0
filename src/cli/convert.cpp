// tabrix-cli convert: reads a table as the editor opens it and writes it as the editor saves it.

#include "cli/commands.h"
#include "document/table_model.h"
#include "document/table_reader.h"
#include "document/table_writer.h"
#include "text/codepage.h"
#include "text/cp_string_list.h"
#include "text/utf.h"

#include <iostream>
#include <optional>
#include <vector>

namespace tabrix::cli {

namespace {

constexpr const char* kUsage =
    "usage: tabrix-cli convert [--little-endian] [--from-codepage N] --codepage N\n"
    "                          [--write-codepage always|lexmora|never] [--force] IN OUT\n";

int fail(const std::string& message)
{
    std::cerr << "tabrix-cli convert: " << message << '\n';
    return 2;
}

} // namespace

namespace {
constexpr OptionHelp kConvertOptions[] = {
    {"--little-endian", "codes are written with the varying byte first"},
    {"--from-codepage N", "read IN in code page N instead of detecting it"},
    {"--codepage N", "write OUT in code page N (required)"},
    {"--write-codepage always|lexmora|never", "when to write the code page line (default lexmora)"},
    {"--force", "write characters that code page N cannot hold as \"?\" instead of stopping"},
};
} // namespace

const CommandHelp convertHelp{
    "convert [--little-endian] [--from-codepage N] --codepage N [--write-codepage always|lexmora|never] "
    "[--force] IN OUT",
    "Reads IN as the editor opens a table and writes OUT as the editor saves it.",
    kConvertOptions,
};

int convert(const Args& args)
{
    TableModel table;
    std::optional<std::uint16_t> fromCodePage;
    std::optional<std::uint16_t> codePage;
    bool force = false;
    std::vector<std::string> files;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--from-codepage" || arg == "--codepage" || arg == "--write-codepage";
        if (takesValue && i + 1 >= args.size())
            return fail("missing value after " + arg + "\n" + kUsage);
        if (arg == "--little-endian") {
            table.options.littleEndian = true;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--from-codepage" || arg == "--codepage") {
            const std::string& value = args[++i];
            std::uint16_t number = 0;
            if (!parseCodePageArgument(value, number) || !canConvert(number))
                return fail("unknown code page '" + value + "'");
            (arg == "--codepage" ? codePage : fromCodePage) = number;
        } else if (arg == "--write-codepage") {
            const std::string& value = args[++i];
            if (value == "always")
                table.options.writeCodePage = WriteCodePage::Always;
            else if (value == "lexmora")
                table.options.writeCodePage = WriteCodePage::IfLexmoraCodes;
            else if (value == "never")
                table.options.writeCodePage = WriteCodePage::Never;
            else
                return fail("--write-codepage takes always, lexmora or never, not '" + value + "'");
        } else if (arg.starts_with("--")) {
            return fail("unknown option " + arg + "\n" + kUsage);
        } else {
            files.push_back(arg);
        }
    }
    if (!codePage)
        return fail(std::string("--codepage is required\n") + kUsage);
    if (files.size() != 2)
        return fail(std::string("expected IN and OUT\n") + kUsage);

    std::string error;
    {
        // The file's lines go once they are in the table: saving must not hold them beside it.
        TCPStringList list;
        if (!list.LoadFromFl(files[0], fromCodePage.value_or(0), &error))
            return fail(error);
        const std::vector<std::size_t> ignored = ReadTableLines(table, list.lines);
        if (!ignored.empty()) {
            // Not an error: the file is converted all the same, but nothing is dropped without a word.
            std::cerr << "tabrix-cli convert: warning: " << ignored.size()
                      << (ignored.size() == 1 ? " line of the file is not a table entry and is not kept (line "
                                              : " lines of the file are not table entries and are not kept (lines ");
            for (std::size_t i = 0; i < ignored.size() && i < 10; ++i)
                std::cerr << (i > 0 ? ", " : "") << ignored[i] + 1 + list.SkippedLines;
            std::cerr << (ignored.size() > 10 ? ", ...)\n" : ")\n");
        }
    }

    bool declined = false;
    const ConfirmLostCharacters confirm = [&](const TLCA& lost, bool) {
        for (const TLCARecord& record : lost)
            std::cerr << toUtf8(record.tab) << '\t' << toUtf8(record.cell) << '\t' << toUtf8(record.character) << '\n';
        if (force)
            return ModalResult::Yes;
        declined = true;
        return ModalResult::No;
    };
    if (!SaveTable(table, fromUtf8(files[1]), false, *codePage, confirm, &error))
        return fail(error);
    if (declined) {
        std::cerr << "tabrix-cli convert: these characters cannot be written in code page " << *codePage
                  << "; nothing written (--force writes them as \"?\")\n";
        return 3;
    }
    return 0;
}

} // namespace tabrix::cli
