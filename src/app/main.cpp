// Tabrix: the editor of character tables. An optional table file name on the command line is
// opened at start-up.

#include "app/about_window.h"
#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(tabrix::kApplicationTitle));
    QApplication::setApplicationVersion(tabrix::ReadVersionValue(QStringLiteral("ProductVersion")));

    tabrix::MainFormSetup setup;
    setup.arguments = QApplication::arguments().mid(1);
    tabrix::TMainForm window(std::move(setup));
    window.show();
    return QApplication::exec();
}
