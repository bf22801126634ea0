#include "commands/table_search.h"

#include "document/tab_commands.h"
#include "document/hex.h"

#include <algorithm>
#include <array>

namespace tabrix {

namespace {

std::uint32_t keyOf(CellPlace place)
{
    return static_cast<std::uint32_t>(place.grid) * TGrid::kCells + static_cast<std::uint32_t>(place.cell);
}

} // namespace

void CellMatches::search(const TableModel& table, std::u16string_view text, bool wholeCell)
{
    m_keys.clear();
    if (text.empty())
        return;
    std::array<std::uint8_t, TGrid::kCells> cells;
    std::array<std::u16string_view, TGrid::kCells> texts;
    const std::vector<TGrid>& grids = table.Grids();
    for (std::size_t g = 0; g < grids.size(); ++g) {
        const int count = grids[g].presentCells(cells, texts);
        const auto base = static_cast<std::uint32_t>(g * TGrid::kCells);
        for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
            const std::u16string_view cell = texts[k];
            if (cell.size() < text.size())
                continue;
            if (wholeCell ? cell == text : cell.find(text) != std::u16string_view::npos)
                m_keys.push_back(base + cells[k]);
        }
    }
}

CellPlace CellMatches::at(int k) const
{
    const std::uint32_t key = m_keys.at(static_cast<std::size_t>(k));
    return {static_cast<int>(key / TGrid::kCells), static_cast<int>(key % TGrid::kCells)};
}

int CellMatches::atOrAfter(CellPlace from) const
{
    if (m_keys.empty())
        return -1;
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), keyOf(from));
    return it == m_keys.end() ? 0 : static_cast<int>(it - m_keys.begin());
}

int CellMatches::after(CellPlace from) const
{
    if (m_keys.empty())
        return -1;
    const auto it = std::upper_bound(m_keys.begin(), m_keys.end(), keyOf(from));
    return it == m_keys.end() ? 0 : static_cast<int>(it - m_keys.begin());
}

int CellMatches::before(CellPlace from) const
{
    if (m_keys.empty())
        return -1;
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), keyOf(from));
    return it == m_keys.begin() ? count() - 1 : static_cast<int>(it - m_keys.begin()) - 1;
}

CodeTarget FindCode(const TableModel& table, std::u16string_view code)
{
    while (!code.empty() && code.back() == u' ')
        code.remove_suffix(1);
    while (!code.empty() && code.front() == u' ')
        code.remove_prefix(1);
    if (!code.empty() && code.back() == u'=')
        code.remove_suffix(1);
    CodeTarget target;
    if (code.empty() || code.size() % 2 != 0
        || !std::all_of(code.begin(), code.end(), [](char16_t ch) { return hexDigitValue(ch) >= 0; }))
        return target;
    const auto byteAt = [code](std::size_t i) { return hexDigitValue(code[i]) * 16 + hexDigitValue(code[i + 1]); };

    // The varying byte last ("81**") or first ("**81"); a one-byte code is a cell of "**".
    const std::size_t last = code.size() - 2;
    const struct {
        std::u16string caption;
        int cell;
    } candidates[] = {
        {std::u16string(code.substr(0, last)) + u"**", byteAt(last)},
        {u"**" + std::u16string(code.substr(2)), byteAt(0)},
    };
    target.result = CodeLookup::NoTab;
    for (const auto& candidate : candidates) {
        const int tab = findCaption(table, candidate.caption);
        if (tab < 0 || !table.isBlockTab(tab) || (target.tab >= 0 && target.tab <= tab))
            continue;
        target = {CodeLookup::Found, tab, candidate.cell};
    }
    return target;
}

} // namespace tabrix
