// The Help menu: F1 opens the manual that comes with the program in the browser (never started
// here), a missing manual or browser is said plainly, and the About box carries no dead link.

#include "app/about_window.h"
#include "app/grid_controller.h"
#include "app/help_controller.h"
#include "app/main_window.h"
#include "grid/ui/grid_image.h"
#include "window_session.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace tabrix;
using tabrix::testing::ScriptedDialogs;

namespace {

// A window whose program lives in `folder`/bin, as an installed one in PREFIX/bin.
struct Installed {
    QTemporaryDir folder;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TMainForm> window;

    QString manual() const { return folder.filePath(QStringLiteral("share/doc/tabrix/index.html")); }

    void installManual() const
    {
        QDir().mkpath(QFileInfo(manual()).absolutePath());
        QFile file(manual());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><title>Tabrix</title>");
    }

    TMainForm& start()
    {
        QDir(folder.path()).mkpath(QStringLiteral("bin"));
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        MainFormSetup setup;
        setup.programDir = folder.filePath(QStringLiteral("bin"));
        setup.configFile = folder.filePath(QStringLiteral("bin/config.ini"));
        setup.dialogs = std::move(scripted);
        window = std::make_unique<TMainForm>(std::move(setup));
        window->show();
        window->activateWindow();
        return *window;
    }
};

} // namespace

class TestHelpMenu : public QObject {
    Q_OBJECT

private slots:
    void helpMenuOffersTheManualOnF1();
    void f1OpensTheManualBesideTheProgram();
    void missingManualOrBrowserIsSaid_data();
    void missingManualOrBrowserIsSaid();
    void buildTreeHasTheManualTheEditorOpens();
    void aboutBoxHasNoLink();
};

void TestHelpMenu::helpMenuOffersTheManualOnF1()
{
    Installed installed;
    TMainForm& window = installed.start();
    QMenu* help = nullptr;
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QStringLiteral("&Help"))
            help = menu->menu();
    QVERIFY(help != nullptr);
    QStringList items;
    for (QAction* item : help->actions())
        if (!item->isSeparator())
            items << item->text().remove(QLatin1Char('&'));
    QCOMPARE(items, QStringList({QStringLiteral("Tabrix Manual"), QStringLiteral("About...")}));
    QCOMPARE(window.help().ManualItem->shortcut(), QKeySequence(Qt::Key_F1));
}

// From the grid, as a user presses F1 while working: the browser gets the installed page.
void TestHelpMenu::f1OpensTheManualBesideTheProgram()
{
    Installed installed;
    installed.installManual();
    TMainForm& window = installed.start();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    TGridImage* grid = window.grid().GridImage;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F1);
    QCOMPARE(installed.dialogs->opened, QList<QUrl>({QUrl::fromLocalFile(installed.manual())}));
    QCOMPARE(installed.dialogs->shown, QStringList());
}

void TestHelpMenu::missingManualOrBrowserIsSaid_data()
{
    QTest::addColumn<bool>("manualInstalled");
    QTest::addColumn<bool>("browserOpens");
    QTest::addColumn<QString>("message");
    QTest::newRow("no manual") << false << true << QStringLiteral("Error: The manual cannot be found: %1 is missing.");
    QTest::newRow("no browser") << true << false << QStringLiteral("Error: No browser could open the manual. Open %1 in a browser.");
}

void TestHelpMenu::missingManualOrBrowserIsSaid()
{
    QFETCH(bool, manualInstalled);
    QFETCH(bool, browserOpens);
    QFETCH(QString, message);
    Installed installed;
    if (manualInstalled)
        installed.installManual();
    TMainForm& window = installed.start();
    installed.dialogs->browserOpens = browserOpens;
    window.help().ManualItem->trigger();
    QCOMPARE(installed.dialogs->shown, QStringList({message.arg(QDir::toNativeSeparators(installed.manual()))}));
    QCOMPARE(installed.dialogs->opened.size(), manualInstalled ? 1 : 0);
}

// `make run` starts the editor in the build tree, where the build puts the manual beside it.
void TestHelpMenu::buildTreeHasTheManualTheEditorOpens()
{
    const QString manual = manualFile(QFileInfo(QStringLiteral(TABRIX_EDITOR)).absolutePath());
    QVERIFY2(QFileInfo(manual).isFile(), qPrintable(manual));
}

void TestHelpMenu::aboutBoxHasNoLink()
{
    TForm1 about;
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.join(QLatin1Char(' ')).contains(QStringLiteral("Tabrix, v")));
    for (const QString& text : texts)
        QVERIFY2(!text.contains(QStringLiteral("://")) && !text.contains(QStringLiteral(".example")), qPrintable(text));
}

QTEST_MAIN(TestHelpMenu)
#include "tst_help_menu.moc"
