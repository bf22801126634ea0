#include "document/edit_history.h"

#include "document/tab_run.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tabrix {

// ---- cell changes ---------------------------------------------------------------------------------

CellChanges CellChanges::between(const TGrid& before, const TGrid& after)
{
    CellChanges changes;
    if (before.isEmpty() && after.isEmpty())
        return changes;
    for (int c = 0; c < TGrid::kCells; ++c) {
        const CellState was{before.cell(c), before.isDefined(c)};
        const CellState is{after.cell(c), after.isDefined(c)};
        if (was != is)
            changes.add(c, was, is);
    }
    changes.m_texts.shrink_to_fit();
    changes.m_ends.shrink_to_fit();
    return changes;
}

void CellChanges::add(int cell, CellState before, CellState after)
{
    const auto c = static_cast<std::size_t>(cell);
    m_cells.set(c);
    m_definedEmpty[0].set(c, before.defined && before.text.empty());
    m_definedEmpty[1].set(c, after.defined && after.text.empty());
    m_texts.append(before.text);
    m_ends.push_back(static_cast<std::uint32_t>(m_texts.size()));
    m_texts.append(after.text);
    m_ends.push_back(static_cast<std::uint32_t>(m_texts.size()));
}

std::u16string_view CellChanges::text(int i) const
{
    const std::size_t start = i == 0 ? 0 : m_ends[static_cast<std::size_t>(i) - 1];
    return std::u16string_view(m_texts).substr(start, m_ends[static_cast<std::size_t>(i)] - start);
}

CellChanges::CellState CellChanges::state(int k, int cell, int side) const
{
    const std::u16string_view t = text(2 * k + side);
    return {t, !t.empty() || m_definedEmpty[side].test(static_cast<std::size_t>(cell))};
}

void CellChanges::apply(TGrid& block, int side) const
{
    int k = 0;
    for (int c = 0; c < TGrid::kCells; ++c) {
        if (!m_cells.test(static_cast<std::size_t>(c)))
            continue;
        const CellState cell = state(k++, c, side);
        if (cell.defined && cell.text.empty())
            block.defineEmpty(c);
        else
            block.setCell(c, cell.text);
    }
}

void CellChanges::merge(const CellChanges& later)
{
    CellChanges joined;
    int mine = 0;
    int theirs = 0;
    for (int c = 0; c < TGrid::kCells; ++c) {
        const bool inMine = m_cells.test(static_cast<std::size_t>(c));
        const bool inTheirs = later.m_cells.test(static_cast<std::size_t>(c));
        if (!inMine && !inTheirs)
            continue;
        const CellState was = inMine ? state(mine, c, 0) : later.state(theirs, c, 0);
        const CellState is = inTheirs ? later.state(theirs, c, 1) : state(mine, c, 1);
        if (was != is)
            joined.add(c, was, is);
        mine += inMine;
        theirs += inTheirs;
    }
    joined.m_texts.shrink_to_fit();
    joined.m_ends.shrink_to_fit();
    *this = std::move(joined);
}

std::size_t CellChanges::memoryBytes() const
{
    // Short strings live inside the string object itself.
    const std::size_t texts = m_texts.capacity() > 7 ? (m_texts.capacity() + 1) * sizeof(char16_t) : 0;
    return sizeof(*this) + texts + m_ends.capacity() * sizeof(std::uint32_t);
}

// ---- lists ----------------------------------------------------------------------------------------

const std::u16string& listText(const TableModel& table, TableList list)
{
    switch (list) {
    case TableList::LineBreaks: return table.Memorazr();
    case TableList::Terminators: return table.Memookon();
    case TableList::ExtraList: break;
    }
    return table.OtherMemo();
}

void setListText(TableModel& table, TableList list, std::u16string text)
{
    switch (list) {
    case TableList::LineBreaks: table.setMemorazr(std::move(text)); return;
    case TableList::Terminators: table.setMemookon(std::move(text)); return;
    case TableList::ExtraList: table.setOtherMemo(std::move(text)); return;
    }
}

// ---- tabs --------------------------------------------------------------------------------------------

namespace {

void showTab(TableModel& table, int tab)
{
    if (table.tabCount() == 0)
        return;
    table.setCurrentTab(std::clamp(tab, 0, table.tabCount() - 1));
}

int listTab(const TableModel& table, TableList list)
{
    return list == TableList::ExtraList ? table.ExtraListTabIndex() : table.LexmoraTabIndex();
}

} // namespace

// ---- steps -----------------------------------------------------------------------------------------

class HistoryStep {
public:
    enum Kind { Cells, Typing, List, Tabs, Rename, Move, CodePage, SpecialCodes, Group };

    HistoryStep(std::u16string name, Kind kind) : m_name(std::move(name)), m_kind(kind) {}
    virtual ~HistoryStep() = default;
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

    virtual StepPlace undo(TableModel& table) = 0;
    virtual StepPlace redo(TableModel& table) = 0;
    [[nodiscard]] virtual std::size_t memoryBytes() const = 0;
    [[nodiscard]] const std::u16string& name() const { return m_name; }
    [[nodiscard]] Kind kind() const { return m_kind; }

private:
    std::u16string m_name;
    Kind m_kind;
};

namespace {

class CellStep final : public HistoryStep {
public:
    CellStep(std::u16string name, Kind kind, int grid, CellChanges changes)
        : HistoryStep(std::move(name), kind), m_grid(grid), m_changes(std::move(changes))
    {
    }
    StepPlace undo(TableModel& table) override { return apply(table, false); }
    StepPlace redo(TableModel& table) override { return apply(table, true); }
    [[nodiscard]] std::size_t memoryBytes() const override
    {
        return sizeof(*this) + m_changes.memoryBytes() - sizeof(CellChanges);
    }
    [[nodiscard]] int grid() const { return m_grid; }
    [[nodiscard]] CellChanges& changes() { return m_changes; }

private:
    StepPlace apply(TableModel& table, bool forward)
    {
        TGrid& block = table.grid(m_grid);
        forward ? m_changes.applyAfter(block) : m_changes.applyBefore(block);
        const int tab = table.TabOfGrid(m_grid);
        showTab(table, tab);
        return {tab, m_changes.cells()};
    }

    int m_grid;
    CellChanges m_changes;
};

class ListStep final : public HistoryStep {
public:
    ListStep(std::u16string name, TableList list, std::u16string before, std::u16string after)
        : HistoryStep(std::move(name), List), m_list(list), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    StepPlace undo(TableModel& table) override { return apply(table, m_before); }
    StepPlace redo(TableModel& table) override { return apply(table, m_after); }
    [[nodiscard]] std::size_t memoryBytes() const override
    {
        return sizeof(*this) + (m_before.capacity() + m_after.capacity()) * sizeof(char16_t);
    }
    [[nodiscard]] TableList list() const { return m_list; }
    [[nodiscard]] const std::u16string& before() const { return m_before; }
    void setAfter(std::u16string after) { m_after = std::move(after); }

private:
    StepPlace apply(TableModel& table, const std::u16string& text)
    {
        setListText(table, m_list, text);
        const int tab = listTab(table, m_list);
        showTab(table, tab);
        return {tab, {}};
    }

    TableList m_list;
    std::u16string m_before;
    std::u16string m_after;
};

// Tabs a command added or removed. While they are out of the table, the step holds them.
class TabsStep final : public HistoryStep {
public:
    TabsStep(std::u16string name, int at, int count, bool removes, int currentBefore, int currentAfter)
        : HistoryStep(std::move(name), Tabs), m_at(at), m_count(count), m_removes(removes),
          m_currentBefore(currentBefore), m_currentAfter(currentAfter)
    {
    }
    void hold(TabRun run) { m_run = std::move(run); }
    StepPlace undo(TableModel& table) override
    {
        m_removes ? putBack(table) : takeOut(table);
        return show(table, m_currentBefore);
    }
    StepPlace redo(TableModel& table) override
    {
        m_removes ? takeOut(table) : putBack(table);
        return show(table, m_currentAfter);
    }
    [[nodiscard]] std::size_t memoryBytes() const override { return sizeof(*this) + m_run.memoryBytes(); }

private:
    void takeOut(TableModel& table)
    {
        m_run = m_count == 1 ? takeTab(table, m_at) : takeTabsFrom(table, m_at);
    }
    void putBack(TableModel& table)
    {
        const int last = table.tabCount();
        appendTabs(table, std::move(m_run));
        if (m_count == 1 && m_at != last)
            table.moveTab(last, m_at);
    }
    static StepPlace show(TableModel& table, int tab)
    {
        showTab(table, tab);
        return {table.currentTab(), {}};
    }

    int m_at;
    int m_count;
    bool m_removes;
    int m_currentBefore;
    int m_currentAfter;
    TabRun m_run;
};

class RenameStep final : public HistoryStep {
public:
    RenameStep(std::u16string name, int tab, std::u16string before, std::u16string after)
        : HistoryStep(std::move(name), Rename), m_tab(tab), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    StepPlace undo(TableModel& table) override { return apply(table, m_before); }
    StepPlace redo(TableModel& table) override { return apply(table, m_after); }
    [[nodiscard]] std::size_t memoryBytes() const override
    {
        return sizeof(*this) + (m_before.capacity() + m_after.capacity()) * sizeof(char16_t);
    }

private:
    StepPlace apply(TableModel& table, const std::u16string& caption)
    {
        table.renameTab(m_tab, caption);
        showTab(table, m_tab);
        return {m_tab, {}};
    }

    int m_tab;
    std::u16string m_before;
    std::u16string m_after;
};

class MoveStep final : public HistoryStep {
public:
    MoveStep(std::u16string name, int from, int to) : HistoryStep(std::move(name), Move), m_from(from), m_to(to) {}
    StepPlace undo(TableModel& table) override { return apply(table, m_to, m_from); }
    StepPlace redo(TableModel& table) override { return apply(table, m_from, m_to); }
    [[nodiscard]] std::size_t memoryBytes() const override { return sizeof(*this); }
    [[nodiscard]] int from() const { return m_from; }
    [[nodiscard]] int to() const { return m_to; }
    void setTo(int to) { m_to = to; }

private:
    static StepPlace apply(TableModel& table, int from, int to)
    {
        table.moveTab(from, to);
        showTab(table, to);
        return {to, {}};
    }

    int m_from;
    int m_to;
};

class SpecialCodesStep final : public HistoryStep {
public:
    SpecialCodesStep(std::u16string name, std::vector<SpecialCode> before, std::vector<SpecialCode> after)
        : HistoryStep(std::move(name), SpecialCodes), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    StepPlace undo(TableModel& table) override { return apply(table, m_before); }
    StepPlace redo(TableModel& table) override { return apply(table, m_after); }
    [[nodiscard]] std::size_t memoryBytes() const override
    {
        std::size_t bytes = sizeof(*this) + (m_before.capacity() + m_after.capacity()) * sizeof(SpecialCode);
        for (const auto* codes : {&m_before, &m_after}) {
            for (const SpecialCode& code : *codes)
                bytes += (code.code.capacity() + code.text.capacity() + code.target.capacity()) * sizeof(char16_t);
        }
        return bytes;
    }

private:
    static StepPlace apply(TableModel& table, const std::vector<SpecialCode>& codes)
    {
        table.setSpecialCodes(codes);
        return {table.currentTab(), {}};
    }

    std::vector<SpecialCode> m_before;
    std::vector<SpecialCode> m_after;
};

class CodePageStep final : public HistoryStep {
public:
    CodePageStep(std::u16string name, std::uint16_t before, std::uint16_t after)
        : HistoryStep(std::move(name), CodePage), m_before(before), m_after(after)
    {
    }
    StepPlace undo(TableModel& table) override { return apply(table, m_before); }
    StepPlace redo(TableModel& table) override { return apply(table, m_after); }
    [[nodiscard]] std::size_t memoryBytes() const override { return sizeof(*this); }

private:
    static StepPlace apply(TableModel& table, std::uint16_t index)
    {
        table.CodePageIndex = index;
        return {table.currentTab(), {}};
    }

    std::uint16_t m_before;
    std::uint16_t m_after;
};

// The steps of one command that adds tabs and writes cells in several blocks, taken back and done
// again together.
class GroupStep final : public HistoryStep {
public:
    GroupStep(std::u16string name, std::vector<std::unique_ptr<HistoryStep>> steps)
        : HistoryStep(std::move(name), Group), m_steps(std::move(steps))
    {
    }
    StepPlace undo(TableModel& table) override
    {
        StepPlace place{table.currentTab(), {}};
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
            place = (*step)->undo(table);
        return place;
    }
    StepPlace redo(TableModel& table) override
    {
        StepPlace place{table.currentTab(), {}};
        for (auto& step : m_steps)
            place = step->redo(table);
        return place;
    }
    [[nodiscard]] std::size_t memoryBytes() const override
    {
        std::size_t bytes = sizeof(*this) + m_steps.capacity() * sizeof(m_steps[0]);
        for (const auto& step : m_steps)
            bytes += step->memoryBytes();
        return bytes;
    }

private:
    std::vector<std::unique_ptr<HistoryStep>> m_steps;
};

} // namespace

// ---- the history -----------------------------------------------------------------------------------

EditHistory::EditHistory() = default;
EditHistory::~EditHistory() = default;

std::u16string EditHistory::undoName() const
{
    return canUndo() ? m_steps[m_done - 1]->name() : std::u16string();
}

std::u16string EditHistory::redoName() const
{
    return canRedo() ? m_steps[m_done]->name() : std::u16string();
}

std::size_t EditHistory::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_steps.capacity() * sizeof(m_steps.front());
    for (const auto& step : m_steps)
        bytes += step->memoryBytes();
    return bytes;
}

StepPlace EditHistory::undo(TableModel& table)
{
    m_runOpen = false;
    if (!canUndo())
        return {table.currentTab(), {}};
    return m_steps[--m_done]->undo(table);
}

StepPlace EditHistory::redo(TableModel& table)
{
    m_runOpen = false;
    if (!canRedo())
        return {table.currentTab(), {}};
    return m_steps[m_done++]->redo(table);
}

void EditHistory::clear()
{
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_done = 0;
    m_saved = 0;
    m_runOpen = false;
}

void EditHistory::markSaved()
{
    m_saved = static_cast<std::ptrdiff_t>(m_done);
    m_runOpen = false;
}

void EditHistory::push(std::unique_ptr<HistoryStep> step)
{
    if (m_done < m_steps.size()) {
        m_steps.resize(m_done);   // the redo steps go: the table has left their line
        if (m_saved > static_cast<std::ptrdiff_t>(m_done))
            m_saved = -1;
    }
    m_steps.push_back(std::move(step));
    ++m_done;
}

// The step a new change may join: the last one, of this kind, in an open run, with no redo steps
// after it, and not the state last saved (which must stay reachable).
HistoryStep* EditHistory::openTop(int kind)
{
    if (!m_runOpen || m_done == 0 || m_done != m_steps.size() || m_saved == static_cast<std::ptrdiff_t>(m_done))
        return nullptr;
    HistoryStep* top = m_steps.back().get();
    return top->kind() == kind ? top : nullptr;
}

void EditHistory::beginGroup()
{
    m_runOpen = false;
    if (m_done < m_steps.size()) {   // the redo steps go now, so that the group's steps follow m_done
        m_steps.resize(m_done);
        if (m_saved > static_cast<std::ptrdiff_t>(m_done))
            m_saved = -1;
    }
    m_groupStart = static_cast<std::ptrdiff_t>(m_done);
}

void EditHistory::endGroup(std::u16string name)
{
    const std::ptrdiff_t start = std::exchange(m_groupStart, -1);
    m_runOpen = false;
    if (start < 0 || static_cast<std::size_t>(start) >= m_steps.size())
        return;
    std::vector<std::unique_ptr<HistoryStep>> steps;
    for (auto step = m_steps.begin() + start; step != m_steps.end(); ++step)
        steps.push_back(std::move(*step));
    m_steps.resize(static_cast<std::size_t>(start));
    m_done = m_steps.size();
    push(std::make_unique<GroupStep>(std::move(name), std::move(steps)));
}

void EditHistory::recordCells(std::u16string name, int grid, CellChanges changes, bool typing)
{
    if (typing) {
        auto* top = static_cast<CellStep*>(openTop(HistoryStep::Typing));
        if (top && top->grid() == grid) {
            top->changes().merge(changes);
            if (top->changes().empty()) {   // typed and erased again: the run changed nothing
                m_steps.pop_back();
                --m_done;
                m_runOpen = false;
            }
            return;
        }
    }
    m_runOpen = false;
    if (changes.empty())
        return;
    push(std::make_unique<CellStep>(std::move(name), typing ? HistoryStep::Typing : HistoryStep::Cells, grid,
                                    std::move(changes)));
    m_runOpen = typing;
}

void EditHistory::recordList(std::u16string name, TableList list, std::u16string before, std::u16string after,
                             bool join)
{
    if (join) {
        auto* top = static_cast<ListStep*>(openTop(HistoryStep::List));
        if (top && top->list() == list) {
            if (top->before() == after) {
                m_steps.pop_back();
                --m_done;
                m_runOpen = false;
            } else {
                top->setAfter(std::move(after));
            }
            return;
        }
    }
    m_runOpen = false;
    if (before == after)
        return;
    push(std::make_unique<ListStep>(std::move(name), list, std::move(before), std::move(after)));
    m_runOpen = join;
}

void EditHistory::recordAppendedTabs(std::u16string name, int first, int currentBefore, const TableModel& table)
{
    m_runOpen = false;
    const int count = table.tabCount() - first;
    if (count <= 0)
        return;
    push(std::make_unique<TabsStep>(std::move(name), first, count, false, currentBefore, table.currentTab()));
}

void EditHistory::recordRemovedTabs(std::u16string name, int at, int currentBefore, TabRun removed,
                                    const TableModel& table)
{
    m_runOpen = false;
    if (removed.empty())
        return;
    const int count = static_cast<int>(removed.captions.size());
    // A deletion of every tab leaves no current tab to come back to on redo.
    const int currentAfter = table.tabCount() == 0 ? -1 : table.currentTab();
    auto step = std::make_unique<TabsStep>(std::move(name), at, count, true, currentBefore, currentAfter);
    step->hold(std::move(removed));
    push(std::move(step));
}

void EditHistory::recordRename(std::u16string name, int tab, std::u16string before, std::u16string after)
{
    m_runOpen = false;
    if (before != after)
        push(std::make_unique<RenameStep>(std::move(name), tab, std::move(before), std::move(after)));
}

void EditHistory::recordSpecialCodes(std::u16string name, std::vector<SpecialCode> before,
                                     std::vector<SpecialCode> after)
{
    m_runOpen = false;
    if (before != after)
        push(std::make_unique<SpecialCodesStep>(std::move(name), std::move(before), std::move(after)));
}

void EditHistory::recordCodePage(std::u16string name, std::uint16_t before, std::uint16_t after)
{
    m_runOpen = false;
    if (before != after)
        push(std::make_unique<CodePageStep>(std::move(name), before, after));
}

void EditHistory::recordMove(std::u16string name, int from, int to)
{
    if (from == to)
        return;
    // A drag moves its tab one place at a time; the places it passes make one step.
    auto* top = static_cast<MoveStep*>(openTop(HistoryStep::Move));
    if (top && top->to() == from) {
        if (top->from() == to) {
            m_steps.pop_back();
            --m_done;
            m_runOpen = false;
        } else {
            top->setTo(to);
        }
        return;
    }
    push(std::make_unique<MoveStep>(std::move(name), from, to));
    m_runOpen = true;
}

// ---- the tab commands, recorded ---------------------------------------------------------------------

namespace {

template <typename Command>
TabCommandResult appending(TableModel& table, EditHistory& history, const char16_t* name, Command command)
{
    const int first = table.tabCount();
    const int current = table.currentTab();
    TabCommandResult result = command();
    if (result.changed)
        history.recordAppendedTabs(name, first, current, table);
    return result;
}

} // namespace

TabCommandResult AddTableBlocks(TableModel& table, EditHistory& history, const TabInput& input)
{
    return appending(table, history, u"Add Table Block(s)", [&] { return AddTableBlocks(table, input); });
}

TabCommandResult AddLexmoraCodes(TableModel& table, EditHistory& history)
{
    return appending(table, history, u"Add Lexmora Codes", [&] { return AddLexmoraCodes(table); });
}

TabCommandResult AddExtraList(TableModel& table, EditHistory& history)
{
    return appending(table, history, u"Add Extra List", [&] { return AddExtraList(table); });
}

TabCommandResult ChangeType(TableModel& table, EditHistory& history, const TabInput& input)
{
    const int tab = table.currentTab();
    const std::u16string before = table.isBlockTab(tab) ? table.tabCaption(tab) : std::u16string();
    TabCommandResult result = ChangeType(table, input);
    if (result.changed)
        history.recordRename(u"Change Type", tab, before, table.tabCaption(tab));
    return result;
}

TabCommandResult DragTab(TableModel& table, EditHistory& history, int to)
{
    const int from = table.currentTab();
    TabCommandResult result = DragTab(table, to);
    if (result.changed)
        history.recordMove(u"Drag Tab", from, to);
    return result;
}

TabCommandResult DeleteActive(TableModel& table, EditHistory& history)
{
    const int tab = table.currentTab();
    TabRun removed;
    TabCommandResult result = DeleteActive(table, &removed);
    if (result.changed)
        history.recordRemovedTabs(u"Delete Active", tab, tab, std::move(removed), table);
    return result;
}

TabCommandResult DeleteAll(TableModel& table, EditHistory& history)
{
    const int current = table.currentTab();
    TabRun removed;
    TabCommandResult result = DeleteAll(table, &removed);
    if (result.changed)
        history.recordRemovedTabs(u"Delete All", 0, current, std::move(removed), table);
    return result;
}

} // namespace tabrix
