#include "document/tab_run.h"

#include <iterator>
#include <utility>

namespace tabrix {

std::size_t TabRun::memoryBytes() const
{
    std::size_t bytes = captions.capacity() * sizeof(std::u16string) + blocks.capacity() * sizeof(TGrid);
    for (const TGrid& block : blocks)
        bytes += block.memoryBytes();
    for (const std::u16string* text : {&lineBreaks, &terminators, &extraListText, &firstC, &secondC})
        bytes += text->capacity() * sizeof(char16_t);
    return bytes;
}

// Every tab moved out: blocks are moved, only captions and special texts are copied.
TabRun takeAllTabs(TableModel& table)
{
    TabRun run;
    run.captions = table.tabCaptions();
    run.lexmora = table.LexmoraTabIndex();
    run.extraList = table.ExtraListTabIndex();
    run.blocks.reserve(table.Grids().size());
    for (int g = 0; g < static_cast<int>(table.Grids().size()); ++g)
        run.blocks.push_back(std::move(table.grid(g)));
    if (run.lexmora != -1) {
        run.lineBreaks = table.Memorazr();
        run.terminators = table.Memookon();
    }
    if (run.extraList != -1) {
        run.extraListText = table.OtherMemo();
        run.firstC = table.FirstC();
        run.secondC = table.SecondC();
    }
    table.ResetTable();
    return run;
}

void appendTabs(TableModel& table, TabRun&& run)
{
    if (run.captions.empty())
        return;
    const int base = table.tabCount();
    for (int i = 0; i < static_cast<int>(run.captions.size()); ++i) {
        if (i == run.lexmora)
            table.SetLexmoraTab(false, base + i);
        else if (i == run.extraList)
            table.SetExtraListTab(false, base + i);
        else
            table.AddGrid();
    }
    table.AppendTabs(std::move(run.captions));
    const std::size_t first = table.Grids().size() - run.blocks.size();
    for (std::size_t k = 0; k < run.blocks.size(); ++k)
        table.grid(static_cast<int>(first + k)) = std::move(run.blocks[k]);
    if (run.lexmora != -1) {
        table.setMemorazr(std::move(run.lineBreaks));
        table.setMemookon(std::move(run.terminators));
    }
    if (run.extraList != -1) {
        table.setOtherMemo(std::move(run.extraListText));
        table.setEmptyCellsRange(std::move(run.firstC), std::move(run.secondC));
    }
    run = TabRun{};
}

TabRun takeTab(TableModel& table, int t)
{
    const bool lexmora = t == table.LexmoraTabIndex();
    const bool extra = t == table.ExtraListTabIndex();
    TableModel::RemovedTab removed = table.removeTab(t);
    TabRun run;
    run.captions.push_back(std::move(removed.caption));
    if (lexmora) {
        run.lexmora = 0;
        run.lineBreaks = std::move(removed.lineBreaks);
        run.terminators = std::move(removed.terminators);
    } else if (extra) {
        run.extraList = 0;
        run.extraListText = std::move(removed.extraList);
        run.firstC = std::move(removed.firstC);
        run.secondC = std::move(removed.secondC);
    } else {
        run.blocks.push_back(std::move(removed.block));
    }
    return run;
}

TabRun takeTabsFrom(TableModel& table, int first)
{
    const int count = table.tabCount() - first;
    if (count <= 0)
        return {};
    if (count == 1)
        return takeTab(table, first);
    TabRun head = takeAllTabs(table);
    if (first == 0)
        return head;
    TabRun tail;
    const auto at = static_cast<std::ptrdiff_t>(first);
    tail.captions.assign(std::make_move_iterator(head.captions.begin() + at),
                         std::make_move_iterator(head.captions.end()));
    head.captions.resize(static_cast<std::size_t>(first));
    const auto headBlocks = static_cast<std::ptrdiff_t>(first - (head.lexmora != -1 && head.lexmora < first)
                                                        - (head.extraList != -1 && head.extraList < first));
    tail.blocks.assign(std::make_move_iterator(head.blocks.begin() + headBlocks),
                       std::make_move_iterator(head.blocks.end()));
    head.blocks.resize(static_cast<std::size_t>(headBlocks));
    if (head.lexmora >= first) {
        tail.lexmora = head.lexmora - first;
        tail.lineBreaks = std::move(head.lineBreaks);
        tail.terminators = std::move(head.terminators);
        head.lexmora = -1;
    }
    if (head.extraList >= first) {
        tail.extraList = head.extraList - first;
        tail.extraListText = std::move(head.extraListText);
        tail.firstC = std::move(head.firstC);
        tail.secondC = std::move(head.secondC);
        head.extraList = -1;
    }
    appendTabs(table, std::move(head));
    return tail;
}

} // namespace tabrix
