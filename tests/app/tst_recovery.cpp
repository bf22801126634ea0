// Unsaved changes outlive a killed editor: the editor is started as a process of its own, types,
// and dies by SIGKILL; started again on the table, it offers the changes back.

#include "app/main_window.h"
#include "grid/ui/grid_image.h"
#include "window_session.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace tabrix;
using tabrix::testing::ScriptedDialogs;
using tabrix::testing::SilentDialogs;
using tabrix::testing::showWindow;

namespace {

const char* const kDieAfterTyping = "--type-and-die";

// The editor that dies: opens the table from the folder, types "xyz" from cell 30, and is killed
// a moment later.
[[noreturn]] void typeAndDie(int argc, char** argv)
{
    QApplication application(argc, argv);
    MainFormSetup setup;
    setup.programDir = QString::fromLocal8Bit(argv[2]);
    setup.configFile = setup.programDir + QStringLiteral("/config.ini");
    setup.arguments = {QString::fromLocal8Bit(argv[3])};
    setup.dialogs = std::make_unique<SilentDialogs>();
    TMainForm window(std::move(setup));
    window.show();
    TGridImage* grid = window.grid().GridImage;
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCoordFromCell(0x30, false) + QPoint(4, 4));
    QTest::keyClicks(grid, QStringLiteral("xyz"));
    QTest::qWait(1500);   // the journal is on disk within a second of a change
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);   // never reached
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void killedEditorsChangesAreOffered_data();
    void killedEditorsChangesAreOffered();
};

void TestRecovery::killedEditorsChangesAreOffered_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Recover") << "Recover";
    QTest::newRow("Discard") << "Discard";
}

void TestRecovery::killedEditorsChangesAreOffered()
{
    QFETCH(QString, answer);
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("font.tbl"));
    {
        QFile file(table);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("41=A\n");
    }
    QProcess editor;
    editor.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    editor.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kDieAfterTyping), dir.path(), table});
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(editor.exitStatus(), QProcess::CrashExit);
    const QDir journals(dir.filePath(QStringLiteral("recovery")));
    QCOMPARE(journals.entryList(QDir::Files).size(), 1);

    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& answers = *dialogs;
    answers.clicks.push_back(answer);
    auto window = showWindow(dir, std::move(dialogs), {table});
    QCOMPARE(answers.shown, QStringList{QStringLiteral(
                                "Confirmation: Tabrix was closed without saving font.tbl. Recover the unsaved changes?")});
    const TGrid& block = window->document().table().grid(0);
    const bool recovered = answer == "Recover";
    QCOMPARE(block.cell(0x41), u"A");
    QCOMPARE(block.cell(0x30) == u"x" && block.cell(0x31) == u"y" && block.cell(0x32) == u"z", recovered);
    QCOMPARE(window->document().modified(), recovered);
    QCOMPARE(window->document().history().canUndo(), recovered);
    // The journal left by the crash is gone either way; a recovered table journals anew.
    QCOMPARE(journals.entryList(QDir::Files).size(), recovered ? 1 : 0);
    window.reset();
    QCOMPARE(journals.entryList(QDir::Files).size(), 0);
}

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], kDieAfterTyping) == 0)
        typeAndDie(argc, argv);
    QApplication application(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
