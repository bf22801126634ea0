// Opens the editor on a table, copies a scattered selection with positions, pastes it at another
// cell and opens the grid menu on its "With Positions" sub-menu, then saves a screenshot:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/clipboard_shot examples/utf8-lexmora.tbl shot.png

#include "app/window_shot.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QMenu>

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "clipboard_shot", [](TMainForm& window) {
        TGridImage* grid = window.grid().GridImage;
        const auto at = [grid](int cell) { return grid->GetCoordFromCell(cell, false) + QPoint(4, 4); };
        QTest::mouseClick(grid, Qt::LeftButton, {}, at(0x41));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x43));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x52));
        window.clipboard().CopyPosClick();
        QTest::mouseClick(grid, Qt::LeftButton, {}, at(0xA4));
        window.clipboard().PastePosClick();
        QTest::mouseClick(grid, Qt::RightButton, {}, at(0xA4));
        QTest::qWait(300);
        for (QAction* action : grid->GridPopup->actions()) {
            if (action->text() == QStringLiteral("With Positions")) {
                grid->GridPopup->setActiveAction(action);
                action->menu()->popup(grid->GridPopup->geometry().topRight()
                                      + QPoint(0, grid->GridPopup->actionGeometry(action).top()));
            }
        }
    });
}
