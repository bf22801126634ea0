// Opens the editor on a table, types over a few cells, undoes the typing and finds a text, and
// saves a screenshot with the Edit menu's Undo and Redo and the find bar under the grid:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/history_shot examples/utf8-lexmora.tbl shot.png

#include "app/window_shot.h"
#include "commands/ui/find_bar.h"
#include "grid/ui/grid_image.h"

#include <QLineEdit>

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "history_shot", [](TMainForm& window) {
        TGridImage* grid = window.grid().GridImage;
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0x30, false) + QPoint(4, 4));
        QTest::keyClicks(grid, QStringLiteral("abcd"));
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0x50, false) + QPoint(4, 4));
        QTest::keyClicks(grid, QStringLiteral("xy"));
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(window.history().FindPanel->FindEdit, QStringLiteral("b"));
    });
}
