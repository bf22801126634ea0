// config.ini: what a hand-edited or damaged file reads as, and the exact file that is written.

#include "app/settings.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace tabrix;

Q_DECLARE_METATYPE(tabrix::Settings)

namespace {

Settings with(void (*change)(Settings&))
{
    Settings s;
    change(s);
    return s;
}

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void readsLeniently_data();
    void readsLeniently();
    void writesNineKeysInOrder();
    void writtenFileReadsBack();
    void failedWriteKeepsOldFileAndSaysWhy();
    void fileLivesBesideProgramWhenItCan_data();
    void fileLivesBesideProgramWhenItCan();
    void stringsFolderLivesWithConfig_data();
    void stringsFolderLivesWithConfig();
};

void TestSettings::readsLeniently_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Settings>("expected");

    const QByteArray head = "[Configuration File]\n";
    QTest::newRow("empty file: defaults") << QByteArray() << Settings{};
    QTest::newRow("garbage and NULs: defaults")
        << QByteArray("\0\xff[\n=\n]]]\r\r==\0[Configuration File\n=1", 33) << Settings{};
    QTest::newRow("numbers with spaces, sign and hex")
        << head + "FormLeft = -20 \nFormTop=$1E\nBarPosition=0x20\n"
        << with([](Settings& s) { s.FormLeft = -20; s.FormTop = 30; s.BarPosition = 32; });
    QTest::newRow("not a number or too large: default")
        << head + "BarPosition=abc\nFormLeft=99999999999\nFormTop=12px\n" << Settings{};
    QTest::newRow("any number but 0 is true, a word is the default")
        << head + "HideLeftPanel=2\nLittleEndian=-1\nOpenWithChoseCodepage=true\n"
        << with([](Settings& s) { s.HideLeftPanel = true; s.LittleEndian = true; });
    QTest::newRow("Always and Never exactly")
        << head + "WriteInfoAboutCodepage=Always\n" << with([](Settings& s) { s.WriteInfoAboutCodepage = WriteCodePage::Always; });
    QTest::newRow("Never") << head + "WriteInfoAboutCodepage=Never\n"
                           << with([](Settings& s) { s.WriteInfoAboutCodepage = WriteCodePage::Never; });
    QTest::newRow("other text: If There Are Lexmora Codes")
        << head + "WriteInfoAboutCodepage=never\n" << Settings{};
    QTest::newRow("clipboard forms")
        << head + "Ctrl+Ins|Shift+Ins=WithPositions\nCtrl+C|Ctrl+V|Ctrl+X=AsLines\n"
        << with([](Settings& s) { s.insKeys = ClipboardForm::WithPositions; s.ctrlKeys = ClipboardForm::AsLines; });
    QTest::newRow("unknown clipboard form: As Array")
        << head + "Ctrl+Ins|Shift+Ins=aslines\nCtrl+C|Ctrl+V|Ctrl+X=\n" << Settings{};
    QTest::newRow("section and key names in any case")
        << QByteArray("[configuration FILE]\nhideleftpanel=1\n") << with([](Settings& s) { s.HideLeftPanel = true; });
    QTest::newRow("keys of other sections ignored")
        << QByteArray("[Other]\nHideLeftPanel=1\n[Configuration File]\nBarPosition=40\n[More]\nBarPosition=50\n")
        << with([](Settings& s) { s.BarPosition = 40; });
    QTest::newRow("first of repeated keys wins")
        << head + "BarPosition=40\nBarPosition=50\n" << with([](Settings& s) { s.BarPosition = 40; });
    QTest::newRow("default code page")
        << head + "DefaultCodePage=932\n" << with([](Settings& s) { s.DefaultCodePage = 932; });
    QTest::newRow("default code page out of range: 1251")
        << head + "DefaultCodePage=70000\n" << Settings{};
    QTest::newRow("layout not kept")
        << head + "KeepLayout=0\n" << with([](Settings& s) { s.KeepLayout = false; });
    QTest::newRow("CR LF, comments and a byte order mark")
        << QByteArray("\xEF\xBB\xBF[Configuration File]\r\n; note\r\nLittleEndian=1\r\n")
        << with([](Settings& s) { s.LittleEndian = true; });
}

void TestSettings::readsLeniently()
{
    QFETCH(QByteArray, text);
    QFETCH(Settings, expected);
    QVERIFY(parseSettings(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))) == expected);
}

void TestSettings::writesNineKeysInOrder()
{
    QCOMPARE(QByteArray::fromStdString(formatSettings(Settings{})),
             QByteArray("[Configuration File]\n"
                        "FormLeft=0\n"
                        "FormTop=0\n"
                        "OpenWithChoseCodepage=0\n"
                        "WriteInfoAboutCodepage=Lexmora\n"
                        "LittleEndian=0\n"
                        "BarPosition=18\n"
                        "Ctrl+Ins|Shift+Ins=AsArray\n"
                        "Ctrl+C|Ctrl+V|Ctrl+X=AsArray\n"
                        "HideLeftPanel=0\n"
                        "DefaultCodePage=1251\n"
                        "KeepLayout=1\n"));
}

void TestSettings::writtenFileReadsBack()
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("sub/config.ini")).toStdString();
    Settings s;
    s.FormLeft = -5;
    s.FormTop = 120;
    s.OpenWithChoseCodepage = true;
    s.WriteInfoAboutCodepage = WriteCodePage::Never;
    s.LittleEndian = true;
    s.BarPosition = 33;
    s.insKeys = ClipboardForm::AsLines;
    s.ctrlKeys = ClipboardForm::WithPositions;
    s.HideLeftPanel = true;
    s.DefaultCodePage = 866;
    rememberTableReading(s.tableReadings, {"/tables/a.tbl", 1252, std::nullopt});
    rememberTableReading(s.tableReadings, {"/tables/b.tbl", 932, true});
    rememberTableReading(s.tableReadings, {"/tables/a.tbl", 1250, false});   // replaces the first, now newest
    QCOMPARE(s.tableReadings.size(), std::size_t(2));
    QCOMPARE(s.tableReadings.front().codePage, std::uint16_t(1250));
    rememberDataFile(s.dataFiles, {"/tables/a.tbl", "/games/one/data.bin"});
    rememberDataFile(s.dataFiles, {"/tables/b.tbl", "/games/two/font bank.bin"});
    rememberDataFile(s.dataFiles, {"/tables/a.tbl", "/games/one/script.bin"});   // the table's newest data file
    rememberDataFile(s.dataFiles, {"/tables/c.tbl", "two\nlines"});               // would break the file: not kept
    QCOMPARE(s.dataFiles.size(), std::size_t(2));
    QCOMPARE(s.dataFiles.front().data, std::string("/games/one/script.bin"));
    QVERIFY(writeSettingsFile(file, s));
    Settings read;
    QVERIFY(readSettingsFile(file, read));
    QVERIFY(read == s);
}

void TestSettings::failedWriteKeepsOldFileAndSaysWhy()
{
    QTemporaryDir dir;
    const std::filesystem::path old = dir.filePath(QStringLiteral("config.ini")).toStdString();
    QVERIFY(writeSettingsFile(old, Settings{}));
    const std::string before = readAll(old);

    // A folder of that name cannot be replaced by the new file.
    const std::filesystem::path blocked = dir.filePath(QStringLiteral("blocked.ini")).toStdString();
    std::filesystem::create_directory(blocked);
    std::string error;
    QVERIFY(!writeSettingsFile(blocked, Settings{}, &error));
    QVERIFY(!error.empty());
    QVERIFY(!std::filesystem::exists(dir.filePath(QStringLiteral("blocked.ini.tmp")).toStdString()));

    // Under a plain file no folder can be made.
    error.clear();
    QVERIFY(!writeSettingsFile(old / "config.ini", Settings{}, &error));
    QVERIFY(!error.empty());
    QCOMPARE(readAll(old), before);
}

void TestSettings::fileLivesBesideProgramWhenItCan_data()
{
    QTest::addColumn<QString>("programDir");   // relative to a fresh folder
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("installed");   // the prefix holds the program's desktop entry
    QTest::addColumn<bool>("beside");
    QTest::newRow("writable program folder") << QStringLiteral("bin") << false << false << true;
    QTest::newRow("program folder already holds one") << QStringLiteral("bin") << true << false << true;
    QTest::newRow("program folder cannot be written") << QStringLiteral("missing") << false << false << false;
    // Writable as root, or in a prefix of the user's: still no place for one user's settings.
    QTest::newRow("installed program") << QStringLiteral("bin/") << false << true << false;
    QTest::newRow("installed, but made portable") << QStringLiteral("bin") << true << true << true;
}

void TestSettings::fileLivesBesideProgramWhenItCan()
{
    QFETCH(QString, programDir);
    QFETCH(bool, existing);
    QFETCH(bool, installed);
    QFETCH(bool, beside);
    QTemporaryDir dir;
    std::filesystem::create_directory(dir.filePath(QStringLiteral("bin")).toStdString());
    const std::filesystem::path program = dir.filePath(programDir).toStdString();
    if (existing)
        QVERIFY(writeSettingsFile(program / "config.ini", Settings{}));
    if (installed) {
        const std::filesystem::path applications = dir.filePath(QStringLiteral("share/applications")).toStdString();
        std::filesystem::create_directories(applications);
        std::ofstream(applications / "example.Program.desktop") << "[Desktop Entry]\n";
    }
    const std::filesystem::path user = dir.filePath(QStringLiteral("user")).toStdString();
    QCOMPARE(settingsFilePath(program, user, "example.Program"), (beside ? program : user) / "config.ini");
}

void TestSettings::stringsFolderLivesWithConfig_data()
{
    QTest::addColumn<QString>("configFile");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<bool>("beside");
    QTest::newRow("portable") << "/opt/tabrix/config.ini" << "/opt/tabrix" << true;
    QTest::newRow("portable, folder with a separator") << "/opt/tabrix/config.ini" << "/opt/tabrix/" << true;
    QTest::newRow("user's folders") << "/home/u/.config/tabrix/config.ini" << "/usr/bin/" << false;
    QTest::newRow("a folder that only starts alike") << "/opt/tabrix2/config.ini" << "/opt/tabrix" << false;
}

void TestSettings::stringsFolderLivesWithConfig()
{
    QFETCH(QString, configFile);
    QFETCH(QString, programDir);
    QFETCH(bool, beside);
    const std::filesystem::path userData = "/home/u/.local/share/tabrix";
    const std::filesystem::path folder
        = stringsFolderPath(configFile.toStdString(), programDir.toStdString(), userData);
    QCOMPARE(folder, beside ? std::filesystem::path(programDir.toStdString()) / "strings" : userData / "strings");
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
