// Appending a whole table's worth of tabs (32,768, the most a table may have) and showing the
// first: to the tab row alone, and through the main window with its selector and page.

#include "app/main_window.h"
#include "app/tab_row.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int kTabs = 32768;

std::vector<std::u16string> prefixes()
{
    std::vector<std::u16string> captions;
    captions.reserve(kTabs);
    for (int i = 0; i < kTabs; ++i)
        captions.push_back(QStringLiteral("%1**").arg(i + 0x8000, 4, 16, QLatin1Char('0')).toUpper().toStdU16String());
    return captions;
}

void BM_TabRowAppendAndShowFirst(benchmark::State& state)
{
    std::vector<QString> captions;
    for (const std::u16string& caption : prefixes())
        captions.push_back(QString::fromStdU16String(caption));
    tabrix::TabRow row;
    row.resize(332, 353);
    row.show();
    for (auto _ : state) {
        row.clear();
        row.appendTabs(captions);
        row.setCurrentIndex(0);
        row.repaint();
    }
}
BENCHMARK(BM_TabRowAppendAndShowFirst)->Unit(benchmark::kMillisecond);

// What opening a table of 32,768 blocks costs the window: the blocks and captions enter the
// model, the tab row and the selector follow it, and the first tab is shown.
void BM_MainWindowAppendAndShowFirst(benchmark::State& state)
{
    const std::vector<std::u16string> captions = prefixes();
    QTemporaryDir dir;
    tabrix::MainFormSetup setup;
    setup.programDir = dir.path();
    setup.configFile = dir.filePath(QStringLiteral("config.ini"));
    tabrix::TMainForm window(std::move(setup));
    window.show();
    for (auto _ : state) {
        window.document().buildTable([&](tabrix::TableModel& table) {
            table.ResetTable();
            for (int i = 0; i < kTabs; ++i)
                table.AddGrid();
            table.AppendTabs(captions);
        });
        window.tabs().ShowActiveTab(true);
        window.repaint();
    }
}
BENCHMARK(BM_MainWindowAppendAndShowFirst)->Unit(benchmark::kMillisecond);

} // namespace
