// tabrix-cli dump: prints a table as one JSON document.

#include "cli/commands.h"
#include "cli/table_source.h"
#include "document/hex.h"
#include "document/table_model.h"
#include "document/table_document.h"
#include "text/codepage.h"
#include "text/line_list.h"
#include "text/utf.h"
#include "use/byte_order.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::cli {

namespace {

// The lines of a special tab's text; the empty line after the final CR LF is not a line.
nlohmann::ordered_json textLines(const std::u16string& text)
{
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (std::u16string_view line : LineList::fromText(text))
        lines.push_back(toUtf8(line));
    return lines;
}

const char* kindName(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::End: return "end";
    case SpecialKind::LineBreak: return "break";
    case SpecialKind::Control: return "control";
    case SpecialKind::Switch: return "switch";
    }
    return "end";
}

// {"code": "00", "kind": "end", "text": "[END]", "line": 3}, with the fields that apply.
nlohmann::ordered_json specialCodesJson(const TableModel& table, const std::vector<std::pair<std::uint32_t, int>>& lines)
{
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    for (const SpecialCode& code : table.specialCodes()) {
        nlohmann::ordered_json item;
        item["code"] = toUtf8(code.code);
        item["kind"] = kindName(code.kind);
        if (code.kind != SpecialKind::Switch)
            item["text"] = toUtf8(code.text);
        if (code.kind == SpecialKind::Control || code.kind == SpecialKind::Switch)
            item["parameters"] = code.parameters;
        if (code.kind == SpecialKind::Switch)
            item["table"] = toUtf8(code.target);
        for (const auto& [id, line] : lines) {
            if (id == code.id)
                item["line"] = line;
        }
        codes.push_back(std::move(item));
    }
    return codes;
}

// A JSON string as the JSON library writes one: quotes, backslashes and control characters
// escaped, everything else (UTF-8 included) as it stands.
void appendQuoted(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out.push_back(kHex[byte >> 4]);
                out.push_back(kHex[byte & 0xF]);
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

// One tab as an element of the document's "tabs", four spaces in, as the JSON library indents it.
// A block's cells, millions in a large table, are written straight out; the special tabs' few
// lines go through the library.
void appendTab(std::string& out, const TableModel& table, int t)
{
    if (table.isBlockTab(t)) {
        out += "    {\n      \"caption\": ";
        appendQuoted(out, toUtf8(table.tabCaption(t)));
        out += ",\n      \"kind\": \"block\",\n      \"cells\": ";
        const TGrid& grid = table.grid(table.GridOfTab(t));
        std::array<std::uint8_t, TGrid::kCells> cells;
        std::array<std::u16string_view, TGrid::kCells> texts;
        const int count = grid.presentCells(cells, texts);   // an entry with an empty text is "" here
        if (count == 0) {
            out += "{}";
        } else {
            out += "{\n";
            for (int k = 0; k < count; ++k) {
                out += k == 0 ? "        " : ",\n        ";
                appendQuoted(out, toUtf8(hexByte(cells[static_cast<std::size_t>(k)])));
                out += ": ";
                appendQuoted(out, toUtf8(texts[static_cast<std::size_t>(k)]));
            }
            out += "\n      }";
        }
        out += "\n    }";
        return;
    }
    nlohmann::ordered_json tab;
    tab["caption"] = toUtf8(table.tabCaption(t));
    if (t == table.LexmoraTabIndex()) {
        tab["kind"] = "lexmora";
        tab["lineBreaks"] = textLines(table.Memorazr());
        tab["terminators"] = textLines(table.Memookon());
    } else {
        tab["kind"] = "extra";
        tab["lines"] = textLines(table.OtherMemo());
    }
    const std::string text = tab.dump(2);
    out += "    ";
    for (const char ch : text) {
        out.push_back(ch);
        if (ch == '\n')
            out += "    ";
    }
}

// Everything but the tabs, which stream: "tabs" holds null in their place.
nlohmann::ordered_json tableJson(const TableDocument& document)
{
    const TableModel& table = document.table();
    nlohmann::ordered_json doc;
    doc["codePage"] = document.readCodePage();
    if (const auto foundBy = document.readCodePageFoundBy())
        doc["codePageFoundBy"] = codePageFoundByName(*foundBy);
    doc["byteOrder"] = document.readLittleEndian() ? "little" : "big";
    if (const auto foundBy = document.readByteOrderFoundBy())
        doc["byteOrderFoundBy"] = byteOrderFoundByName(*foundBy);
    if (const auto blocks = byteOrderBlocks(table))
        doc["otherByteOrderBlocks"] = blocks->otherOrder;
    doc["dialect"] = std::string(dialectName(table.Dialect));
    doc["tabs"] = nullptr;
    if (!table.specialCodes().empty())
        doc["specialCodes"] = specialCodesJson(table, document.specialLines());
    if (!table.furtherTables().empty() || !table.firstTableId().empty()) {
        nlohmann::ordered_json tables = nlohmann::ordered_json::array();
        tables.push_back({{"id", toUtf8(table.firstTableId())}});
        for (const TableModel::FurtherTable& further : table.furtherTables()) {
            nlohmann::ordered_json entries = nlohmann::ordered_json::object();
            for (const TableModel::TableEntry& entry : further.entries)
                entries[toUtf8(entry.code)] = toUtf8(entry.text);
            tables.push_back({{"id", toUtf8(further.id)}, {"entries", std::move(entries)}});
        }
        doc["tables"] = std::move(tables);
    }
    return doc;
}

} // namespace

const CommandHelp dumpHelp{
    "dump",
    "dump [--little-endian|--big-endian] [--codepage N] [--dialect NAME|auto] FILE",
    "Prints a table as JSON: its code page and how it was found, and every tab with its cells or lines.",
    false,
};

int dump(const Args& args)
{
    ByteOrderChoice byteOrder;
    std::string fileName;
    std::uint16_t codePage = 0;
    const ArgumentError noCodePage{"--codepage needs a code page number (0 to 65535)"};
    CommandLine line(dumpHelp);
    byteOrder.declare(line);
    // Every convertible code page, UTF-16 and UTF-32 included; 0 detects.
    line.option(
        "--codepage", "N", "read the file in code page N instead of detecting it (0 detects)",
        [&](const std::string& value) {
            if (!parseCodePageArgument(value, codePage))
                throw noCodePage;
            if (codePage != 0 && !canConvert(codePage))
                throw ArgumentError{"code page " + std::to_string(codePage) + " cannot be converted here"};
        },
        noCodePage);
    std::optional<TableDialect> dialect;
    declareDialect(line, dialect);
    line.operand(fileName);
    if (const std::optional<int> status = line.parse(args))
        return *status;
    if (fileName.empty()) {
        std::cerr << line.usage();
        return 2;
    }

    // As the editor opens a table: detection unless a code page is forced.
    TableDocument document;
    std::string error;
    if (!document.open(fileName, byteOrder.openOptions(codePage, dialect), &error)) {
        std::cerr << "tabrix-cli: " << error << '\n';
        return 2;
    }
    nlohmann::ordered_json doc = tableJson(document);
    if (!document.ignoredLines().empty())
        doc["ignoredLines"] = document.ignoredLines();
    // The lines a save keeps as they stand, as the editor lists them.
    if (const std::vector<KeptLine> kept = document.keptLines(); !kept.empty()) {
        nlohmann::ordered_json& lines = doc["keptLines"] = nlohmann::ordered_json::array();
        for (const KeptLine& line : kept)
            lines.push_back({{"line", line.line}, {"text", toUtf8(line.text)}});
    }
    if (document.undefinedBytes() > 0)
        doc["undefinedBytes"] = document.undefinedBytes();
    // The document around the tabs is small; the tabs go out one by one, so that a table of
    // millions of cells never stands in memory twice.
    const std::string outer = doc.dump(2);
    static constexpr std::string_view kTabs = "\n  \"tabs\": null";
    const std::size_t at = outer.find(kTabs);
    std::string out(outer, 0, at);
    out += "\n  \"tabs\": ";
    const TableModel& table = document.table();
    if (table.tabCount() == 0) {
        out += "[]";
    } else {
        out += "[\n";
        for (int t = 0; t < table.tabCount(); ++t) {
            if (t > 0)
                out += ",\n";
            appendTab(out, table, t);
            if (out.size() >= (std::size_t{1} << 16)) {
                std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
                out.clear();
            }
        }
        out += "\n  ]";
    }
    out.append(outer, at + kTabs.size());
    out += '\n';
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    return std::cout ? 0 : 2;
}

} // namespace tabrix::cli
