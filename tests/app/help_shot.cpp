// Opens the editor, opens the Help menu from the keyboard and saves a screenshot of it; then presses
// F1 on the grid as a user does and saves a second one of what follows (the browser, when the
// desktop has one, or the message that none could open the manual):
//   xvfb-run -a -s "-screen 0 1280x900x24" build/tests/help_shot examples/rpg-font.tbl help.png
// The manual is the build tree's own, beside build/src/app as `make run` finds it.

#include "app/grid_controller.h"
#include "app/main_window.h"
#include "grid/ui/grid_image.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace tabrix;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: help_shot TABLE PNG\n", stderr);
        return 2;
    }
    QTemporaryDir dir;
    MainFormSetup setup;
    setup.programDir = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../src/app"));
    setup.configFile = dir.filePath(QStringLiteral("config.ini"));
    setup.arguments = {arguments.at(1)};
    TMainForm window(std::move(setup));
    window.move(0, 0);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        QTest::qWait(500);
    const QString png = arguments.at(2);
    const QString second = png.left(png.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("-f1.png");
    bool saved = true;

    QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
    QTest::qWait(500);
    saved = window.screen()->grabWindow(0).save(png) && saved;
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();

    // The message box runs its own loop: the second shot is taken from inside it.
    QTimer::singleShot(800, [&] {
        saved = window.screen()->grabWindow(0).save(second) && saved;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    window.grid().GridImage->setFocus();
    QTest::keyClick(window.grid().GridImage, Qt::Key_F1);
    QTest::qWait(1000);

    window.document().markSaved();
    if (!saved) {
        std::fputs("a screenshot could not be saved\n", stderr);
        return 1;
    }
    return 0;
}
