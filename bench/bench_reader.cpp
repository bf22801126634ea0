// Reading generated tables into the model: lines per second, memory held by the model, peak RSS.
// Run one case per process for a meaningful peak: bench/run-reader does that.

#include "document/table_model.h"
#include "document/table_reader.h"
#include "memory.h"
#include "table_generator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tabrix;

void BM_ReadTableLines(benchmark::State& state)
{
    const auto entries = static_cast<std::size_t>(state.range(0));
    const auto blocks = static_cast<std::size_t>(state.range(1));
    const LineList lines = bench::generateTableLines(entries, blocks);

    std::size_t modelBytes = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapBytesInUse();
        auto table = std::make_unique<TableModel>();
        ReadTableLines(*table, lines);
        benchmark::DoNotOptimize(table->tabCount());
        state.PauseTiming();   // measuring and freeing the table is not part of reading it
        modelBytes = bench::heapBytesInUse() - before;
        table.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(entries),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["model_MiB"] = static_cast<double>(modelBytes) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_ReadTableLines)
    ->Args({7'000, 60})
    ->Args({1'000'000, 4'096})
    ->Args({32'768 * 256, 32'768})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A table of 32,768 empty blocks, as a range add makes it: the blocks and their captions.
void BM_EmptyBlocks(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapBytesInUse();
        TableModel table;
        TArrayOfWideString captions;
        for (int i = 0; i < 32'768; ++i) {
            table.AddGrid();
            captions.push_back(u"8000**");
        }
        table.AppendTabs(std::move(captions));
        bytes = bench::heapBytesInUse() - before;
        benchmark::DoNotOptimize(table.tabCount());
    }
    state.counters["model_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_EmptyBlocks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
