#pragma once
// Tables for the tests of src/use, built as the editor builds them: from the lines of a file.

#include "document/table_model.h"
#include "document/table_reader.h"
#include "text/line_list.h"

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
