#pragma once
// Tables for the tests of src/use, built as the editor builds them: from the lines of a file.

#include "document/table_model.h"
#include "use/table_codes.h"
#include "document/table_reader.h"
#include "text/line_list.h"
#include "text/utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::testing {

// The table the reader makes of the lines; extraList, when given, is the Extra List's text as a
// user typed it (the reader only puts displaced entries there).
inline std::unique_ptr<TableModel> tableOf(const std::vector<std::u16string>& lines, bool littleEndian = false,
                                           std::u16string_view extraList = {})
{
    auto table = std::make_unique<TableModel>();
    table->options.littleEndian = littleEndian;
    LineList list;
    for (const std::u16string& line : lines)
        list.push_back(line);
    ReadTableLines(*table, list);
    if (!extraList.empty()) {
        if (table->ExtraListTabIndex() == -1)
            table->SetExtraListTab(true, table->tabCount());
        table->setOtherMemo(table->OtherMemo() + std::u16string(extraList));
    }
    return table;
}

// A set of tables from short lines: "48=H" a code, "/00=[END]" or "/FF" an end token ("/=[X]" one
// with no bytes), "*FE" or "*FE=[BR]" a line break, "$F0=<COLOR>,1" a control code, "!F1=kana,2" a
// switch to table kana, "@kana" the start of a further table. Every table writes "<$XX>" escapes.
inline TableSet setOf(const std::vector<std::u16string>& lines)
{
    TableSet set;
    set.tables.emplace_back().dollarEscapes = true;
    for (const std::u16string& line : lines) {
        if (line.starts_with(u'@')) {
            TableCodes& table = set.tables.emplace_back();
            table.id = line.substr(1);
            table.dollarEscapes = true;
            continue;
        }
        TableCodes& table = set.tables.back();
        const std::size_t eq = line.find(u'=');
        const std::u16string_view value = eq == std::u16string::npos ? std::u16string_view() : std::u16string_view(line).substr(eq + 1);
        const std::size_t start = line.starts_with(u'/') || line.starts_with(u'*') || line.starts_with(u'$')
                                          || line.starts_with(u'!')
                                      ? 1
                                      : 0;
        std::string bytes;
        const std::u16string_view hex = std::u16string_view(line).substr(start, std::min(eq, line.size()) - start);
        EXPECT_TRUE(parseHexBytes(hex, bytes) || hex.empty()) << toUtf8(line);
        if (start == 0) {
            table.codes.push_back({bytes, std::u16string(value)});
            continue;
        }
        SpecialTableCode code;
        code.bytes = bytes;
        const std::size_t comma = value.rfind(u',');
        const std::u16string_view head = comma == std::u16string_view::npos ? value : value.substr(0, comma);
        const int count = comma == std::u16string_view::npos ? 0 : std::stoi(toUtf8(value.substr(comma + 1)));
        switch (line[0]) {
        case u'/':
            code.kind = SpecialKind::End;
            code.text = value;
            break;
        case u'*':
            code.kind = SpecialKind::LineBreak;
            code.text = value;
            break;
        case u'$':
            code.kind = SpecialKind::Control;
            code.text = head;
            code.parameters = count;
            break;
        default:
            code.kind = SpecialKind::Switch;
            code.target = head;
            code.parameters = count;
            break;
        }
        table.specials.push_back(std::move(code));
    }
    return set;
}

// "81 40 FF" -> the bytes.
inline std::string bytesOf(std::string_view hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

inline std::string hexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char b : bytes) {
        if (!hex.empty())
            hex.push_back(' ');
        hex.push_back(kDigits[static_cast<unsigned char>(b) >> 4]);
        hex.push_back(kDigits[static_cast<unsigned char>(b) & 0xF]);
    }
    return hex;
}

} // namespace tabrix::testing
