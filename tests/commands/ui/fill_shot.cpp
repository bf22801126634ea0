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
        TGridImage* grid = window.grid().GridImage;
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0xA0, false) + QPoint(4, 4));
        window.fill().FillEdit->clear();
        window.fill().N4->actions().at(2)->trigger();   // "A...Z"
        window.fill().NumOfCharsEdit->setText(QStringLiteral("2"));
        QTest::mouseClick(window.fill().FillButton, Qt::LeftButton);
        window.fill().FillPopup->popup(window.fill().FillEdit->mapToGlobal(QPoint(20, window.fill().FillEdit->height())));
        QTest::qWait(200);
        window.fill().FillPopup->setActiveAction(window.fill().N4->menuAction());
        window.fill().N4->popup(window.fill().FillPopup->geometry().topRight()
                         + QPoint(0, window.fill().FillPopup->actionGeometry(window.fill().N4->menuAction()).top()));
    });
}
