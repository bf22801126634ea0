// Opens the editor on a table, opens "Compress Script...", compresses a few lines of dialogue
// written with the table's letters at the free codes 90-EF, unticks the second entry, and saves a
// screenshot:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/compress_script_shot examples/rpg-font.tbl shot.png

#include "app/window_shot.h"
#include "use/ui/compress_script_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <fstream>

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "compress_script_shot", [](TMainForm& window) {
        window.use().CompressScriptItem->trigger();
        auto* dialog = window.findChild<CompressScriptDialog*>();
        if (dialog == nullptr)
            return;
        dialog->move(window.width() / 4, window.height() / 6);
        const QString script = QDir::temp().filePath(QStringLiteral("compress_script_shot.txt"));
        {
            std::ofstream out(script.toStdString(), std::ios::binary);
            for (int i = 0; i < 50; ++i)
                out << "Welcome to Rivermoor! The old bridge is out.\nHave you seen the lighthouse keeper?\n"
                       "The keeper went to the tower at the other side of the river.\n";
        }
        dialog->setScriptFiles({script});
        dialog->codesField()->selectAll();
        QTest::keyClicks(dialog->codesField(), QStringLiteral("90-EF"));
        QTest::mouseClick(dialog->compressButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->working(), 20000);
        QTableView* view = dialog->entryView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Space);
    });
}
