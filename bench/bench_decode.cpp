// Decoding game data through a table: a 932 table of 7,000 codes (the one-byte block and the
// first two-byte blocks of code page 932, plus a line-break code and a terminator) over 10 MB of
// bytes drawn from its codes, beside the code page layer decoding the same bytes as 932; and the
// same with the line break and terminator as another dialect's special codes.
// bench/run-decode prints MB/s and the ratio.

#include "document/table_model.h"
#include "text/codepage.h"
#include "use/code_page_table.h"
#include "use/table_codes.h"
#include "use/table_decoder.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace tabrix;

constexpr std::size_t kCodes = 7'000;
constexpr std::size_t kDataBytes = 10'000'000;

TableCodes tableCodes()
{
    TableModel table;
    (void)generateCodePageTable(932, table);
    TableCodes codes = collectTableCodes(table);
    codes.codes.resize(kCodes);
    codes.lineBreaks.push_back({"\x0A", 0});
    codes.terminators.push_back({std::string(1, '\0'), 0});
    return codes;
}

// Text of a game: codes of the table, a line break every 40 codes or so, a terminator every 200.
std::string gameData(const TableCodes& codes)
{
    std::mt19937 random(932);
    std::uniform_int_distribution<std::size_t> pick(0, codes.codes.size() - 1);
    std::string data;
    data.reserve(kDataBytes + 8);
    for (std::size_t n = 0; data.size() < kDataBytes; ++n) {
        data += codes.codes[pick(random)].bytes;
        if (n % 40 == 39)
            data += '\x0A';
        if (n % 200 == 199)
            data += '\0';
    }
    data.resize(kDataBytes);
    return data;
}

const TableCodes& sharedCodes()
{
    static const TableCodes codes = tableCodes();
    return codes;
}

const std::string& sharedData()
{
    static const std::string data = gameData(sharedCodes());
    return data;
}

void BM_TableDecode(benchmark::State& state)
{
    const TableDecoder decoder(sharedCodes());
    const std::string& data = sharedData();
    std::u16string text;
    for (auto _ : state) {
        text.clear();
        decoder.decode(data, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_TableDecode)->Unit(benchmark::kMillisecond);

// The same bytes with the line break and the terminator as another dialect's line-break code and
// end token ("*0A", "/00"): the path that special codes take.
void BM_TableDecodeOtherDialect(benchmark::State& state)
{
    TableCodes codes = sharedCodes();
    codes.lineBreaks.clear();
    codes.terminators.clear();
    codes.specials.push_back({SpecialKind::LineBreak, "\x0A", u"", 0, u""});
    codes.specials.push_back({SpecialKind::End, std::string(1, '\0'), u"", 0, u""});
    codes.dollarEscapes = true;
    const TableDecoder decoder(codes);
    const std::string& data = sharedData();
    std::u16string text;
    for (auto _ : state) {
        text.clear();
        decoder.decode(data, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_TableDecodeOtherDialect)->Unit(benchmark::kMillisecond);

// The same bytes through the code page layer: what decoding costs without a table.
void BM_CodePageDecode932(benchmark::State& state)
{
    const std::string& data = sharedData();
    for (auto _ : state) {
        std::u16string text = decodeBytes(932, data);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_CodePageDecode932)->Unit(benchmark::kMillisecond);

void BM_BuildDecoder(benchmark::State& state)
{
    for (auto _ : state) {
        TableDecoder decoder(sharedCodes());
        benchmark::DoNotOptimize(&decoder);
    }
}
BENCHMARK(BM_BuildDecoder)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
