// Tabrix: the editor of character tables. An optional table file name on the command line is
// opened at start-up.

#include "app/about_window.h"
#include "app/command_line.h"
#include "app/main_window.h"

#include <QApplication>
#include <QFile>

#include <iostream>

int main(int argc, char* argv[])
{
    const tabrix::EditorCommandLine commandLine = tabrix::parseEditorCommandLine({argv + 1, argv + argc});
    switch (commandLine.action) {
    case tabrix::EditorCommandLine::Action::Help:
    case tabrix::EditorCommandLine::Action::Version:
        std::cout << commandLine.message;
        return 0;
    case tabrix::EditorCommandLine::Action::Error:
        std::cerr << commandLine.message;
        return 2;
    case tabrix::EditorCommandLine::Action::Run:
        break;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(tabrix::kApplicationTitle));
    QApplication::setApplicationVersion(tabrix::ReadVersionValue(QStringLiteral("ProductVersion")));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TABRIX_APP_ID));

    tabrix::MainFormSetup setup;
    if (!commandLine.table.empty())
        setup.arguments << QFile::decodeName(QByteArray::fromStdString(commandLine.table));
    tabrix::TMainForm window(std::move(setup));
    window.show();
    return QApplication::exec();
}
