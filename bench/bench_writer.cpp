// Saving the 1,000,000-entry table: FindLostCharacters, BuildTableLines and the whole SaveTable
// (conversion and the safe write included), in 1251 and 932. bench/run-writer sets iconv beside it.

#include "document/table_model.h"
#include "document/table_reader.h"
#include "document/table_writer.h"
#include "table_generator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace tabrix;

constexpr std::size_t kEntries = 1'000'000;
constexpr std::size_t kBlocks = 4'096;

// One table per script, built once for all benchmarks of that script.
const TableModel& table(bench::Script script)
{
    static std::unique_ptr<TableModel> tables[2];
    auto& slot = tables[static_cast<int>(script)];
    if (!slot) {
        slot = std::make_unique<TableModel>();
        ReadTableLines(*slot, bench::generateTableLines(kEntries, kBlocks, script));
    }
    return *slot;
}

bench::Script scriptOf(std::uint16_t codePage)
{
    return codePage == 932 ? bench::Script::Japanese : bench::Script::Cyrillic;
}

void setLinesPerSecond(benchmark::State& state)
{
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kEntries),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FindLostCharacters(benchmark::State& state)
{
    const auto codePage = static_cast<std::uint16_t>(state.range(0));
    const TableModel& t = table(scriptOf(codePage));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindLostCharacters(t, codePage));
    setLinesPerSecond(state);
}
BENCHMARK(BM_FindLostCharacters)->Arg(1251)->Arg(932)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildTableLines(benchmark::State& state)
{
    const TableModel& t = table(bench::Script::Cyrillic);
    for (auto _ : state) {
        LineList lines;
        BuildTableLines(t, lines);
        benchmark::DoNotOptimize(lines.size());
    }
    setLinesPerSecond(state);
}
BENCHMARK(BM_BuildTableLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveTable(benchmark::State& state)
{
    const auto codePage = static_cast<std::uint16_t>(state.range(0));
    auto& t = const_cast<TableModel&>(table(scriptOf(codePage)));
    const auto file = std::filesystem::temp_directory_path() / ("tabrix_bench_save_" + std::to_string(codePage) + ".tbl");
    for (auto _ : state) {
        std::string error;
        if (SaveTable(t, file, false, codePage, {}, &error) != SaveOutcome::Saved)
            state.SkipWithError(error.c_str());
    }
    setLinesPerSecond(state);
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveTable)->Arg(1251)->Arg(932)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
