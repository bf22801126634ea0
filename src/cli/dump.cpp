// tabrix-cli dump: prints a table as one JSON document.

#include "cli/commands.h"
#include "document/hex.h"
#include "document/table_model.h"
#include "document/table_reader.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace tabrix::cli {

namespace {

// The lines of a special tab's text; the empty line after the final CR LF is not a line.
nlohmann::ordered_json textLines(const std::u16string& text)
{
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        lines.push_back(toUtf8(std::u16string_view(text).substr(start, end - start)));
        start = end + 2;
    }
    return lines;
}

nlohmann::ordered_json tableJson(const TableModel& table, int codePage)
{
    nlohmann::ordered_json tabs = nlohmann::ordered_json::array();
    for (int t = 0; t < table.tabCount(); ++t) {
        nlohmann::ordered_json tab;
        tab["caption"] = toUtf8(table.tabCaption(t));
        if (t == table.LexmoraTabIndex()) {
            tab["kind"] = "lexmora";
            tab["lineBreaks"] = textLines(table.Memorazr());
            tab["terminators"] = textLines(table.Memookon());
        } else if (t == table.ExtraListTabIndex()) {
            tab["kind"] = "extra";
            tab["lines"] = textLines(table.OtherMemo());
        } else {
            tab["kind"] = "block";
            nlohmann::ordered_json cells = nlohmann::ordered_json::object();
            const TGrid& grid = table.grid(table.GridOfTab(t));
            for (int c = 0; c < TGrid::kCells; ++c) {
                if (!grid.cell(c).empty())
                    cells[toUtf8(hexByte(c))] = toUtf8(grid.cell(c));
            }
            tab["cells"] = std::move(cells);
        }
        tabs.push_back(std::move(tab));
    }
    nlohmann::ordered_json doc;
    doc["codePage"] = codePage;
    doc["tabs"] = std::move(tabs);
    return doc;
}

bool readFile(const std::string& fileName, std::string& bytes, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(fileName, ec)) {
        error = "cannot read '" + fileName + "': it is a folder";
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        error = "cannot read '" + fileName + "': " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read '" + fileName + "': read error";
        return false;
    }
    return true;
}

std::vector<std::u16string> splitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

} // namespace

int dump(const Args& args)
{
    TableModel table;
    std::string fileName;
    for (const std::string& arg : args) {
        if (arg == "--little-endian") {
            table.options.littleEndian = true;
        } else if (arg.starts_with("--") || !fileName.empty()) {
            std::cerr << "tabrix-cli dump: unexpected argument '" << arg << "'\n";
            return 2;
        } else {
            fileName = arg;
        }
    }
    if (fileName.empty()) {
        std::cerr << "usage: tabrix-cli dump [--little-endian] FILE\n";
        return 2;
    }

    std::string bytes;
    std::string error;
    if (!readFile(fileName, bytes, error)) {
        std::cerr << "tabrix-cli: " << error << '\n';
        return 2;
    }
    std::string_view data = bytes;
    if (data.starts_with("\xEF\xBB\xBF"))
        data.remove_prefix(3);
    ReadTableLines(table, splitLines(fromUtf8(data)));

    std::cout << tableJson(table, 65001).dump(2) << '\n';
    return 0;
}

} // namespace tabrix::cli
