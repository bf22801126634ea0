// tabrix-cli convert: reads a table as the editor opens it and writes it as the editor saves it.

#include "cli/commands.h"
#include "cli/table_source.h"
#include "text/utf.h"
#include "cli/table_io.h"
#include "document/table_model.h"
#include "document/table_writer.h"
#include "text/codepage.h"

#include <iostream>
#include <optional>
#include <vector>

namespace tabrix::cli {

const CommandHelp convertHelp{
    "convert",
    "convert [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] --codepage N\n[--to-dialect NAME] "
    "[--write-codepage always|lexmora|never] [--layout keep|rewrite] [--force] IN OUT",
    "Reads IN as the editor opens a table and writes OUT as the editor saves it.",
};

int convert(const Args& args)
{
    TableDocument document;
    TableOptions options;
    ByteOrderChoice byteOrder;
    std::optional<std::uint16_t> fromCodePage;
    std::optional<std::uint16_t> codePage;
    bool force = false;
    std::vector<std::string> files;

    CommandLine line(convertHelp);
    byteOrder.declare(line);
    line.option("--from-codepage", "N", "read IN in code page N instead of detecting it",
                [&](const std::string& value) { fromCodePage = convertibleCodePage(value); });
    line.option("--codepage", "N", "write OUT in code page N (required)",
                [&](const std::string& value) { codePage = convertibleCodePage(value); });
    line.option("--write-codepage", "always|lexmora|never", "when to write the code page line (default lexmora)",
                [&](const std::string& value) {
                    if (value == "always")
                        options.writeCodePage = WriteCodePage::Always;
                    else if (value == "lexmora")
                        options.writeCodePage = WriteCodePage::IfLexmoraCodes;
                    else if (value == "never")
                        options.writeCodePage = WriteCodePage::Never;
                    else
                        throw ArgumentError{"--write-codepage takes always, lexmora or never, not '" + value + "'"};
                });
    std::optional<TableDialect> dialect;
    std::optional<TableDialect> toDialect;
    declareDialect(line, dialect);
    line.option("--to-dialect", "NAME", "write OUT in dialect NAME (lexmora, tablelib, abcde, hexeditor, armips)",
                [&](const std::string& value) {
                    toDialect = dialectNamed(value);
                    if (!toDialect)
                        throw ArgumentError{"unknown dialect '" + value
                                            + "': lexmora, tablelib, abcde, hexeditor or armips", true};
                });
    declareLayoutAndForce(line, options, force);
    line.operands(files);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (!codePage)
        return line.failWithUsage("--codepage is required");
    if (files.size() != 2)
        return line.failWithUsage("expected IN and OUT");

    document.setOptions(options);
    std::string error;
    if (!readTable("convert", files[0], byteOrder.openOptions(fromCodePage.value_or(0), dialect), document, error))
        return line.fail(error);
    if (toDialect) {
        // What the other dialect cannot say is listed, and nothing is written unless forced.
        const std::vector<DialectLoss> losses = document.dialectLosses(*toDialect);
        for (const DialectLoss& loss : losses) {
            std::cerr << "tabrix-cli convert: ";
            if (loss.line > 0)
                std::cerr << "line " << loss.line << ": ";
            std::cerr << toUtf8(loss.what) << '\n';
        }
        if (!losses.empty() && !force) {
            std::cerr << "tabrix-cli convert: " << dialectName(*toDialect) << " cannot express " << losses.size()
                      << (losses.size() == 1 ? " code" : " codes") << "; nothing written (--force leaves them out)\n";
            return 3;
        }
        document.setDialect(*toDialect);
    }
    return writeTable("convert", document, files[1], *codePage, force);
}

} // namespace tabrix::cli
