// The editor started on a table, as `tabrix FILE` starts: the process ends at the end of the first
// paint of the grid, printing its resident memory then and at its peak. Time it as a whole process
// (bench/run-open does, beside iconv decoding the same file).
//
//   bench_open_start FILE

#include "app/main_window.h"
#include "grid/ui/grid_image.h"
#include "memory.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process once the grid has painted itself with a table in the window: the event is
// seen before the widget handles it, so the end comes from a timer that runs after the paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const tabrix::TMainForm& window) : m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && qobject_cast<tabrix::TGridImage*>(watched) != nullptr
            && m_window.table().tabCount() > 0) {
            m_seen = true;
            QTimer::singleShot(0, [this] {
                const double now = tabrix::bench::residentMiB();
                // The kernel's peak can lag the size of a moment ago by a page or two.
                const double peak = std::max(now, tabrix::bench::peakResidentMiB());
                std::printf("resident_MiB %.1f  peak_MiB %.1f  tabs %d\n", now, peak, m_window.table().tabCount());
                std::fflush(stdout);
                std::_Exit(0);   // freeing the table is not part of opening it
            });
        }
        return false;
    }

private:
    const tabrix::TMainForm& m_window;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_open_start FILE\n");
        return 2;
    }
    // Settings, recent tables and journals of a folder of its own: nothing of a user's is read.
    QTemporaryDir dir;
    tabrix::MainFormSetup setup;
    setup.programDir = dir.path();
    setup.configFile = dir.filePath(QStringLiteral("config.ini"));
    setup.arguments << QString::fromLocal8Bit(argv[1]);
    tabrix::TMainForm window(std::move(setup));
    FirstPaint firstPaint(window);
    application.installEventFilter(&firstPaint);
    window.show();
    QTimer::singleShot(60'000, [] {
        std::fprintf(stderr, "bench_open_start: no grid painted with a table within a minute\n");
        std::_Exit(1);
    });
    return QApplication::exec();
}
