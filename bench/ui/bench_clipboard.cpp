// Pasting 256 lines into a whole block and clearing it again through the main window, in a table of
// one block and of 32,768 blocks: the cost must not grow with the number of blocks.

#include "app/main_window.h"
#include "grid/ui/grid_image.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

namespace {

void BM_PasteAndClearBlock(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    tabrix::MainFormSetup setup;
    setup.programDir = dir.path();
    setup.configFile = dir.filePath(QStringLiteral("config.ini"));
    tabrix::TMainForm window(std::move(setup));
    std::vector<std::u16string> captions;
    for (int i = 0; i < blocks; ++i) {
        window.table().AddGrid();
        window.table().grid(i).setCell(0x41, u"A");
        captions.push_back(QStringLiteral("%1**").arg(i + 0x8000, 4, 16, QLatin1Char('0')).toUpper().toStdU16String());
    }
    window.table().AppendTabs(std::move(captions));
    window.table().TableFileName = dir.filePath(QStringLiteral("t.tbl")).toStdU16String();
    window.show();
    window.TntPageControlChange(blocks / 2);
    QStringList lines;
    for (int c = 0; c < 256; ++c)
        lines << QString(QChar(0x0410 + c % 64)) + QString::number(c, 16);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    tabrix::GridSelection& selection = window.GridImage->selection();
    for (auto _ : state) {
        selection.RealSelected.fill(false);
        selection.RealSelected[0] = true;
        selection.LSC = selection.CSC = 0;
        window.mniN16Click();   // As Lines paste from cell 00: all 256 cells
        selection.RealSelected.fill(true);
        window.NewClearButtonClick();
        window.GridImage->repaint();
    }
    window.table().TableSaved = true;
}
BENCHMARK(BM_PasteAndClearBlock)->ArgName("blocks")->Arg(1)->Arg(32768)->Unit(benchmark::kMicrosecond);

} // namespace
