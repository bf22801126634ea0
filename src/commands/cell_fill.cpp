// The fill, its presets and files, and the "Empty cells" lines.

#include "commands/cell_fill.h"

#include "document/table_document.h"

#include "document/hex.h"
#include "document/table_model.h"
#include "text/cp_string_list.h"
#include "text/utf.h"

#include <algorithm>
#include <limits>

namespace tabrix {

std::uint8_t FillCount(std::u16string_view countText)
{
    constexpr std::uint8_t kNotANumber = 254;
    if (countText.empty())
        return 1;
    std::size_t i = 0;
    bool negative = false;
    if (countText[0] == u'-' || countText[0] == u'+') {
        negative = countText[0] == u'-';
        ++i;
    }
    if (i == countText.size())
        return kNotANumber;
    std::int64_t value = 0;
    for (; i < countText.size(); ++i) {
        const char16_t ch = countText[i];
        if (ch < u'0' || ch > u'9')
            return kNotANumber;
        value = value * 10 + (ch - u'0');
        // The field's number is a 32-bit integer; a longer one is no number it can hold.
        if (value > std::numeric_limits<std::int32_t>::max() + std::int64_t{negative ? 1 : 0})
            return kNotANumber;
    }
    if (negative)
        value = -value;
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF);
}

FillOutcome FillFromText(FillSelection selection, TGrid& block, std::u16string_view emptyChar,
                         std::u16string_view countText, std::u16string_view source)
{
    FillOutcome outcome;
    if (source.empty())
        return outcome;
    outcome.filled = true;
    const auto selected = selection.RealSelected.count();
    if (selected == 0) {
        selection.LSC = 0;
        selection.RealSelected[static_cast<std::size_t>(selection.CSC)] = true;
    }
    const std::size_t count = FillCount(countText);
    // Counted in characters, so that a pair of surrogates is never split between two cells.
    const auto advance = [&](std::size_t from, std::size_t characters) {
        for (; characters > 0 && from < source.size(); --characters)
            from += characterLength(source, from);
        return from;
    };
    const std::size_t used = advance(0, kMaxFillLength);
    std::size_t position = 0;
    std::u16string piece;

    const auto fillCell = [&](int cell) {
        outcome.redraw.set(static_cast<std::size_t>(cell));
        if (position >= used)
            return;
        const std::size_t end = std::min(advance(position, count), used);
        piece.assign(source.substr(position, end - position));
        if (!emptyChar.empty()) {
            for (std::size_t at = piece.find(emptyChar); at != std::u16string::npos; at = piece.find(emptyChar, at))
                piece.erase(at, emptyChar.size());
        }
        block.setCell(cell, piece);
        position = end;
        ++outcome.cellsWritten;
    };

    if (selected <= 1) {
        for (int cell = selection.CSC; cell >= 0 && cell < TGrid::kCells && position < used; ++cell)
            fillCell(cell);
    } else {
        for (int cell = 0; cell < TGrid::kCells; ++cell) {
            if (selection.RealSelected[static_cast<std::size_t>(cell)])
                fillCell(cell);
        }
    }
    return outcome;
}

const std::vector<FillPreset> kFillPresets = {
    {u"1...9", u"123456789"},
    {u"A...Z", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {u"a...z", u"abcdefghijklmnopqrstuvwxyz"},
    {u"АБВГДЕЁ...Я", u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
    {u"абвгдеё...я", u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
    {u"АБВГДЕЖ...Я", u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
    {u"абвгдеж...я", u"абвгдежзийклмнопрстуфхцчшщъыьэюя"},
};

bool LoadFillString(const std::filesystem::path& file, std::uint16_t codePage, std::u16string& text,
                    std::string* error)
{
    TCPStringList list;
    if (!list.LoadFromFl(file, codePage, error))
        return false;
    std::u16string joined;
    for (std::u16string_view line : list.lines)
        joined += line;
    text = std::move(joined);
    return true;
}

bool SaveFillString(const std::filesystem::path& file, std::u16string_view text, std::uint16_t codePage,
                    bool identifierLine, std::string* error)
{
    TCPStringList list;
    list.lines = LineList::fromText(std::u16string(text));
    return list.SaveToFileExAdv(file, codePage, identifierLine, error);
}

std::vector<std::u16string> EmptyCellsLines(std::u16string_view first, std::u16string_view last)
{
    std::vector<std::u16string> lines;
    if (first.empty() && last.empty())
        return lines;
    if (first.empty() || last.empty()) {
        lines.push_back(std::u16string(first.empty() ? last : first) + u'=');
        return lines;
    }
    if (first.size() != last.size())
        return lines;
    const HexValue from = ParseHex(first);
    const HexValue to = ParseHex(last);
    if (from.error || to.error)
        return lines;
    const int digits = static_cast<int>(first.size());
    const std::int64_t step = from.value <= to.value ? 1 : -1;
    lines.reserve(static_cast<std::size_t>((std::int64_t{to.value} - std::int64_t{from.value}) * step + 1));
    for (std::int64_t code = from.value;; code += step) {
        lines.push_back(hexDigits(static_cast<std::uint32_t>(code), digits) + u'=');
        if (code == std::int64_t{to.value})
            break;
    }
    return lines;
}

bool AppendExtraListLines(TableDocument& document, const std::vector<std::u16string>& lines)
{
    if (lines.empty())
        return false;
    std::u16string text = document.table().OtherMemo();
    if (!text.empty() && text.back() != u'\n' && text.back() != u'\r')
        text += u"\r\n";
    for (const std::u16string& line : lines)
        text.append(line).append(u"\r\n");
    document.setList(TableList::ExtraList, std::move(text), u"Create Empty Cells", false);
    return true;
}

} // namespace tabrix
