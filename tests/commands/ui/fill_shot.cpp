// Opens the editor on a table, fills a run of cells from a preset with two characters a cell and
// opens the fill string's menu on "Add Symbols", then saves a screenshot:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/fill_shot examples/utf8-lexmora.tbl shot.png

#include "app/window_shot.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "fill_shot", [](TMainForm& window) {
        TGridImage* grid = window.GridImage;
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0xA0, false) + QPoint(4, 4));
        window.FillEdit->clear();
        window.N4->actions().at(2)->trigger();   // "A...Z"
        window.NumOfCharsEdit->setText(QStringLiteral("2"));
        QTest::mouseClick(window.FillButton, Qt::LeftButton);
        window.FillPopup->popup(window.FillEdit->mapToGlobal(QPoint(20, window.FillEdit->height())));
        QTest::qWait(200);
        window.FillPopup->setActiveAction(window.N4->menuAction());
        window.N4->popup(window.FillPopup->geometry().topRight()
                         + QPoint(0, window.FillPopup->actionGeometry(window.N4->menuAction()).top()));
    });
}
