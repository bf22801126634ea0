// Opening a 1,000,000-entry table (4,096 blocks) saved in 1251, 932 and UTF-16 LE: the whole of
// TCPStringList::LoadFromFl (read, detect, decode, split into lines), and the decoding alone; the
// 1251 and 932 tables once more without their "cpNNNN" line, and the detection that finds it.
// bench/run-codepage runs it beside iconv converting the same files.
//
//   bench_codepage --write-tables DIR   writes the three files into DIR and exits
//   bench_codepage [benchmark flags]    uses $TABRIX_BENCH_TABLES (default /tmp/tabrix-bench-tables)

#include "document/table_model.h"
#include "document/table_reader.h"
#include "table_generator.h"
#include "text/codepage.h"
#include "text/cp_string_list.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

namespace {

using namespace tabrix;

constexpr std::size_t kEntries = 1'000'000;
constexpr std::size_t kBlocks = 4'096;

struct TableFile {
    const char* name;
    std::uint16_t codePage;
    bench::Script script;
};

constexpr TableFile kFiles[] = {
    {"table-1251.tbl", 1251, bench::Script::Cyrillic},
    {"table-932.tbl", 932, bench::Script::Japanese},
    {"table-1200.tbl", 1200, bench::Script::Cyrillic},
};

// The same tables without their "cpNNNN" line: the code page is found from the text.
constexpr TableFile kPlainFiles[] = {
    {"table-1251-plain.tbl", 1251, bench::Script::Cyrillic},
    {"table-932-plain.tbl", 932, bench::Script::Japanese},
};

std::filesystem::path tableFolder()
{
    const char* folder = std::getenv("TABRIX_BENCH_TABLES");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp/tabrix-bench-tables";
}

int writeTables(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const TableFile& file : kFiles) {
        TCPStringList list;
        list.lines = bench::generateTableLines(kEntries, kBlocks, file.script);
        std::string error;
        if (!list.SaveToFileExAdv(folder / file.name, file.codePage, true, &error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }
    for (const TableFile& file : kPlainFiles) {
        TCPStringList list;
        list.lines = bench::generateTableLines(kEntries, kBlocks, file.script);
        std::string error;
        if (!list.SaveToFileExAdv(folder / file.name, file.codePage, false, &error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }
    return 0;
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loading: read, detect (or find the mark or cp line), decode and split.
void loadTable(benchmark::State& state, const TableFile& file)
{
    const std::filesystem::path path = tableFolder() / file.name;
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("run with --write-tables first");
        return;
    }
    state.SetLabel(std::to_string(file.codePage));
    for (auto _ : state) {
        TCPStringList list;
        if (!list.LoadFromFl(path, 0) || list.LastCodePage != file.codePage || list.lines.size() < kEntries)
            state.SkipWithError("the table did not load in its code page");
        benchmark::DoNotOptimize(list.lines.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void BM_LoadTable(benchmark::State& state)
{
    loadTable(state, kFiles[state.range(0)]);
}
BENCHMARK(BM_LoadTable)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening as the editor does: the file loaded, then read into an empty table.
void BM_OpenTable(benchmark::State& state)
{
    const TableFile& file = kFiles[state.range(0)];
    const std::filesystem::path path = tableFolder() / file.name;
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("run with --write-tables first");
        return;
    }
    state.SetLabel(std::to_string(file.codePage));
    for (auto _ : state) {
        auto table = std::make_unique<TableModel>();
        {
            TCPStringList list;
            if (!list.LoadFromFl(path, 0) || list.LastCodePage != file.codePage)
                state.SkipWithError("the table did not load as written");
            ReadTableLines(*table, list.lines);
        }
        benchmark::DoNotOptimize(table->tabCount());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTable)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Finding the code page of a table that names none: the detection alone weighs a bounded sample,
// so its time does not grow with the file; the load is read, detect, decode and split.
void BM_DetectCodePage(benchmark::State& state)
{
    const TableFile& file = kPlainFiles[state.range(0)];
    const std::string bytes = readBytes(tableFolder() / file.name);
    if (bytes.empty()) {
        state.SkipWithError("run with --write-tables first");
        return;
    }
    state.SetLabel(std::to_string(file.codePage));
    // Detection remembers its last answer: the same bytes, one behind an empty first line, take
    // turns so that each call weighs them.
    const std::string shifted = "\n" + bytes;
    for (const std::string* input : {&bytes, &shifted}) {
        if (TCPStringList::FindCodePage(*input).codePage != file.codePage)   // builds the code pages' tables
            state.SkipWithError("the table's code page was not found");
    }
    bool turn = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TCPStringList::FindCodePage(turn ? shifted : bytes).codePage);
        turn = !turn;
    }
}
BENCHMARK(BM_DetectCodePage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPlainTable(benchmark::State& state)
{
    loadTable(state, kPlainFiles[state.range(0)]);
}
BENCHMARK(BM_LoadPlainTable)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeBytes(benchmark::State& state)
{
    const TableFile& file = kFiles[state.range(0)];
    const std::string bytes = readBytes(tableFolder() / file.name);
    if (bytes.empty()) {
        state.SkipWithError("run with --write-tables first");
        return;
    }
    state.SetLabel(std::to_string(file.codePage));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeBytes(file.codePage, bytes).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeBytes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save check asks once per character of the table.
void BM_IsCharInCodePage(benchmark::State& state)
{
    const auto codePage = static_cast<std::uint16_t>(state.range(0));
    (void)IsCharInCodePage(u'A', codePage);   // builds the table outside the timing
    for (auto _ : state) {
        std::size_t representable = 0;
        for (std::uint32_t i = 0; i < kEntries; ++i)
            representable += IsCharInCodePage(static_cast<char16_t>(0x3000 + i % 0x7000), codePage);
        benchmark::DoNotOptimize(representable);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntries));
}
// 1251 and 936: the smallest and the largest Windows table; 866: a table built from ICU.
BENCHMARK(BM_IsCharInCodePage)->Arg(1251)->Arg(932)->Arg(936)->Arg(866)->Unit(benchmark::kMillisecond);

void BM_SaveBytes(benchmark::State& state)
{
    const TableFile& file = kFiles[state.range(0)];
    TCPStringList list;
    list.lines = bench::generateTableLines(kEntries, kBlocks, file.script);
    state.SetLabel(std::to_string(file.codePage));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.toBytes(file.codePage, true).data());
}
BENCHMARK(BM_SaveBytes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-tables") == 0)
        return writeTables(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
