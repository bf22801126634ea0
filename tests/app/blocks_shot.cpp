// Opens the editor on a table, types the start of a caption into the selector, opens
// "Table > Blocks..." by code with Ctrl+B, and saves a screenshot of the block list beside the
// window:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/blocks_shot TABLE blocks.png

#include "app/blocks_dialog.h"
#include "app/window_shot.h"

#include <QComboBox>
#include <QLineEdit>

using namespace tabrix;

int main(int argc, char** argv)
{
    return runWindowShot(argc, argv, "blocks_shot", [](TMainForm& window) {
        QLineEdit* selector = window.tabs().SelectTab->lineEdit();
        QTest::mouseClick(selector, Qt::LeftButton);
        selector->selectAll();
        QTest::keyClicks(selector, QStringLiteral("8"));
        QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
        if (BlocksDialog* blocks = window.tabs().blocksDialog())
            blocks->move(window.frameGeometry().right() + 8, 0);
    });
}
