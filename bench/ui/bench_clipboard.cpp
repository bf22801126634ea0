// Pasting 256 lines into a whole block and clearing it again through the main window, in a table of
// one block and of 32,768 blocks: the cost must not grow with the number of blocks.

#include "bench_window.h"
#include "grid/ui/grid_image.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>

namespace {

void BM_PasteAndClearBlock(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    tabrix::BenchWindow bench;
    tabrix::TMainForm& window = bench.form();
    bench.addBlocks(blocks, [](int, tabrix::TGrid& grid) { grid.setCell(0x41, u"A"); });
    window.tabs().TntPageControlChange(blocks / 2);
    QStringList lines;
    for (int c = 0; c < 256; ++c)
        lines << QString(QChar(0x0410 + c % 64)) + QString::number(c, 16);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    tabrix::GridSelection& selection = window.grid().GridImage->selection();
    for (auto _ : state) {
        selection.RealSelected.reset();
        selection.RealSelected[0] = true;
        selection.LSC = selection.CSC = 0;
        window.clipboard().mniN16Click();   // As Lines paste from cell 00: all 256 cells
        selection.RealSelected.set();
        window.clipboard().NewClearButtonClick();
        window.grid().GridImage->repaint();
    }
}
BENCHMARK(BM_PasteAndClearBlock)->ArgName("blocks")->Arg(1)->Arg(32768)->Unit(benchmark::kMicrosecond);

} // namespace
