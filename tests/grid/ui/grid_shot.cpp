// Opens the editor on a table, selects cells as a user would (a drag and two Ctrl presses) and
// saves a screenshot of the whole screen, for looking at the grid under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/grid_shot tests/data/grid-sample.tbl shot.png

#include "app/main_window.h"
#include "grid/ui/grid_image.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tabrix;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: grid_shot TABLE PNG\n", stderr);
        return 2;
    }
    QTemporaryDir dir;
    MainFormSetup setup;
    setup.programDir = dir.path();
    setup.configFile = dir.filePath(QStringLiteral("config.ini"));
    setup.arguments = {arguments.at(1)};
    TMainForm window(std::move(setup));
    window.move(0, 0);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        QTest::qWait(500);

    TGridImage* grid = window.GridImage;
    const auto at = [grid](int cell) { return grid->GetCoordFromCell(cell, false) + QPoint(4, 4); };
    QTest::mousePress(grid, Qt::LeftButton, {}, at(0x44));
    QTest::mouseMove(grid, at(0x4A));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at(0x4A));
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x62));
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x91));
    QTest::qWait(500);

    const QPixmap shot = window.screen()->grabWindow(0);
    window.table().TableSaved = true;
    if (!shot.save(arguments.at(2))) {
        std::fputs("the screenshot could not be saved\n", stderr);
        return 1;
    }
    return 0;
}
