// Opens the editor on a table, starts a new one, opens "Find in Game Data...", searches the data
// file beside the table for a word by the differences of its letters and fills the new table from
// the hit, and saves a screenshot:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/find_in_data_shot examples/rpg-font.tbl shot.png
// (the data file is examples/rpg-script.bin beside the table).

#include "app/window_shot.h"
#include "use/ui/find_in_data_dialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "find_in_data_shot", [](TMainForm& window) {
        window.files().FileNewItem->trigger();
        window.use().FindInDataItem->trigger();
        auto* dialog = window.findChild<FindInDataDialog*>();
        if (dialog == nullptr)
            return;
        dialog->move(window.width() / 3, window.height() / 3);
        const QString table = QFileInfo(QApplication::arguments().at(1)).absolutePath();
        dialog->openFile(table + QStringLiteral("/rpg-script.bin"));
        QTest::keyClicks(dialog->wordField(), QStringLiteral("Welcom"));
        QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->searching(), 5000);
        QTableView* view = dialog->hitView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QTest::mouseClick(dialog->fillButton(), Qt::LeftButton);
    });
}
