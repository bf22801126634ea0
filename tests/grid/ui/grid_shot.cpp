// Opens the editor on a table, selects cells as a user would (a drag and two Ctrl presses) and
// saves a screenshot of the whole screen, for looking at the grid under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/grid_shot tests/data/grid-sample.tbl shot.png

#include "app/window_shot.h"
#include "grid/ui/grid_image.h"

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "grid_shot", [](TMainForm& window) {
        TGridImage* grid = window.grid().GridImage;
        const auto at = [grid](int cell) { return grid->GetCoordFromCell(cell, false) + QPoint(4, 4); };
        QTest::mousePress(grid, Qt::LeftButton, {}, at(0x44));
        QTest::mouseMove(grid, at(0x4A));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, at(0x4A));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x62));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x91));
    });
}
