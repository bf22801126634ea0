// tabrix-cli check: what in a table would surprise its user, one finding a line.

#include "cli/table_source.h"
#include "use/table_check.h"
#include "use/table_file.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace tabrix::cli {

namespace {

constexpr const char* kUsage = "usage: tabrix-cli check [--little-endian] [--from-codepage N] [--json] TABLE\n";

int fail(const std::string& message)
{
    std::cerr << "tabrix-cli check: " << message << '\n';
    return 2;
}

} // namespace

namespace {
constexpr OptionHelp kCheckOptions[] = {
    {"--little-endian", "the table's codes are written with the varying byte first"},
    {"--from-codepage N", "read the table in code page N instead of detecting it"},
    {"--json", "print the findings as one JSON array"},
};
} // namespace

const CommandHelp checkHelp{
    "check [--little-endian] [--from-codepage N] [--json] TABLE",
    "Lists what would surprise the table's user; exit status 1 when there is anything.",
    kCheckOptions,
};

int check(const Args& args)
{
    TableSource source;
    bool json = false;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--table" && source.take(args, i, error)) {
            if (!error.empty())
                return fail(error + "\n" + kUsage);
        } else if (arg == "--json") {
            json = true;
        } else if (arg.starts_with("--") || !source.table.empty()) {
            return fail("unexpected argument '" + arg + "'\n" + kUsage);
        } else {
            source.table = arg;
        }
    }
    if (source.table.empty())
        return fail(std::string("expected TABLE\n") + kUsage);

    TableDocument document;
    TableFile file;
    if (!source.open(document, error, &file))
        return fail(error);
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
