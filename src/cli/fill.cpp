// tabrix-cli fill: the editor's fills from the command line. The table is read as the editor
// opens it, the cells are filled by the same functions as "Fill Cells" and "Code Page Fill...",
// and the table is written as the editor saves it.

#include "cli/commands.h"
#include "cli/table_io.h"
#include "commands/cell_fill.h"
#include "commands/code_page_fill.h"
#include "commands/tab_commands.h"
#include "document/hex.h"
#include "document/table_model.h"
#include "grid/grid_selection.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <iostream>
#include <optional>

namespace tabrix::cli {

namespace {

constexpr const char* kUsage =
    "usage: tabrix-cli fill [--little-endian] [--from-codepage N] --tab CAPTION --cells CELLS\n"
    "                       (--text TEXT | --text-file FILE | --codepage-chars CP [--start START])\n"
    "                       [--per-cell COUNT] [--empty CHAR] [--codepage N] [--layout keep|rewrite]\n"
    "                       [--force] IN OUT\n";

int fail(const std::string& message)
{
    std::cerr << "tabrix-cli fill: " << message << '\n';
    return 2;
}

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

constexpr OptionHelp kFillOptions[] = {
    {"--little-endian", "codes are written with the varying byte first"},
    {"--from-codepage N", "read IN (and FILE) in code page N instead of detecting it"},
    {"--tab CAPTION", "the block to fill (81**, **, **81); added at the end when IN lacks it"},
    {"--cells CELLS", "one cell (40: filled from there on) or cells and ranges (05,10,40-4F: exactly those)"},
    {"--text TEXT", "the characters to fill the cells with"},
    {"--text-file FILE", "the characters of a text file, its lines joined without line breaks"},
    {"--codepage-chars CP", "the characters of code page CP, from START on"},
    {"--start START", "with --codepage-chars: #d, #$h or one character (default #$20)"},
    {"--per-cell COUNT", "characters in a cell, read as the editor's field reads it (default 1)"},
    {"--empty CHAR", "a character removed from every cell's text"},
    {"--codepage N", "write OUT in code page N (default: the code page IN was read in)"},
    {"--layout keep|rewrite", "keep IN's lines, order and line breaks, or write every line anew (default keep)"},
    {"--force", "write characters that code page N cannot hold as \"?\" instead of stopping"},
};

} // namespace

const CommandHelp fillHelp{
    "fill [--little-endian] [--from-codepage N] --tab CAPTION --cells CELLS (--text TEXT | --text-file FILE | "
    "--codepage-chars CP [--start START]) [--per-cell COUNT] [--empty CHAR] [--codepage N] [--layout keep|rewrite] "
    "[--force] IN OUT",
    "Fills cells of a block of IN as \"Fill Cells\" and \"Code Page Fill...\" do and writes OUT.",
    kFillOptions,
};

int fill(const Args& args)
{
    TableDocument document;
    bool littleEndian = false;
    std::optional<std::uint16_t> fromCodePage;
    std::optional<std::uint16_t> codePage;
    std::optional<std::uint16_t> charsCodePage;
    std::optional<std::string> caption;
    std::optional<std::string> cellsText;
    std::optional<std::string> text;
    std::optional<std::string> textFile;
    std::string start = "#$20";
    bool startGiven = false;
    std::string perCell = "1";
    std::string empty;
    bool force = false;
    std::vector<std::string> files;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--little-endian") {
            littleEndian = true;
            continue;
        }
        if (arg == "--force") {
            force = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            files.push_back(arg);
            continue;
        }
        const bool takesValue = arg == "--from-codepage" || arg == "--codepage" || arg == "--codepage-chars"
                             || arg == "--tab" || arg == "--cells" || arg == "--text" || arg == "--text-file"
                             || arg == "--start" || arg == "--per-cell" || arg == "--empty" || arg == "--layout";
        if (!takesValue)
            return fail("unknown option " + arg + "\n" + kUsage);
        if (i + 1 >= args.size())
            return fail("missing value after " + arg + "\n" + kUsage);
        const std::string& value = args[++i];
        if (arg == "--from-codepage" || arg == "--codepage" || arg == "--codepage-chars") {
            std::uint16_t number = 0;
            const bool known = parseCodePageArgument(value, number)
                            && (arg == "--codepage-chars" ? IsUnicodeCodePage(number) || IsValidCodePage(number)
                                                          : canConvert(number));
            if (!known)
                return fail("unknown code page '" + value + "'");
            (arg == "--from-codepage" ? fromCodePage : arg == "--codepage" ? codePage : charsCodePage) = number;
        } else if (arg == "--tab") {
            caption = value;
        } else if (arg == "--cells") {
            cellsText = value;
        } else if (arg == "--text") {
            text = value;
        } else if (arg == "--text-file") {
            textFile = value;
        } else if (arg == "--start") {
            start = value;
            startGiven = true;
        } else if (arg == "--layout") {
            if (!parseLayout(value, document.options()))
                return fail("--layout takes keep or rewrite, not '" + value + "'");
        } else if (arg == "--per-cell") {
            perCell = value;
        } else {
            empty = value;
        }
    }
    if (!caption || !cellsText)
        return fail(std::string("--tab and --cells are required\n") + kUsage);
    if (int(text.has_value()) + int(textFile.has_value()) + int(charsCodePage.has_value()) != 1)
        return fail(std::string("give one of --text, --text-file and --codepage-chars\n") + kUsage);
    if (startGiven && !charsCodePage)
        return fail(std::string("--start goes with --codepage-chars\n") + kUsage);
    if (files.size() != 2)
        return fail(std::string("expected IN and OUT\n") + kUsage);

    const std::u16string emptyChar = fromUtf8(empty);
    const bool oneCharacter = !emptyChar.empty() && characterLength(emptyChar, 0) == emptyChar.size();
    if (!emptyChar.empty() && !oneCharacter)
        return fail("--empty takes one character, not '" + empty + "'");
    CellSet cells{};
    bool list = false;
    if (!parseCells(*cellsText, cells, list))
        return fail("--cells takes cells 00 to FF, such as 40 or 05,10,40-4F, not '" + *cellsText + "'");
    // The input holds views into the caption, which must outlive it.
    const std::u16string captionText = fromUtf8(*caption);
    const std::optional<TabInput> input = tabInput(captionText);
    if (!input)
        return fail("--tab takes a block tab's caption (81**, **, **81), not '" + *caption + "'");

    std::string error;
    if (!readTable("fill", files[0], {fromCodePage.value_or(0), littleEndian}, document, error))
        return fail(error);

    std::u16string source;
    if (text) {
        source = fromUtf8(*text);
    } else if (textFile) {
        if (!LoadFillString(*textFile, fromCodePage.value_or(0), source, &error))
            return fail(error);
    } else {
        const bool byteCodePage = !IsUnicodeCodePage(*charsCodePage);
        const StartCode code = StartCodeFromText(fromUtf8(start), byteCodePage, *charsCodePage);
        if (code.code < 0)
            return fail(toUtf8(code.warning));
        source = CodePageFillText(*charsCodePage, code.code);
    }

    int tab = findCaption(document.table(), captionText);
    if (tab < 0) {
        const TabCommandResult added = document.addTableBlocks(*input);
        if (added.message)
            return fail(toUtf8(added.message->text()));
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
                    block.setCell(c, before.cell(c));
            }
        }
    });
    return writeTable("fill", document, files[1], codePage.value_or(document.readCodePage()), force);
}

} // namespace tabrix::cli
