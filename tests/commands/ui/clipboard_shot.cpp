// Opens the editor on a table, copies a scattered selection with positions, pastes it at another
// cell and opens the grid menu on its "With Positions" sub-menu, then saves a screenshot:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/clipboard_shot examples/utf8-lexmora.tbl shot.png

#include "app/main_window.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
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
        std::fputs("usage: clipboard_shot TABLE PNG\n", stderr);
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
    QTest::mouseClick(grid, Qt::LeftButton, {}, at(0x41));
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x43));
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, at(0x52));
    window.CopyPosClick();
    QTest::mouseClick(grid, Qt::LeftButton, {}, at(0xA4));
    window.PastePosClick();
    QTest::mouseClick(grid, Qt::RightButton, {}, at(0xA4));
    QTest::qWait(300);
    for (QAction* action : grid->GridPopup->actions()) {
        if (action->text() == QStringLiteral("With Positions")) {
            grid->GridPopup->setActiveAction(action);
            action->menu()->popup(grid->GridPopup->geometry().topRight()
                                  + QPoint(0, grid->GridPopup->actionGeometry(action).top()));
        }
    }
    QTest::qWait(500);

    const QPixmap shot = window.screen()->grabWindow(0);
    window.table().TableSaved = true;
    if (!shot.save(arguments.at(2))) {
        std::fputs("the screenshot could not be saved\n", stderr);
        return 1;
    }
    return 0;
}
