// The history of changes and the search over a whole table:
//   BM_FillSteps           1,000 fills of all 256 cells of a block recorded as steps: time, and the
//                          history's bytes (history_MiB) beside the heap it grew by (heap_MiB)
//   BM_DeleteAll           Delete All recorded, in tables of 4,096 and 32,768 full blocks and of
//   BM_UndoDeleteAll       32,768 one-cell blocks, and its undo: both follow the tabs, not the cells
//   BM_FindFullTable       every cell of 32,768 full blocks searched, contains or whole cell

#include "document/edit_history.h"
#include "commands/table_search.h"
#include "document/hex.h"
#include "memory.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace {

using namespace tabrix;

// Blocks 8000**, 8001**, ... with the first `cells` cells each holding one Cyrillic letter.
std::unique_ptr<TableModel> makeTable(int blocks, int cells)
{
    auto table = std::make_unique<TableModel>();
    TArrayOfWideString captions;
    captions.reserve(static_cast<std::size_t>(blocks));
    for (int b = 0; b < blocks; ++b) {
        TGrid& grid = table->grid(table->AddGrid());
        for (int c = 0; c < cells; ++c)
            grid.setCell(c, std::u16string(1, static_cast<char16_t>(0x0410 + (b + c) % 64)));
        captions.push_back(hexDigits(static_cast<std::uint32_t>(0x8000 + b), 4) + u"**");
    }
    table->AppendTabs(std::move(captions));
    return table;
}

TableModel& sharedTable(int blocks, int cells)
{
    static std::map<std::pair<int, int>, std::unique_ptr<TableModel>> tables;
    auto& table = tables[{blocks, cells}];
    if (!table)
        table = makeTable(blocks, cells);
    return *table;
}

void BM_FillSteps(benchmark::State& state)
{
    constexpr int kFills = 1000;
    double historyMiB = 0;
    double heapMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto table = makeTable(1, 0);
        auto history = std::make_unique<EditHistory>();
        const std::size_t heapBefore = bench::heapBytesInUse();
        state.ResumeTiming();
        for (int fill = 0; fill < kFills; ++fill) {
            // Alternately Cyrillic and kana, so that every fill changes all 256 cells.
            const char16_t first = fill % 2 ? u'\u30A1' : u'\u0410';
            const TGrid before = table->grid(0);
            for (int c = 0; c < TGrid::kCells; ++c)
                table->grid(0).setCell(c, std::u16string(1, static_cast<char16_t>(first + c % 64)));
            history->recordCells(u"Fill Cells", 0, CellChanges::between(before, table->grid(0)));
        }
        state.PauseTiming();
        historyMiB = static_cast<double>(history->memoryBytes()) / 1048576.0;
        heapMiB = static_cast<double>(bench::heapBytesInUse() - heapBefore) / 1048576.0;
        history.reset();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["history_MiB"] = historyMiB;
    state.counters["heap_MiB"] = heapMiB;
}
BENCHMARK(BM_FillSteps)->Unit(benchmark::kMillisecond);

void BM_DeleteAll(benchmark::State& state)
{
    TableModel& table = sharedTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        EditHistory history;
        benchmark::DoNotOptimize(DeleteAll(table, history));
        state.PauseTiming();
        (void)history.undo(table);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAll)->Args({4096, 256})->Args({32768, 256})->Args({32768, 1})->Unit(benchmark::kMillisecond);

void BM_UndoDeleteAll(benchmark::State& state)
{
    TableModel& table = sharedTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        EditHistory history;
        (void)DeleteAll(table, history);
        state.ResumeTiming();
        benchmark::DoNotOptimize(history.undo(table));
    }
}
BENCHMARK(BM_UndoDeleteAll)->Args({4096, 256})->Args({32768, 256})->Args({32768, 1})->Unit(benchmark::kMillisecond);

void BM_FindFullTable(benchmark::State& state)
{
    const TableModel& table = sharedTable(32768, 256);
    CellMatches matches;
    for (auto _ : state) {
        matches.search(table, u"Я", state.range(0) != 0);   // one cell in 64
        benchmark::DoNotOptimize(matches.count());
    }
    state.counters["matches"] = matches.count();
}
BENCHMARK(BM_FindFullTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
