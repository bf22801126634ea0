// What the first use of a code page costs: building its lookup tables, from Windows' generated
// tables (1251, 932, 936) or by probing an ICU converter (866).
//
//   bench_code_page_tables [benchmark flags]

#include "text/code_page_codec.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CreateCodec(benchmark::State& state)
{
    const auto codePage = static_cast<std::uint16_t>(state.range(0));
    for (auto _ : state) {
        auto codec = tabrix::createCodec(codePage);
        if (!codec)
            state.SkipWithError("no converter");
        benchmark::DoNotOptimize(codec.get());
    }
}
BENCHMARK(BM_CreateCodec)->Arg(1251)->Arg(932)->Arg(936)->Arg(866)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
