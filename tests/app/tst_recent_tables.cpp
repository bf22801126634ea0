// "Table > Recent Tables": the last ten tables opened or saved, newest first, kept in config.ini
// after its eleven keys; a table that has gone is dropped with a message naming it.

#include "app/main_window.h"
#include "app/settings.h"
#include "window_session.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

using namespace tabrix;
using tabrix::testing::readFile;
using tabrix::testing::Session;

namespace {

const QByteArray kTable = "41=A\r\n";

std::vector<std::string> list(const QStringList& names)
{
    std::vector<std::string> files;
    for (const QString& name : names)
        files.push_back(name.toStdString());
    return files;
}

QStringList names(const std::vector<std::string>& files)
{
    QStringList result;
    for (const std::string& file : files)
        result << QString::fromStdString(file);
    return result;
}

// The entries of the menu as the user sees them, and the files they open.
QList<QAction*> entries(const TMainForm& window)
{
    QList<QAction*> result;
    for (QAction* action : window.files().RecentTablesMenu->actions()) {
        if (!action->data().toString().isEmpty())
            result << action;
    }
    return result;
}

QStringList entryFiles(const TMainForm& window)
{
    QStringList files;
    for (const QAction* action : entries(window))
        files << action->data().toString();
    return files;
}

} // namespace

class TestRecentTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void listKeepsNewestTenOnce_data();
    void listKeepsNewestTenOnce();
    void readFromConfig_data();
    void readFromConfig();
    void openedAndSavedTablesAreListed();
    void storedAfterTheNineKeys();
    void goneTableIsRemovedWithMessage();
    void clearList();
    void stringsFolderFollowsConfig();
};

void TestRecentTables::listKeepsNewestTenOnce_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("/t/%1.tbl").arg(i);
    QStringList newestTen;
    for (int i = 12; i >= 3; --i)
        newestTen << QStringLiteral("/t/%1.tbl").arg(i);
    QTest::newRow("newest first") << QStringList{"/a", "/b", "/c"} << QStringList{"/c", "/b", "/a"};
    QTest::newRow("again goes to the top, once") << QStringList{"/a", "/b", "/a"} << QStringList{"/a", "/b"};
    QTest::newRow("ten at most") << twelve << newestTen;
    // A line break in a name would end its line in config.ini and start another key.
    QTest::newRow("names config.ini cannot hold")
        << QStringList{"/a", "", "/x\n[Configuration File]\nHideLeftPanel=1", "/y\r"} << QStringList{"/a"};
}

void TestRecentTables::listKeepsNewestTenOnce()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    RecentTables recent;
    for (const QString& file : added)
        recent.add(file.toStdString());
    QCOMPARE(names(recent.files()), listed);
    // What is written reads back the same.
    Settings settings;
    settings.recentTables = recent;
    QCOMPARE(parseSettings(formatSettings(settings)), settings);
}

void TestRecentTables::readFromConfig_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("in number order, gaps skipped")
        << QByteArray("[Recent Tables]\nFile2=/b\nFile1=/a\nFile4=/d\n") << QStringList{"/a", "/b", "/d"};
    QTest::newRow("repeated file listed once, where it came first")
        << QByteArray("[recent tables]\r\nFile1 = /a \r\nFile2=/b\r\nfile3=/a\r\n") << QStringList{"/a", "/b"};
    QTest::newRow("beyond ten and other keys ignored")
        << QByteArray("[Recent Tables]\nFile11=/k\nFile0=/z\nName=/n\nFile10=/j\n") << QStringList{"/j"};
    QTest::newRow("keys of other sections are not tables")
        << QByteArray("[Configuration File]\nFile1=/c\n[Other]\nFile1=/o\n") << QStringList{};
}

void TestRecentTables::readFromConfig()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, listed);
    QCOMPARE(names(parseSettings(text.toStdString()).recentTables.files()), listed);
}

void TestRecentTables::openedAndSavedTablesAreListed()
{
    Session s;
    TMainForm& window = s.start();
    QVERIFY(!window.files().RecentTablesMenu->menuAction()->isEnabled());
    const QString a = s.write(QStringLiteral("a.tbl"), kTable);
    const QString b = s.write(QStringLiteral("b&c.tbl"), kTable);
    QVERIFY(window.files().OpenTable(a, true));
    QVERIFY(window.files().OpenTable(b, true));
    QVERIFY(!window.files().OpenTable(s.path(QStringLiteral("missing.tbl")), true));
    QCOMPARE(entryFiles(window), (QStringList{b, a}));
    QVERIFY(window.files().RecentTablesMenu->menuAction()->isEnabled());
    // The ampersand of the name is shown, not taken as a mnemonic.
    QVERIFY2(entries(window).constFirst()->text().startsWith(QStringLiteral("&1 ")), qPrintable(entries(window).constFirst()->text()));
    QVERIFY(entries(window).constFirst()->text().endsWith(QStringLiteral("b&&c.tbl")));

    const QString saved = s.path(QStringLiteral("saved.tbl"));
    s.dialogs->saveNames.push_back(saved);
    window.files().FileSaveAsItem->trigger();
    QCOMPARE(entryFiles(window), (QStringList{saved, b, a}));
    // Choosing an entry opens it, and it goes to the top.
    entries(window).at(2)->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix - [a.tbl]"));
    QTRY_COMPARE(entryFiles(window), (QStringList{a, saved, b}));
    QCOMPARE(s.dialogs->shown, QStringList{"Error: File not found."});
}

void TestRecentTables::storedAfterTheNineKeys()
{
    Session s;
    Settings before;
    before.OpenWithChoseCodepage = true;
    before.WriteInfoAboutCodepage = WriteCodePage::Never;
    before.BarPosition = 25;
    before.ctrlKeys = ClipboardForm::WithPositions;
    s.write(QStringLiteral("config.ini"), QByteArray::fromStdString(formatSettings(before)));
    const QString a = s.write(QStringLiteral("a.tbl"), kTable);
    const QString b = s.write(QStringLiteral("b.tbl"), kTable);
    {
        TMainForm& window = s.start();
        QVERIFY(window.files().OpenTable(a, true));
        QVERIFY(window.files().OpenTable(b, true));
        QVERIFY(window.close());
    }
    const QList<QByteArray> lines = readFile(s.config()).split('\n');
    const QList<QByteArray> keys = QByteArray::fromStdString(formatSettings(before)).split('\n');
    // The section and its eleven keys first, as older readers expect; the window's place may differ.
    QCOMPARE(lines.mid(0, 12).size(), 12);
    for (int i = 0; i < 12; ++i) {
        if (!keys[i].startsWith("FormLeft=") && !keys[i].startsWith("FormTop="))
            QCOMPARE(lines[i], keys[i]);
    }
    QCOMPARE(lines.mid(12), (QList<QByteArray>{"", "[Recent Tables]", "File1=" + b.toUtf8(), "File2=" + a.toUtf8(), ""}));

    // The next run lists them again.
    s.window.reset();
    TMainForm& again = s.start();
    QCOMPARE(entryFiles(again), (QStringList{b, a}));
    QVERIFY(again.files().N13->isChecked());
}

void TestRecentTables::goneTableIsRemovedWithMessage()
{
    Session s;
    const QString kept = s.write(QStringLiteral("kept.tbl"), kTable);
    const QString gone = s.path(QStringLiteral("gone.tbl"));
    Settings settings;
    settings.recentTables.assign(list({gone, kept}));
    s.write(QStringLiteral("config.ini"), QByteArray::fromStdString(formatSettings(settings)));
    TMainForm& window = s.start();
    QCOMPARE(entryFiles(window), (QStringList{gone, kept}));

    entries(window).constFirst()->trigger();
    QCOMPARE(s.dialogs->shown, QStringList{"Warning: The table \"" + gone
                                           + "\" no longer exists; it has been removed from the recent tables."});
    QCOMPARE(entryFiles(window), QStringList{kept});
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix"));
    QVERIFY(window.close());
    QVERIFY(!readFile(s.config()).contains("gone.tbl"));
}

void TestRecentTables::clearList()
{
    Session s;
    TMainForm& window = s.start();
    QVERIFY(window.files().OpenTable(s.write(QStringLiteral("a.tbl"), kTable), true));
    QVERIFY(window.files().ClearRecentItem->isEnabled());
    window.files().ClearRecentItem->trigger();
    QVERIFY(entries(window).isEmpty());
    QVERIFY(!window.files().ClearRecentItem->isEnabled());
    QVERIFY(!window.files().RecentTablesMenu->menuAction()->isEnabled());
    QVERIFY(window.close());
    QVERIFY(!readFile(s.config()).contains("[Recent Tables]"));
}

void TestRecentTables::stringsFolderFollowsConfig()
{
    Session portable;
    QCOMPARE(portable.start().stringsFolder(), portable.path(QStringLiteral("strings")));

    // config.ini in the user's folder: the strings go to the user's data folder, not beside the program.
    QTemporaryDir dir;
    MainFormSetup setup;
    setup.programDir = dir.filePath(QStringLiteral("bin"));
    setup.configFile = dir.filePath(QStringLiteral("config/tabrix/config.ini"));
    setup.dialogs = std::make_unique<tabrix::testing::ScriptedDialogs>();
    TMainForm window(std::move(setup));
    QCOMPARE(window.stringsFolder(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tabrix/strings"));
}

QTEST_MAIN(TestRecentTables)
#include "tst_recent_tables.moc"
