// What the editor holds after opening a table: resident memory before and after OpenTable, and
// the time from the call to the first tab shown. One table per process, so that the figures are
// that table's own.
//
//   bench_open_memory FILE

#include "app/main_window.h"
#include "memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using tabrix::bench::residentMiB;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_open_memory FILE\n");
        return 2;
    }
    QTemporaryDir dir;
    tabrix::MainFormSetup setup;
    setup.programDir = dir.path();
    setup.configFile = dir.filePath(QStringLiteral("config.ini"));
    tabrix::TMainForm window(std::move(setup));
    window.show();
    QApplication::processEvents();
    const double before = residentMiB();

    QElapsedTimer timer;
    timer.start();
    if (!window.files().OpenTable(QString::fromLocal8Bit(argv[1]), false))
        return 1;
    window.repaint();
    QApplication::processEvents();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    std::printf("window_MiB %.1f  after_open_MiB %.1f  open_ms %.1f  tabs %d\n", before, residentMiB(), ms,
                window.table().tabCount());
    return 0;
}
