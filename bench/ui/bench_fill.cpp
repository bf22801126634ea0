// "Fill Cells" over a whole block through the main window (255 characters, one a cell, and the
// cells emptied again with count 0), in a table of one block and of 32,768 blocks: the cost must
// not grow with the number of blocks.

#include "app/main_window.h"
#include "grid/ui/grid_image.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QTemporaryDir>

namespace {

void BM_FillAndEmptyBlock(benchmark::State& state)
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
    QString text;
    for (int c = 0; c < 255; ++c)
        text += QChar(0x4E00 + c);
    tabrix::GridSelection& selection = window.GridImage->selection();
    for (auto _ : state) {
        selection.RealSelected.fill(false);
        selection.RealSelected[0] = true;
        selection.LSC = selection.CSC = 0;
        window.FillFromText({}, QStringLiteral("1"), text);   // cells 00 to FE
        window.FillFromText({}, QStringLiteral("0"), text);   // count 0: from 00 to FF, emptied
        window.GridImage->repaint();
    }
    window.table().TableSaved = true;
}
BENCHMARK(BM_FillAndEmptyBlock)->ArgName("blocks")->Arg(1)->Arg(32768)->Unit(benchmark::kMicrosecond);

} // namespace
