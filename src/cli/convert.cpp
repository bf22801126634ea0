// tabrix-cli convert: reads a table as the editor opens it and writes it as the editor saves it.

#include "cli/commands.h"
#include "cli/table_io.h"
#include "document/table_model.h"
#include "document/table_writer.h"
#include "text/codepage.h"

#include <iostream>
#include <optional>
#include <vector>

namespace tabrix::cli {

namespace {

constexpr const char* kUsage =
    "usage: tabrix-cli convert [--little-endian] [--from-codepage N] --codepage N\n"
    "                          [--write-codepage always|lexmora|never] [--layout keep|rewrite] [--force] IN OUT\n";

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
    {"--layout keep|rewrite", "keep IN's lines, order and line breaks, or write every line anew (default keep)"},
    {"--force", "write characters that code page N cannot hold as \"?\" instead of stopping"},
};
} // namespace

const CommandHelp convertHelp{
    "convert [--little-endian] [--from-codepage N] --codepage N [--write-codepage always|lexmora|never] "
    "[--layout keep|rewrite] [--force] IN OUT",
    "Reads IN as the editor opens a table and writes OUT as the editor saves it.",
    kConvertOptions,
};

int convert(const Args& args)
{
    TableDocument document;
    bool littleEndian = false;
    std::optional<std::uint16_t> fromCodePage;
    std::optional<std::uint16_t> codePage;
    bool force = false;
    std::vector<std::string> files;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue =
            arg == "--from-codepage" || arg == "--codepage" || arg == "--write-codepage" || arg == "--layout";
        if (takesValue && i + 1 >= args.size())
            return fail("missing value after " + arg + "\n" + kUsage);
        if (arg == "--little-endian") {
            littleEndian = true;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--from-codepage" || arg == "--codepage") {
            const std::string& value = args[++i];
            std::uint16_t number = 0;
            if (!parseCodePageArgument(value, number) || !canConvert(number))
                return fail("unknown code page '" + value + "'");
            (arg == "--codepage" ? codePage : fromCodePage) = number;
        } else if (arg == "--layout") {
            if (!parseLayout(args[++i], document.options()))
                return fail("--layout takes keep or rewrite, not '" + args[i] + "'");
        } else if (arg == "--write-codepage") {
            const std::string& value = args[++i];
            if (value == "always")
                document.options().writeCodePage = WriteCodePage::Always;
            else if (value == "lexmora")
                document.options().writeCodePage = WriteCodePage::IfLexmoraCodes;
            else if (value == "never")
                document.options().writeCodePage = WriteCodePage::Never;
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
    if (!readTable("convert", files[0], {fromCodePage.value_or(0), littleEndian}, document, error))
        return fail(error);
    return writeTable("convert", document, files[1], *codePage, force);
}

} // namespace tabrix::cli
