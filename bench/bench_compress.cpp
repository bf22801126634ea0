// The compressor on English-like scripts through a one-byte ASCII table with a line-break code:
// 1 MiB and 4 MiB with 1,024 free two-byte codes (the time must grow about as the script does), and
// on 259 KB with 128 free one-byte codes: pairs only, the classic most-frequent-pair choice, and
// entries of up to 8 characters (counters: the bytes before and after, the share saved).
// bench/run-compress prints the medians and the ratios.

#include "use/script_compressor.h"
#include "use/table_codes.h"
#include "use/table_encoder.h"

#include "../tests/use/script_fixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tabrix;

TableSet asciiTable()
{
    TableCodes codes;
    for (int c = 0x20; c < 0x7F; ++c) {
        TableCode code;
        code.bytes.assign(1, static_cast<char>(c));
        code.text.assign(1, static_cast<char16_t>(c));
        codes.codes.push_back(std::move(code));
    }
    codes.lineBreaks.push_back({"\x0A", 0});
    TableSet set;
    set.tables.push_back(std::move(codes));
    return set;
}

std::vector<std::string> codesOf(const char* ranges)
{
    std::vector<CodeRange> parsed;
    std::string error;
    (void)parseCodeRanges(ranges, parsed, error);
    return findFreeCodes(asciiTable().tables.front(), parsed).codes;
}

void report(benchmark::State& state, const CompressResult& result)
{
    state.counters["before"] = static_cast<double>(result.before);
    state.counters["after"] = static_cast<double>(result.after);
    state.counters["saved_pct"] = 100.0 * (static_cast<double>(result.before) - static_cast<double>(result.after))
        / static_cast<double>(result.before);
    state.counters["entries"] = static_cast<double>(result.entries.size());
    // The counters print six digits; the label keeps the exact sizes.
    state.SetLabel(std::to_string(result.before) + " " + std::to_string(result.after));
}

void BM_Compress1024Codes(benchmark::State& state)
{
    const TableSet table = asciiTable();
    const std::u16string script = testing::englishText(static_cast<std::size_t>(state.range(0)) << 20);
    const std::vector<std::string> codes = codesOf("8000-83FF");
    CompressResult result;
    for (auto _ : state)
        result = compressScripts(table, {script}, codes, {});
    report(state, result);
}
BENCHMARK(BM_Compress1024Codes)->Arg(1)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

constexpr std::size_t kFiguresScript = 259'000;

void compress128(benchmark::State& state, std::size_t maxLength)
{
    const TableSet table = asciiTable();
    const std::u16string script = testing::englishText(kFiguresScript);
    const std::vector<std::string> codes = codesOf("80-FF");
    CompressOptions options;
    options.maxLength = maxLength;
    CompressResult result;
    for (auto _ : state)
        result = compressScripts(table, {script}, codes, options);
    report(state, result);
}

void BM_Pairs128(benchmark::State& state)
{
    compress128(state, 2);
}
BENCHMARK(BM_Pairs128)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Substrings128(benchmark::State& state)
{
    compress128(state, 8);
}
BENCHMARK(BM_Substrings128)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The classic choice, its pairs at the same codes, measured by the same encoder.
void BM_ClassicPairs128(benchmark::State& state)
{
    const TableSet table = asciiTable();
    const std::u16string script = testing::englishText(kFiguresScript);
    const std::vector<std::string> codes = codesOf("80-FF");
    CompressResult result;
    for (auto _ : state) {
        const std::vector<std::u16string> pairs = testing::classicPairs(script, codes.size());
        result.entries.clear();
        for (std::size_t i = 0; i < pairs.size(); ++i)
            result.entries.push_back({codes[i], pairs[i], 0});
        const TableEncoder before(table);
        const TableEncoder after(withEntries(table, result.entries));
        result.before = encodedSize(before, {script}, EncodeMode::LongestPrefix);
        result.after = encodedSize(after, {script}, EncodeMode::LongestPrefix);
    }
    report(state, result);
}
BENCHMARK(BM_ClassicPairs128)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
