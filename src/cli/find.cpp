// tabrix-cli find: where a text, written with a table's codes, stands in a data file.

#include "cli/table_source.h"
#include "use/encoded_search.h"
#include "use/mapped_file.h"
#include "use/table_codes.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

namespace tabrix::cli {

namespace {

constexpr const char* kUsage =
    "usage: tabrix-cli find [--little-endian] [--from-codepage N] --table TABLE [--from N] [--to N] [--json]\n"
    "                       DATA TEXT\n";

int fail(const std::string& message)
{
    std::cerr << "tabrix-cli find: " << message << '\n';
    return 2;
}

constexpr OptionHelp kFindOptions[] = {
    {"--little-endian", "the table's codes are written with the varying byte first"},
    {"--from-codepage N", "read the table in code page N instead of detecting it"},
    {"--table TABLE", "the table whose codes write TEXT (required)"},
    {"--from N", "search from byte N on (decimal, or hexadecimal after 0x)"},
    {"--to N", "search the bytes before byte N"},
    {"--json", "print {\"hits\": [{\"offset\": N, \"bytes\": \"A3B0\"}, ...]}"},
};

} // namespace

const CommandHelp findHelp{
    "find [--little-endian] [--from-codepage N] --table TABLE [--from N] [--to N] [--json] DATA TEXT",
    "Prints the offsets where TEXT, written with the table's codes (every code of a shared text), stands in DATA; "
    "exit 1 when it stands nowhere.",
    kFindOptions,
};

int find(const Args& args)
{
    TableSource source;
    std::uint64_t from = 0;
    std::uint64_t to = UINT64_MAX;
    bool json = false;
    std::vector<std::string> operands;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (source.take(args, i, error)) {
            if (!error.empty())
                return fail(error + "\n" + kUsage);
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--from" || arg == "--to") {
            if (i + 1 >= args.size())
                return fail("missing value after " + arg + "\n" + kUsage);
            const std::optional<std::uint64_t> number = parseByteCount(args[++i]);
            if (!number)
                return fail(arg + " takes a byte offset, not '" + args[i] + "'");
            (arg == "--from" ? from : to) = *number;
        } else if (arg.starts_with("--")) {
            return fail("unknown option " + arg + "\n" + kUsage);
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.size() != 2)
        return fail(std::string("expected DATA and TEXT\n") + kUsage);
    if (to < from)
        return fail("--to lies before --from");

    TableDocument document;
    if (!source.open(document, error))
        return fail(error);
    EncodedTextSearch search;
    if (!search.prepare(collectTableCodes(document.table()), fromUtf8(operands[1]), &error)) {
        std::cerr << "tabrix-cli find: " << error << '\n';
        return 3;
    }
    MappedFile data;
    if (!data.open(operands[0], &error))
        return fail(error);

    std::vector<EncodedHit> hits;
    search.run(data.bytes(), from, to, [&](const EncodedHit& hit) {
        hits.push_back(hit);
        return true;
    });
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const EncodedHit& hit : hits) {
            nlohmann::ordered_json item;
            item["offset"] = hit.offset;
            item["bytes"] = toUtf8(codeHex(hit.bytes));
            list.push_back(std::move(item));
        }
        nlohmann::ordered_json root;
        root["hits"] = std::move(list);
        std::cout << root.dump(2) << '\n';
    } else {
        for (const EncodedHit& hit : hits) {
            char offset[32];
            std::snprintf(offset, sizeof offset, "0x%08llX", static_cast<unsigned long long>(hit.offset));
            std::cout << offset << "  " << toUtf8(codeHex(hit.bytes)) << '\n';
        }
    }
    return hits.empty() ? 1 : 0;
}

} // namespace tabrix::cli
