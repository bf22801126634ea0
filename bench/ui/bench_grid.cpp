// The grid's drawing: all 256 cells and one cell, at the narrowest cell width and at the widest the
// track bar allows on a 1920-pixel screen, with Cyrillic and with CJK texts; and switching between
// two block tabs of a table of 60 and of 32,768 blocks through the main window.

#include "bench_window.h"
#include "document/table_document.h"
#include "grid/ui/grid_image.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

constexpr int kWidestOn1920 = (1920 - 10) / 17;

// Cyrillic letters, or kanji in pairs: every cell holds text, as in a full table.
tabrix::TGrid fullBlock(bool cjk)
{
    tabrix::TGrid block;
    for (int c = 0; c < 256; ++c) {
        if (cjk)
            block.setCell(c, std::u16string{static_cast<char16_t>(0x6F22 + c), static_cast<char16_t>(0x5B57 + c)});
        else
            block.setCell(c, std::u16string{static_cast<char16_t>(0x0410 + c % 64)});
    }
    return block;
}

struct ShownGrid {
    tabrix::TableDocument document;
    tabrix::TGridImage grid;

    ShownGrid(int cellWidth, bool cjk)
    {
        document.buildTable([&](tabrix::TableModel& table) {
            table.AddGrid();
            table.AppendTabs({u"81**"});
            table.grid(0) = fullBlock(cjk);
        });
        grid.setDocument(&document);
        grid.setCurGrid(0);
        grid.show();
        grid.setCellWidth(cellWidth);
        for (int c = 0; c < 256; c += 3)   // a third of the cells selected
            grid.selection().RealSelected[c] = true;
    }
};

void BM_DrawCells(benchmark::State& state)
{
    ShownGrid shown(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        shown.grid.DrawCells();
        benchmark::DoNotOptimize(shown.grid.image().constBits());
    }
}
BENCHMARK(BM_DrawCells)->ArgNames({"width", "cjk"})->ArgsProduct({{18, kWidestOn1920}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_DrawCell(benchmark::State& state)
{
    ShownGrid shown(static_cast<int>(state.range(0)), state.range(1) != 0);
    int cell = 0;
    for (auto _ : state) {
        shown.grid.DrawCell(cell, cell % 2 == 0);
        cell = (cell + 37) % 256;
        benchmark::DoNotOptimize(shown.grid.image().constBits());
    }
}
BENCHMARK(BM_DrawCell)->ArgNames({"width", "cjk"})->ArgsProduct({{18, kWidestOn1920}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Switching tabs shows the other block: the cost must not grow with the number of blocks.
void BM_SwitchBlockTabs(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    tabrix::BenchWindow bench;
    tabrix::TMainForm& window = bench.form();
    bench.addBlocks(blocks, [](int b, tabrix::TGrid& grid) { grid = fullBlock(b % 2 != 0); });
    window.tabs().TntPageControlChange(0);
    const int other = blocks / 2;
    int next = other;
    for (auto _ : state) {
        window.tabs().TntPageControlChange(next);
        window.grid().GridImage->repaint();
        next = next == 0 ? other : 0;
    }
}
BENCHMARK(BM_SwitchBlockTabs)->ArgName("blocks")->Arg(60)->Arg(32768)->Unit(benchmark::kMicrosecond);

} // namespace
