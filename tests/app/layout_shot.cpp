// Opens the editor on a table, shows its last tab and folds the left panel away, and saves a
// screenshot: the window as narrow as the grid, the file's path cut to fit the status bar, and
// the fold handle's arrow:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/tests/layout_shot examples/utf8-lexmora.tbl shot.png

#include "app/tab_row.h"
#include "app/window_shot.h"

#include <QToolButton>

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "layout_shot", [](TMainForm& window) {
        TabRow* tabs = window.tabs().TabControl;
        if (tabs->count() > 0) {
            tabs->scrollTabs(tabs->count());
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
        }
        QTest::mouseClick(window.HideButton, Qt::LeftButton);
    });
}
