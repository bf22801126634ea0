// The tab commands through the main window, with the tab row, the selector and the shown tab
// following: adding the range 0000 to 7FFF to an empty table, and deleting, renaming and dragging
// one tab of a table of 60 or 32,768 blocks whose blocks hold cells.

#include "app/tab_row.h"
#include "bench_window.h"
#include "document/tab_commands.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct Window : tabrix::BenchWindow {
    // Blocks 8000**, 8001**, ... each with 64 cells, and the two special tabs among them.
    void fill(int blocks)
    {
        form().document().buildTable([&](tabrix::TableModel& table) {
            tabrix::TArrayOfWideString captions;
            for (int b = 0; b < blocks; ++b) {
                tabrix::TGrid& grid = table.grid(table.AddGrid());
                for (int c = 0; c < 256; c += 4)
                    grid.setCell(c, u"\u30A2");
                captions.push_back(blockCaption(b));
                if (b == 10) {
                    table.SetLexmoraTab(false, static_cast<int>(captions.size()));
                    captions.emplace_back(tabrix::kLexmoraCaption);
                }
            }
            table.SetExtraListTab(false, static_cast<int>(captions.size()));
            captions.emplace_back(tabrix::kExtraListCaption);
            table.AppendTabs(std::move(captions));
        });
        form().tabs().ShowActiveTab(true);
    }

    void choose(int tab)
    {
        form().document().setCurrentTab(tab);
        form().tabs().ShowActiveTab(true);
    }
};

void BM_AddRange0000To7FFF(benchmark::State& state)
{
    Window window;
    window->tabs().FirstValue->setText(QStringLiteral("0000"));
    window->tabs().SecondValue->setText(QStringLiteral("7FFF"));
    for (auto _ : state) {
        window->tabs().AddTabButton->click();
        window->repaint();
        state.PauseTiming();
        if (window->table().tabCount() != 32768)
            state.SkipWithError("the range was not added");
        window->tabs().DelAllTabs->click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddRange0000To7FFF)->Unit(benchmark::kMillisecond);

// Deletes the tab in the middle; the deleted block is put back at the end untimed.
void BM_DeleteActive(benchmark::State& state)
{
    Window window;
    const int blocks = static_cast<int>(state.range(0));
    window.fill(blocks);
    for (auto _ : state) {
        state.PauseTiming();
        window.choose(window->table().tabCount() / 2);
        state.ResumeTiming();
        window->tabs().DeleteActiveButton->click();
        state.PauseTiming();
        window->document().buildTable([&](tabrix::TableModel& table) {
            table.AddGrid();
            table.AddTabCaption(u"7000**");
            table.renameTab(table.tabCount() - 1,
                            tabrix::hexDigits(static_cast<std::uint32_t>(state.iterations()), 6) + u"**");
        });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteActive)->Arg(60)->Arg(32768)->Unit(benchmark::kMicrosecond);

// Change Type of the tab in the middle, to and fro between two captions.
void BM_ChangeType(benchmark::State& state)
{
    Window window;
    window.fill(static_cast<int>(state.range(0)));
    window.choose(window->table().tabCount() / 2);
    bool flip = false;
    for (auto _ : state) {
        window->tabs().FirstValue->setText(flip ? QStringLiteral("A0") : QStringLiteral("A1"));
        flip = !flip;
        window->tabs().ChangeTabButton->click();
    }
}
BENCHMARK(BM_ChangeType)->Arg(60)->Arg(32768)->Unit(benchmark::kMicrosecond);

// One step of a drag: the tab in the middle moves one place, right then back left.
void BM_DragOneStep(benchmark::State& state)
{
    Window window;
    window.fill(static_cast<int>(state.range(0)));
    const int middle = window->table().tabCount() / 2;
    window.choose(middle);
    bool right = true;
    for (auto _ : state) {
        emit window->tabs().TabControl->dragOver(right ? middle + 1 : middle);
        right = !right;
    }
}
BENCHMARK(BM_DragOneStep)->Arg(60)->Arg(32768)->Unit(benchmark::kMicrosecond);

} // namespace
