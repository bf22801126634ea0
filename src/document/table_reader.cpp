#include "document/table_reader.h"

#include "document/hex.h"
#include "document/table_model.h"

#include <unicode/ustring.h>

#include <string_view>
#include <unordered_map>

namespace tabrix {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// The section mark compares after full Unicode upper-casing, so "ends" and "ENDS" both count.
bool isSectionMark(std::u16string_view line)
{
    if (line.empty() || line.size() > 16)   // upper-casing expands at most threefold per unit
        return false;
    char16_t upper[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strToUpper(upper, 64, line.data(), static_cast<int32_t>(line.size()), "", &status);
    return U_SUCCESS(status) && std::u16string_view(upper, static_cast<std::size_t>(length)) == u"ENDS";
}

void appendLine(std::u16string& text, std::u16string_view line)
{
    text.append(line);
    text.append(kCrLf);
}

} // namespace

void ReadTableLines(TableModel& table, const LineList& lines)
{
    const bool littleEndian = table.options.littleEndian;
    TArrayOfWideString captions;
    std::unordered_map<std::u16string, int> blockOfPrefix;
    std::u16string lineBreaks;
    std::u16string terminators;
    std::u16string displaced;

    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const std::u16string_view line = *it;
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) {
            if (isSectionMark(line)) {
                for (++it; it != lines.end(); ++it) {
                    if (IsCodeListLine(*it))
                        appendLine(terminators, *it);
                }
                if (table.LexmoraTabIndex() == -1) {
                    table.SetLexmoraTab(false, static_cast<int>(captions.size()));
                    captions.emplace_back(kLexmoraCaption);
                }
                table.setMemookon(std::move(terminators));
                break;
            }
            if (IsCodeListLine(line))
                appendLine(lineBreaks, line);
            continue;
        }
        // A table entry has an even number of code characters, at least two, before the first "=".
        if (eq < 2 || eq % 2 != 0)
            continue;

        const std::u16string_view code = line.substr(0, eq);
        std::u16string_view cellText;
        std::u16string prefix;
        if (littleEndian) {
            cellText = code.substr(0, 2);
            prefix.reserve(code.size());
            prefix.append(u"**").append(code.substr(2));
        } else {
            cellText = code.substr(code.size() - 2);
            prefix.reserve(code.size());
            prefix.append(code.substr(0, code.size() - 2)).append(u"**");
        }
        // Hex letters of either case name the same code; the caption is written in upper case.
        for (char16_t& ch : prefix) {
            if (ch >= u'a' && ch <= u'f')
                ch = static_cast<char16_t>(ch - u'a' + u'A');
        }
        const HexValue cell = ParseHex(cellText);
        if (cell.error || !IsTabPrefix(prefix))
            continue;

        auto [found, isNew] = blockOfPrefix.try_emplace(std::move(prefix), static_cast<int>(captions.size()));
        if (isNew) {
            captions.push_back(found->first);
            table.AddGrid();
        }
        TGrid& grid = table.grid(found->second);
        if (!grid.cell(static_cast<int>(cell.value)).empty())
            appendLine(displaced, line);
        else
            grid.setCell(static_cast<int>(cell.value), line.substr(eq + 1));
    }

    if (!lineBreaks.empty()) {
        if (table.LexmoraTabIndex() == -1) {
            table.SetLexmoraTab(false, static_cast<int>(captions.size()));
            captions.emplace_back(kLexmoraCaption);
        }
        table.setMemorazr(std::move(lineBreaks));
    }
    if (!displaced.empty()) {
        if (table.ExtraListTabIndex() == -1) {
            table.SetExtraListTab(false, static_cast<int>(captions.size()));
            captions.emplace_back(kExtraListCaption);
        }
        table.setOtherMemo(std::move(displaced));
    }
    table.AppendTabs(std::move(captions));
}

} // namespace tabrix
