// tabrix-cli find: where a text, written with a table's codes, stands in a data file.

#include "cli/commands.h"
#include "cli/table_source.h"
#include "use/encoded_search.h"
#include "use/mapped_file.h"
#include "use/table_codes.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

namespace tabrix::cli {

const CommandHelp findHelp{
    "find",
    "find [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] --table TABLE [--from N] [--to N]\n[--json] DATA TEXT",
    "Prints the offsets where TEXT, written with the table's codes (every code of a shared text), stands in DATA; "
    "exit 1 when it stands nowhere.",
};

int find(const Args& args)
{
    TableSource source;
    std::uint64_t from = 0;
    std::uint64_t to = UINT64_MAX;
    bool json = false;
    std::vector<std::string> operands;
    CommandLine line(findHelp);
    source.declare(line, "the table whose codes write TEXT (required)");
    const auto offset = [&](const char* name, std::string_view help, std::uint64_t& target) {
        line.option(name, "N", help, [name, &target](const std::string& value) { target = byteOffset(name, value); });
    };
    offset("--from", "search from byte N on (decimal, or hexadecimal after 0x)", from);
    offset("--to", "search the bytes before byte N", to);
    line.flag("--json", "print {\"hits\": [{\"offset\": N, \"bytes\": \"A3B0\"}, ...]}", json);
    line.operands(operands);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (operands.size() != 2)
        return line.failWithUsage("expected DATA and TEXT");
    if (to < from)
        return line.fail("--to lies before --from");

    std::string error;
    TableDocument document;
    if (!source.open(document, error))
        return line.fail(error);
    EncodedTextSearch search;
    if (!search.prepare(collectTableCodes(document.table()), fromUtf8(operands[1]), &error)) {
        std::cerr << "tabrix-cli find: " << error << '\n';
        return 3;
    }
    MappedFile data;
    if (!data.open(operands[0], &error))
        return line.fail(error);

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
