// "Fill Cells" over a whole block through the main window (255 characters, one a cell, and the
// cells emptied again with count 0), in a table of one block and of 32,768 blocks: the cost must
// not grow with the number of blocks.

#include "bench_window.h"
#include "grid/ui/grid_image.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FillAndEmptyBlock(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    tabrix::BenchWindow bench;
    tabrix::TMainForm& window = bench.form();
    bench.addBlocks(blocks, [](int, tabrix::TGrid& grid) { grid.setCell(0x41, u"A"); });
    window.tabs().TntPageControlChange(blocks / 2);
    QString text;
    for (int c = 0; c < 255; ++c)
        text += QChar(0x4E00 + c);
    tabrix::GridSelection& selection = window.grid().GridImage->selection();
    for (auto _ : state) {
        selection.RealSelected.reset();
        selection.RealSelected[0] = true;
        selection.LSC = selection.CSC = 0;
        window.fill().FillFromText({}, QStringLiteral("1"), text);   // cells 00 to FE
        window.fill().FillFromText({}, QStringLiteral("0"), text);   // count 0: from 00 to FF, emptied
        window.grid().GridImage->repaint();
    }
}
BENCHMARK(BM_FillAndEmptyBlock)->ArgName("blocks")->Arg(1)->Arg(32768)->Unit(benchmark::kMicrosecond);

} // namespace
