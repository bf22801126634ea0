// tabrix-cli check: what in a table would surprise its user, one finding a line.

#include "cli/commands.h"
#include "cli/table_source.h"
#include "use/table_check.h"
#include "use/table_file.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace tabrix::cli {

const CommandHelp checkHelp{
    "check",
    "check [--little-endian|--big-endian] [--from-codepage N] [--dialect NAME|auto] [--json] TABLE",
    "Lists what would surprise the table's user; exit status 1 when there is anything.",
};

int check(const Args& args)
{
    TableSource source;
    bool json = false;
    CommandLine line(checkHelp);
    source.declare(line);
    line.flag("--json", "print the findings as one JSON array", json);
    line.operand(source.table);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (source.table.empty())
        return line.failWithUsage("expected TABLE");

    std::string error;
    TableDocument document;
    TableFile file;
    if (!source.open(document, error, &file))
        return line.fail(error);
    const std::vector<Finding> findings = checkTable(document.table(), &file);

    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Finding& finding : findings) {
            nlohmann::ordered_json item;
            item["line"] = finding.line > 0 ? nlohmann::ordered_json(finding.line) : nlohmann::ordered_json();
            item["kind"] = findingKindName(finding.kind);
            item["code"] = toUtf8(finding.code);
            item["text"] = toUtf8(finding.text);
            item["message"] = toUtf8(finding.message);
            list.push_back(std::move(item));
        }
        std::cout << list.dump(2) << '\n';
    } else {
        for (const Finding& finding : findings) {
            std::cout << source.table << ':';
            if (finding.line > 0)
                std::cout << finding.line << ':';
            std::cout << ' ' << findingKindName(finding.kind) << ": " << toUtf8(finding.message) << '\n';
        }
    }
    return findings.empty() ? 0 : 1;
}

} // namespace tabrix::cli
