// tabrix-cli compress: new multi-character entries that make a script fit in fewer bytes, and the
// table filled with them.

#include "cli/commands.h"
#include "cli/script_text.h"
#include "cli/table_io.h"
#include "cli/table_source.h"
#include "use/script_compressor.h"
#include "use/table_codes.h"
#include "use/table_file.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>

namespace tabrix::cli {

namespace {

std::size_t positiveNumber(std::string_view option, const std::string& value, std::size_t least)
{
    std::size_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || number < least)
        throw ArgumentError{std::string(option) + " takes a number of at least " + std::to_string(least) + ", not '"
                            + value + "'"};
    return number;
}

} // namespace

const CommandHelp compressHelp{
    "compress",
    "compress [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] --table TABLE\n--codes RANGES "
    "[--max-length N] [--pairs-only] [--count K] [--optimal] [--data FILE] [--json]\n[--fill OUT [--codepage N] "
    "[--layout keep|rewrite] [--force]] SCRIPT...",
    "Chooses multi-character entries at free codes that make the scripts take the fewest bytes.",
};

int compress(const Args& args)
{
    TableSource source;
    std::optional<std::string> ranges;
    std::size_t maxLength = 8;
    bool pairsOnly = false;
    std::size_t count = 0;
    bool optimal = false;
    std::optional<std::string> dataFile;
    bool json = false;
    std::optional<std::string> fillFile;
    std::optional<std::uint16_t> codePage;
    TableOptions tableOptions;
    bool force = false;
    std::vector<std::string> scripts;

    CommandLine line(compressHelp);
    source.declare(line, "the table the scripts are encoded with (required)");
    line.option("--codes", "RANGES", "the codes new entries may take (80-FF, E000-E0FF, several joined by commas)",
                ranges);
    line.option("--max-length", "N", "the longest text of an entry, in characters (default 8)",
                [&](const std::string& value) { maxLength = positiveNumber("--max-length", value, 2); });
    line.flag("--pairs-only", "entries of two characters only", pairsOnly);
    line.option("--count", "K", "choose at most K entries (default: as many as there are free codes)",
                [&](const std::string& value) { count = positiveNumber("--count", value, 1); });
    line.flag("--optimal", "the game's inserter writes the fewest bytes (default: the longest text first)", optimal);
    line.option("--data", "FILE", "leave out the codes that occur in the game data FILE", dataFile);
    line.flag("--json", "print {\"entries\": [{\"code\", \"text\", \"saved\"}], \"before\", \"after\"}", json);
    line.option("--fill", "OUT", "write the entries into the table and save it as OUT", fillFile);
    line.option("--codepage", "N", "with --fill: write OUT in code page N (default: the one the table was read in)",
                [&](const std::string& value) { codePage = convertibleCodePage(value); });
    line.option("--layout", "keep|rewrite", "with --fill: keep the table's layout or write every line anew (default keep)",
                [&](const std::string& value) { setLayout(value, tableOptions); });
    line.flag("--force", "with --fill: write characters that code page N cannot hold as \"?\"", force);
    line.operands(scripts);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (!ranges)
        return line.failWithUsage("--codes is required");
    if (scripts.empty())
        return line.failWithUsage("expected a SCRIPT");
    if (!fillFile && codePage)
        return line.failWithUsage("--codepage goes with --fill");
    std::vector<CodeRange> codeRanges;
    std::string error;
    if (!parseCodeRanges(*ranges, codeRanges, error))
        return line.fail("--codes: " + error);

    TableDocument document;
    document.setOptions(tableOptions);
    if (source.table.empty())
        return line.fail("--table is required");
    if (!readTable("compress", source.table, source.byteOrder.openOptions(source.fromCodePage, source.dialect),
                   document, error))
        return line.fail(error);

    std::vector<std::u16string> texts;
    std::size_t characters = 0;
    for (const std::string& script : scripts) {
        std::string bytes;
        if (!readFileBytes(script, bytes, &error))
            return line.fail(error);
        texts.push_back(textOfFile(bytes));
        characters += texts.back().size();
    }
    if (characters == 0)
        return line.fail(scripts.size() == 1 ? "the script is empty" : "the scripts are empty");
    std::string data;
    if (dataFile && !readFileBytes(*dataFile, data, &error))
        return line.fail(error);

    const TableSet tables = collectTableSet(document.table());
    const FreeCodes free = findFreeCodes(tables.tables.front(), codeRanges, data, dataFile.has_value());
    if (free.taken > 0)
        std::cerr << "tabrix-cli compress: " << free.taken << (free.taken == 1 ? " code" : " codes")
                  << " of the ranges skipped: the table uses " << (free.taken == 1 ? "it" : "them")
                  << " or a code beginning or begun by " << (free.taken == 1 ? "it" : "them") << '\n';
    if (free.inData > 0)
        std::cerr << "tabrix-cli compress: " << free.inData << (free.inData == 1 ? " code" : " codes")
                  << " of the ranges skipped: " << (free.inData == 1 ? "it occurs" : "they occur") << " in the data\n";
    if (free.shadowed > 0)
        std::cerr << "tabrix-cli compress: " << free.shadowed << (free.shadowed == 1 ? " code" : " codes")
                  << " of the ranges skipped: a shorter free code begins " << (free.shadowed == 1 ? "it" : "them")
                  << '\n';
    if (free.codes.empty())
        return line.fail("no free code in " + *ranges + "; nothing written");

    CompressOptions options;
    options.maxLength = pairsOnly ? 2 : maxLength;
    options.count = count;
    options.mode = optimal ? EncodeMode::FewestBytes : EncodeMode::LongestPrefix;
    std::vector<std::u16string_view> views(texts.begin(), texts.end());
    const CompressResult result = compressScripts(tables, views, free.codes, options);
    if (!result.uncovered.empty()) {
        for (std::size_t i = 0; i < result.uncovered.size(); ++i) {
            const UncoveredCharacter& c = result.uncovered[i];
            if (scripts.size() > 1)
                std::cerr << scripts[result.uncoveredScript[i]] << ": ";
            std::cerr << "line " << c.line << ", column " << c.column << ": " << describeCharacter(c.character)
                      << " has no code in the table\n";
        }
        std::cerr << "tabrix-cli compress: " << result.uncovered.size()
                  << (result.uncovered.size() == 1 ? " character has" : " characters have")
                  << " no code; nothing written\n";
        return 3;
    }

    if (json) {
        nlohmann::ordered_json out;
        out["entries"] = nlohmann::ordered_json::array();
        for (const CompressEntry& entry : result.entries) {
            nlohmann::ordered_json item;
            item["code"] = toUtf8(codeHex(entry.code));
            item["text"] = toUtf8(entry.text);
            item["saved"] = entry.saved;
            out["entries"].push_back(std::move(item));
        }
        out["before"] = result.before;
        out["after"] = result.after;
        std::cout << out.dump() << '\n';
    } else {
        for (const CompressEntry& entry : result.entries)
            std::cout << toUtf8(codeHex(entry.code)) << '=' << toUtf8(entry.text) << '\t' << entry.saved << '\n';
        char percent[32] = "";
        if (result.before > 0)
            std::snprintf(percent, sizeof percent, " (%.1f %% saved)",
                          100.0 * (static_cast<double>(result.before) - static_cast<double>(result.after)) / static_cast<double>(result.before));
        std::cout << "before: " << result.before << " bytes\nafter: " << result.after << " bytes" << percent << '\n';
    }
    if (!fillFile)
        return 0;
    const HitFillOutcome outcome = AddEntriesToTable(document, result.entries);
    if (outcome.refusal)
        return line.fail(toUtf8(outcome.refusal->text()));
    return writeTable("compress", document, *fillFile, codePage.value_or(document.readCodePage()), force);
}

} // namespace tabrix::cli
