#pragma once
// The frame of the screenshot programs (`*_shot`): opens the editor on TABLE with settings of its
// own, lets `act` work on it as a user would, and saves the whole screen to PNG.

#include "app/main_window.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace tabrix {

inline int runWindowShot(int argc, char** argv, const char* name, const std::function<void(TMainForm&)>& act)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: %s TABLE PNG\n", name);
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

    act(window);
    QTest::qWait(500);

    const QPixmap shot = window.screen()->grabWindow(0);
    window.document().markSaved();   // nothing to ask on closing
    if (!shot.save(arguments.at(2))) {
        std::fputs("the screenshot could not be saved\n", stderr);
        return 1;
    }
    return 0;
}

} // namespace tabrix
