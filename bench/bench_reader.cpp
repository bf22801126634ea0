// Reading generated tables into the model: lines per second, memory held by the model, peak RSS.
// Run one case per process for a meaningful peak: bench/run-reader does that.
//
//   bench_reader --write FILE ENTRIES BLOCKS   writes a generated table as UTF-8 and exits

#include "document/table_model.h"
#include "document/table_reader.h"
#include "memory.h"
#include "table_generator.h"
#include "text/cp_string_list.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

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
    ->Args({1'000'000, 32'768})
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

// 32,768 blocks of one one-character cell each: what a block that holds almost nothing costs.
void BM_OneCellBlocks(benchmark::State& state)
{
    const LineList lines = bench::generateTableLines(32'768, 32'768);
    std::size_t bytes = 0;
    std::size_t blockBytes = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapBytesInUse();
        auto table = std::make_unique<TableModel>();
        ReadTableLines(*table, lines);
        state.PauseTiming();
        bytes = bench::heapBytesInUse() - before;
        blockBytes = table->grid(0).memoryBytes();
        table.reset();
        state.ResumeTiming();
    }
    state.counters["model_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["B/block"] = static_cast<double>(bytes) / 32'768.0;
    state.counters["store_B"] = static_cast<double>(blockBytes);
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_OneCellBlocks)->Unit(benchmark::kMillisecond);

int writeTable(const char* file, const char* entries, const char* blocks)
{
    TCPStringList list;
    list.lines = bench::generateTableLines(std::stoul(entries), std::stoul(blocks));
    std::string error;
    if (!list.SaveToFileExAdv(file, 65001, false, &error)) {
        std::cerr << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--write") == 0)
        return writeTable(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
