// tabrix-cli fill: the editor's fills from the command line. The table is read as the editor
// opens it, the cells are filled by the same functions as "Fill Cells" and "Code Page Fill...",
// and the table is written as the editor saves it.

#include "cli/commands.h"
#include "cli/table_source.h"
#include "cli/table_io.h"
#include "commands/cell_fill.h"
#include "commands/code_page_fill.h"
#include "document/tab_commands.h"
#include "document/hex.h"
#include "document/table_model.h"
#include "grid/grid_selection.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <iostream>
#include <optional>

namespace tabrix::cli {

namespace {

// "40" or "40-4F" pieces separated by commas; one or two hexadecimal digits a cell.
std::optional<int> parseCell(std::u16string_view text)
{
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    const HexValue value = ParseHex(text);
    if (value.error)
        return std::nullopt;
    return static_cast<int>(value.value);
}

bool parseCells(const std::string& text, CellSet& cells, bool& list)
{
    const std::u16string all = fromUtf8(text);
    list = all.find_first_of(u",-") != std::u16string::npos;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(u',', start);
        if (end == std::u16string::npos)
            end = all.size();
        const std::u16string_view piece = std::u16string_view(all).substr(start, end - start);
        const std::size_t dash = piece.find(u'-');
        const auto first = parseCell(piece.substr(0, dash));
        const auto last = dash == std::u16string_view::npos ? first : parseCell(piece.substr(dash + 1));
        if (!first || !last)
            return false;
        for (int c = std::min(*first, *last); c <= std::max(*first, *last); ++c)
            cells[c] = true;
        start = end + 1;
    }
    return true;
}

// A caption as the "Tabs" group takes it: "**", the leading bytes then "**", or "**" then them.
std::optional<TabInput> tabInput(std::u16string_view caption)
{
    if (caption == u"**")
        return TabInput{};
    if (caption.size() > 2 && caption.ends_with(u"**") && caption.find(u'*') == caption.size() - 2)
        return TabInput{caption.substr(0, caption.size() - 2), {}, false};
    if (caption.size() > 2 && caption.starts_with(u"**") && caption.find(u'*', 2) == std::u16string_view::npos)
        return TabInput{caption.substr(2), {}, true};
    return std::nullopt;
}

} // namespace

const CommandHelp fillHelp{
    "fill",
    "fill [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] --tab CAPTION --cells CELLS\n(--text TEXT | --text-file FILE | "
    "--codepage-chars CP [--start START])\n[--per-cell COUNT] [--empty CHAR] [--codepage N] [--layout keep|rewrite]\n"
    "[--force] IN OUT",
    "Fills cells of a block of IN as \"Fill Cells\" and \"Code Page Fill...\" do and writes OUT.",
};

int fill(const Args& args)
{
    TableDocument document;
    TableOptions options;
    ByteOrderChoice byteOrder;
    std::optional<std::uint16_t> fromCodePage;
    std::optional<std::uint16_t> codePage;
    std::optional<std::uint16_t> charsCodePage;
    std::optional<std::string> caption;
    std::optional<std::string> cellsText;
    std::optional<std::string> text;
    std::optional<std::string> textFile;
    std::optional<std::string> start;
    std::string perCell = "1";
    std::string empty;
    bool force = false;
    std::vector<std::string> files;

    CommandLine line(fillHelp);
    byteOrder.declare(line);
    line.option("--from-codepage", "N", "read IN (and FILE) in code page N instead of detecting it",
                [&](const std::string& value) { fromCodePage = convertibleCodePage(value); });
    line.option("--tab", "CAPTION", "the block to fill (81**, **, **81); added at the end when IN lacks it", caption);
    line.option("--cells", "CELLS",
                "one cell (40: filled from there on) or cells and ranges (05,10,40-4F: exactly those)", cellsText);
    line.option("--text", "TEXT", "the characters to fill the cells with", text);
    line.option("--text-file", "FILE", "the characters of a text file, its lines joined without line breaks", textFile);
    line.option("--codepage-chars", "CP", "the characters of code page CP, from START on",
                [&](const std::string& value) {
                    std::uint16_t number = 0;
                    if (!parseCodePageArgument(value, number) || !(IsUnicodeCodePage(number) || IsValidCodePage(number)))
                        throw ArgumentError{"unknown code page '" + value + "'"};
                    charsCodePage = number;
                });
    line.option("--start", "START", "with --codepage-chars: #d, #$h or one character (default #$20)", start);
    line.option("--per-cell", "COUNT", "characters in a cell, read as the editor's field reads it (default 1)", perCell);
    line.option("--empty", "CHAR", "a character removed from every cell's text", empty);
    line.option("--codepage", "N", "write OUT in code page N (default: the code page IN was read in)",
                [&](const std::string& value) { codePage = convertibleCodePage(value); });
    std::optional<TableDialect> dialect;
    declareDialect(line, dialect);
    declareLayoutAndForce(line, options, force);
    line.operands(files);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (!caption || !cellsText)
        return line.failWithUsage("--tab and --cells are required");
    if (int(text.has_value()) + int(textFile.has_value()) + int(charsCodePage.has_value()) != 1)
        return line.failWithUsage("give one of --text, --text-file and --codepage-chars");
    if (start && !charsCodePage)
        return line.failWithUsage("--start goes with --codepage-chars");
    if (files.size() != 2)
        return line.failWithUsage("expected IN and OUT");

    const std::u16string emptyChar = fromUtf8(empty);
    const bool oneCharacter = !emptyChar.empty() && characterLength(emptyChar, 0) == emptyChar.size();
    if (!emptyChar.empty() && !oneCharacter)
        return line.fail("--empty takes one character, not '" + empty + "'");
    CellSet cells{};
    bool list = false;
    if (!parseCells(*cellsText, cells, list))
        return line.fail("--cells takes cells 00 to FF, such as 40 or 05,10,40-4F, not '" + *cellsText + "'");
    // The input holds views into the caption, which must outlive it.
    const std::u16string captionText = fromUtf8(*caption);
    const std::optional<TabInput> input = tabInput(captionText);
    if (!input)
        return line.fail("--tab takes a block tab's caption (81**, **, **81), not '" + *caption + "'");

    std::string error;
    document.setOptions(options);
    if (!readTable("fill", files[0], byteOrder.openOptions(fromCodePage.value_or(0), dialect), document, error))
        return line.fail(error);

    std::u16string source;
    if (text) {
        source = fromUtf8(*text);
    } else if (textFile) {
        if (!LoadFillString(*textFile, fromCodePage.value_or(0), source, &error))
            return line.fail(error);
    } else {
        const bool byteCodePage = !IsUnicodeCodePage(*charsCodePage);
        const StartCode code = StartCodeFromText(fromUtf8(start.value_or("#$20")), byteCodePage, *charsCodePage);
        if (code.code < 0)
            return line.fail(toUtf8(code.warning));
        source = CodePageFillText(*charsCodePage, code.code);
    }

    int tab = findCaption(document.table(), captionText);
    if (tab < 0) {
        const TabCommandResult added = document.addTableBlocks(*input);
        if (added.message)
            return line.fail(toUtf8(added.message->text()));
        tab = document.table().tabCount() - 1;
    }
    int first = 0;
    while (!cells[static_cast<std::size_t>(first)])
        ++first;
    int anchor = first;
    document.changeCells(u"Fill Cells", document.table().GridOfTab(tab), [&](TGrid& block) {
        const TGrid before = block;
        FillFromText({cells, anchor, first}, block, emptyChar, fromUtf8(perCell), source);
        // A list that names one cell still means exactly that cell, not a run from it.
        if (list) {
            for (int c = 0; c < kGridCells; ++c) {
                if (!cells[static_cast<std::size_t>(c)])
                    block.copyCell(c, before, c);
            }
        }
    });
    return writeTable("fill", document, files[1], codePage.value_or(document.readCodePage()), force);
}

} // namespace tabrix::cli
