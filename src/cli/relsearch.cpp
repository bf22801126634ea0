// tabrix-cli relsearch: relative search in a data file, and a table filled from one of its hits.

#include "cli/commands.h"
#include "cli/table_io.h"
#include "use/character_order.h"
#include "use/hit_fill.h"
#include "use/hit_letters.h"
#include "use/mapped_file.h"
#include "use/relative_search.h"
#include "use/table_codes.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

namespace tabrix::cli {

namespace {

std::filesystem::path programDir()
{
    std::error_code code;
    return std::filesystem::read_symlink("/proc/self/exe", code).parent_path();
}

// "latin", an order file, or the name of an order that comes with the program.
bool loadOrder(const std::string& name, CharacterOrder& order, std::string& error)
{
    if (name == "latin") {
        order = CharacterOrder::latin();
        return true;
    }
    std::error_code code;
    if (std::filesystem::exists(name, code))
        return readOrderFile(name, order, &error);
    const std::filesystem::path shipped = shippedOrdersFolder(programDir()) / (name + ".txt");
    if (name.find('/') == std::string::npos && std::filesystem::exists(shipped, code))
        return readOrderFile(shipped, order, &error);
    error = "no order '" + name + "': give latin, an order file, or one of";
    for (const std::string& known : shippedOrders(programDir()))
        error += " " + known;
    return false;
}

std::string encodingName(ValueEncoding encoding)
{
    if (encoding.width == 8)
        return "8-bit";
    return encoding.littleEndian ? "16-bit LE" : "16-bit BE";
}

// The bases the hit gives that are codes of its width, as the table would write them.
std::vector<std::pair<std::u16string, std::u16string>> baseCodes(const RelativeHit& hit, const CharacterOrder& order)
{
    std::vector<std::pair<std::u16string, std::u16string>> bases;
    const std::int64_t limit = std::int64_t{1} << hit.encoding.width;
    for (std::size_t a = 0; a < hit.bases.size(); ++a) {
        if (hit.bases[a] && *hit.bases[a] >= 0 && *hit.bases[a] < limit)
            bases.emplace_back(order.alphabets()[a].name,
                               codeHex(valueBytes(static_cast<std::uint32_t>(*hit.bases[a]), hit.encoding)));
    }
    return bases;
}

} // namespace

const CommandHelp relsearchHelp{
    "relsearch",
    "relsearch [--order latin|ORDER] [--width 8|16|both] [--little-endian|--big-endian] [--from N] [--to N] "
    "[--table TABLE] [--json] [--fill IN OUT --hit K [--codepage N] [--layout keep|rewrite] [--overwrite] "
    "[--force]] DATA WORD",
    "Finds WORD in DATA by the differences of its letters (? for any letter); exit 1 when there is no hit.",
    true,
    "usage: tabrix-cli relsearch [--order latin|ORDER] [--width 8|16|both] [--little-endian|--big-endian]\n"
    "                            [--from N] [--to N] [--table TABLE] [--json] DATA WORD\n"
    "       tabrix-cli relsearch ... --fill IN OUT --hit K [--codepage N] [--layout keep|rewrite]\n"
    "                            [--overwrite] [--force] DATA WORD\n",
};

int relsearch(const Args& args)
{
    std::string orderName = "latin";
    std::string width = "8";
    std::optional<bool> littleEndian;
    RelativeSearchOptions options;
    std::string table;
    std::uint16_t fromCodePage = 0;
    bool json = false;
    std::optional<std::pair<std::string, std::string>> fill;
    std::optional<std::uint64_t> hitNumber;
    std::optional<std::uint16_t> codePage;
    bool overwrite = false;
    bool force = false;
    TableDocument document;
    TableOptions tableOptions;
    std::vector<std::string> operands;

    CommandLine line(relsearchHelp);
    line.option("--order", "latin|ORDER",
                "latin (A-Z, a-z, 0-9 each at its own base; the default), an order file (its characters in order), "
                "or a shipped order: hiragana, katakana, hiragana-full, katakana-full",
                orderName);
    line.option("--width", "8|16|both", "the values' width (default 8); both: 8 and 16 bits",
                [&](const std::string& value) {
                    if (value != "8" && value != "16" && value != "both")
                        throw ArgumentError{"--width takes 8, 16 or both, not '" + value + "'"};
                    width = value;
                });
    const auto byteOrder = [&](bool little) {
        if (littleEndian && *littleEndian != little)
            throw ArgumentError{"give --little-endian or --big-endian, not both", true};
        littleEndian = little;
    };
    line.flag("--little-endian", "16-bit values with the low byte first (with neither, both orders)",
              [&] { byteOrder(true); });
    line.flag("--big-endian", "16-bit values with the high byte first", [&] { byteOrder(false); });
    line.option("--from", "N", "search from byte N on (decimal, or hexadecimal after 0x)",
                [&](const std::string& value) { options.from = byteOffset("--from", value); });
    line.option("--to", "N", "search the bytes before byte N",
                [&](const std::string& value) { options.to = byteOffset("--to", value); });
    line.option("--table", "TABLE", "read the preview with this table where the hit's letters do not reach", table);
    line.option("--from-codepage", "N", "read TABLE (or IN) in code page N instead of detecting it",
                [&](const std::string& value) { fromCodePage = convertibleCodePage(value); });
    line.flag("--json", "print {\"hits\": [...]}, hits in offset order", json);
    line.option(
        "--fill", "IN OUT", "write the letters of a hit into table IN and save OUT",
        [&](const std::string& in, const std::string& out) { fill = std::pair(in, out); },
        {"--fill takes IN and OUT", true});
    line.option("--hit", "K", "with --fill: the hit, counted from 1 as listed", [&](const std::string& value) {
        const std::optional<std::uint64_t> number = parseByteCount(value);
        if (!number || *number == 0)
            throw ArgumentError{"--hit takes a hit's number, from 1, not '" + value + "'"};
        hitNumber = *number;
    });
    line.option("--codepage", "N", "with --fill: write OUT in code page N (default: the one IN was read in)",
                [&](const std::string& value) { codePage = convertibleCodePage(value); });
    line.option("--layout", "keep|rewrite", "with --fill: keep IN's layout or write every line anew (default keep)",
                [&](const std::string& value) { setLayout(value, tableOptions); });
    line.flag("--overwrite", "with --fill: replace cells that hold other texts (otherwise they are listed, exit 4)",
              overwrite);
    line.flag("--force", "with --fill: write characters that code page N cannot hold as \"?\"", force);
    line.operands(operands);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (operands.size() != 2)
        return line.failWithUsage("expected DATA and WORD");
    if (options.to < options.from)
        return line.fail("--to lies before --from");
    if (fill.has_value() != hitNumber.has_value())
        return line.failWithUsage("--fill and --hit go together");
    if (!fill && (codePage || overwrite || force))
        return line.failWithUsage("--codepage, --overwrite and --force go with --fill");
    if (fill && !table.empty())
        return line.fail("with --fill, IN is the table; leave out --table");
    if (width == "8" && littleEndian)
        return line.fail("a byte order goes with --width 16 or both");
    options.encodings.clear();
    if (width != "16")
        options.encodings.push_back({8, false});
    if (width != "8") {
        if (!littleEndian || !*littleEndian)
            options.encodings.push_back({16, false});
        if (!littleEndian || *littleEndian)
            options.encodings.push_back({16, true});
    }

    std::string error;
    CharacterOrder order;
    if (!loadOrder(orderName, order, error))
        return line.fail(error);
    RelativeWord word;
    if (!parseRelativeWord(fromUtf8(operands[1]), order, word, &error))
        return line.fail(error);
    MappedFile data;
    if (!data.open(operands[0], &error))
        return line.fail(error);
    if (fill) {
        document.setOptions(tableOptions);
        if (!readTable("relsearch", fill->first, {fromCodePage, false, std::nullopt}, document, error))
            return line.fail(error);
    } else if (!table.empty()) {
        if (!document.open(table, {fromCodePage, false, std::nullopt}, &error))
            return line.fail(error);
    }

    std::vector<RelativeHit> hits;
    relativeSearch(data.bytes(), order, word, options, [&](const RelativeHit& hit) {
        hits.push_back(hit);
        return true;
    });
    sortHits(hits);

    if (fill) {
        if (*hitNumber > hits.size()) {
            std::cerr << "tabrix-cli relsearch: there " << (hits.size() == 1 ? "is 1 hit" : "are " + std::to_string(hits.size()) + " hits")
                      << ", no hit " << *hitNumber << '\n';
            return hits.empty() ? 1 : 2;
        }
        const RelativeHit& hit = hits[*hitNumber - 1];
        const HitFillOutcome outcome = FillTableFromHit(document, impliedLetters(hit, order),
                                                         overwrite ? OtherTexts::Replace : OtherTexts::Stop);
        if (outcome.refusal)
            return line.fail(toUtf8(outcome.refusal->text()));
        if (!outcome.conflicts.empty() && !overwrite) {
            for (const FillConflict& conflict : outcome.conflicts)
                std::cerr << toUtf8(conflict.code) << ": holds \"" << toUtf8(conflict.has) << "\", the hit gives \""
                          << toUtf8(conflict.wants) << "\"\n";
            std::cerr << "tabrix-cli relsearch: " << outcome.conflicts.size()
                      << (outcome.conflicts.size() == 1 ? " cell holds" : " cells hold")
                      << " another text; nothing written (--overwrite replaces them)\n";
            return 4;
        }
        return writeTable("relsearch", document, fill->second, codePage.value_or(document.readCodePage()), force);
    }

    const HitPreview preview(collectTableCodes(document.table()));
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const RelativeHit& hit : hits) {
            nlohmann::ordered_json item;
            item["offset"] = hit.offset;
            item["width"] = hit.encoding.width;
            item["littleEndian"] = hit.encoding.littleEndian;
            nlohmann::ordered_json codes = nlohmann::ordered_json::object();
            for (const WordCode& code : wordCodes(hit, word))
                codes[toUtf8(code.letter)] = toUtf8(code.code);
            item["codes"] = std::move(codes);
            nlohmann::ordered_json bases = nlohmann::ordered_json::object();
            for (const auto& [name, code] : baseCodes(hit, order))
                bases[toUtf8(name)] = toUtf8(code);
            item["bases"] = std::move(bases);
            item["preview"] = toUtf8(preview.preview(data.bytes(), hit, impliedLetters(hit, order)));
            list.push_back(std::move(item));
        }
        nlohmann::ordered_json root;
        root["hits"] = std::move(list);
        std::cout << root.dump(2) << '\n';
    } else {
        for (std::size_t k = 0; k < hits.size(); ++k) {
            const RelativeHit& hit = hits[k];
            char offset[32];
            std::snprintf(offset, sizeof offset, "0x%08llX", static_cast<unsigned long long>(hit.offset));
            std::cout << k + 1 << "  " << offset << "  " << encodingName(hit.encoding) << " ";
            for (const WordCode& code : wordCodes(hit, word))
                std::cout << ' ' << toUtf8(code.letter) << '=' << toUtf8(code.code);
            std::cout << "  bases";
            for (const auto& [name, code] : baseCodes(hit, order))
                std::cout << ' ' << toUtf8(name) << '=' << toUtf8(code);
            std::cout << "  " << toUtf8(preview.preview(data.bytes(), hit, impliedLetters(hit, order))) << '\n';
        }
    }
    return hits.empty() ? 1 : 0;
}

} // namespace tabrix::cli
