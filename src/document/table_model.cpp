#include "document/table_model.h"

#include <algorithm>
#include <stdexcept>

namespace tabrix {

namespace {
const std::u16string kEmptyCell;
}

TGrid::TGrid(const TGrid& other)
    : m_cells(other.m_cells ? std::make_unique<std::array<std::u16string, kCells>>(*other.m_cells) : nullptr)
{
}

TGrid& TGrid::operator=(const TGrid& other)
{
    if (this != &other)
        m_cells = other.m_cells ? std::make_unique<std::array<std::u16string, kCells>>(*other.m_cells) : nullptr;
    return *this;
}

const std::u16string& TGrid::cell(int c) const
{
    if (c < 0 || c >= kCells)
        throw std::out_of_range("cell number out of range");
    return m_cells ? (*m_cells)[c] : kEmptyCell;
}

void TGrid::setCell(int c, std::u16string text)
{
    if (c < 0 || c >= kCells)
        throw std::out_of_range("cell number out of range");
    if (!m_cells) {
        if (text.empty())
            return;
        m_cells = std::make_unique<std::array<std::u16string, kCells>>();
    }
    (*m_cells)[c] = std::move(text);
}

bool TGrid::isEmpty() const
{
    return !m_cells || std::all_of(m_cells->begin(), m_cells->end(), [](const auto& s) { return s.empty(); });
}

int TableModel::findTab(std::u16string_view caption) const
{
    const auto it = std::find(m_captions.begin(), m_captions.end(), caption);
    return it == m_captions.end() ? -1 : static_cast<int>(it - m_captions.begin());
}

void TableModel::setCurrentTab(int t)
{
    if (t < -1 || t >= tabCount() || (t == -1 && tabCount() > 0))
        throw std::out_of_range("no such tab");
    if (t == m_currentTab)
        return;
    m_currentTab = t;
    if (m_observer)
        m_observer->currentTabChanged(t);
}

bool TableModel::isBlockTab(int t) const
{
    return t >= 0 && t < tabCount() && t != m_lexmoraTab && t != m_extraListTab;
}

int TableModel::GridOfTab(int t) const
{
    int g = t;
    if (m_lexmoraTab != -1 && m_lexmoraTab <= t)
        --g;
    if (m_extraListTab != -1 && m_extraListTab <= t)
        --g;
    return g;
}

int TableModel::TabOfGrid(int g) const
{
    int first = m_lexmoraTab;
    int second = m_extraListTab;
    if (first == -1 || (second != -1 && second < first))
        std::swap(first, second);
    // Now first is the lower present index (or -1), second the other.
    int t = g;
    for (int special : {first, second}) {
        if (special != -1 && t >= special)
            ++t;
    }
    return t;
}

void TableModel::setMemorazr(std::u16string text)
{
    m_lineBreaks = std::move(text);
    notifyTexts();
}

void TableModel::setMemookon(std::u16string text)
{
    m_terminators = std::move(text);
    notifyTexts();
}

void TableModel::setOtherMemo(std::u16string text)
{
    m_extraList = std::move(text);
    notifyTexts();
}

void TableModel::setEmptyCellsRange(std::u16string first, std::u16string second)
{
    m_firstC = std::move(first);
    m_secondC = std::move(second);
    notifyTexts();
}

int TableModel::AddGrid()
{
    m_grids.emplace_back();
    return static_cast<int>(m_grids.size()) - 1;
}

void TableModel::AddTabCaption(std::u16string caption)
{
    TArrayOfWideString one;
    one.push_back(std::move(caption));
    AppendTabs(std::move(one));
}

void TableModel::AppendTabs(TArrayOfWideString captions)
{
    if (captions.empty())
        return;
    const int first = tabCount();
    if (m_captions.empty())
        m_captions = std::move(captions);
    else
        m_captions.insert(m_captions.end(), std::make_move_iterator(captions.begin()),
                          std::make_move_iterator(captions.end()));
    if (m_observer)
        m_observer->tabsAppended(first, tabCount() - first);
    if (m_currentTab == -1)
        setCurrentTab(0);
}

void TableModel::SetLexmoraTab(bool addTab, int index)
{
    m_lexmoraTab = index;
    if (addTab)
        AddTabCaption(kLexmoraCaption);
}

void TableModel::SetExtraListTab(bool addTab, int index)
{
    m_extraListTab = index;
    if (addTab)
        AddTabCaption(kExtraListCaption);
}

void TableModel::ResetLexmoraCodes()
{
    m_lexmoraTab = -1;
    m_lineBreaks.clear();
    m_terminators.clear();
    notifyTexts();
}

void TableModel::ResetExtraList()
{
    m_extraListTab = -1;
    m_firstC.clear();
    m_secondC.clear();
    m_extraList.clear();
    notifyTexts();
}

void TableModel::ResetTable()
{
    if (m_captions.empty())
        return;
    m_captions.clear();
    m_currentTab = -1;
    if (m_observer)
        m_observer->tabsCleared();
    m_grids.clear();
    m_grids.shrink_to_fit();
    ResetExtraList();
    ResetLexmoraCodes();
}

void TableModel::notifyTexts()
{
    if (m_observer)
        m_observer->specialTextsChanged();
}

} // namespace tabrix
