// The editor's command line: what it opens, and --help, --version and wrong options, answered
// without a display.

#include "app/about_window.h"
#include "app/command_line.h"

#include <QProcess>
#include <QTest>

using namespace tabrix;

Q_DECLARE_METATYPE(tabrix::EditorCommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void programExplainsItself_data();
    void programExplainsItself();
};

void TestCommandLine::parses_data()
{
    using Action = EditorCommandLine::Action;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("table");     // Run: the table; Error: what the message quotes
    const auto args = [](const char* line) { return QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts); };
    QTest::newRow("nothing") << args("") << Action::Run << QString();
    QTest::newRow("a table") << args("font.tbl") << Action::Run << "font.tbl";
    QTest::newRow("the first of two") << args("a.tbl b.tbl") << Action::Run << "a.tbl";
    QTest::newRow("Qt option with its value") << args("-style fusion a.tbl") << Action::Run << "a.tbl";
    QTest::newRow("Qt option joined") << args("--platform=offscreen a.tbl") << Action::Run << "a.tbl";
    QTest::newRow("Qt flag") << args("-reverse a.tbl") << Action::Run << "a.tbl";
    QTest::newRow("after --") << args("-- -odd.tbl") << Action::Run << "-odd.tbl";
    QTest::newRow("a lone dash is a name") << args("-") << Action::Run << "-";
    QTest::newRow("--help") << args("a.tbl --help") << Action::Help << QString();
    QTest::newRow("-h") << args("-h") << Action::Help << QString();
    QTest::newRow("--version") << args("--version a.tbl") << Action::Version << QString();
    QTest::newRow("unknown long") << args("--frobnicate a.tbl") << Action::Error << "'--frobnicate'";
    QTest::newRow("unknown short") << args("-x") << Action::Error << "'-x'";
    QTest::newRow("flag with a value") << args("-reverse=1") << Action::Error << "'-reverse=1'";
    QTest::newRow("--help after --") << args("-- --help") << Action::Run << "--help";
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(EditorCommandLine::Action, action);
    QFETCH(QString, table);
    std::vector<std::string> args;
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    const EditorCommandLine line = parseEditorCommandLine(args);
    QCOMPARE(line.action, action);
    if (action == EditorCommandLine::Action::Error)
        QVERIFY2(QString::fromStdString(line.message).contains(table), line.message.c_str());
    else
        QCOMPARE(QString::fromStdString(line.table), table);
}

void TestCommandLine::programExplainsItself_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");       // the start of standard output
    QTest::addColumn<QString>("err");       // a part of standard error
    const QString version = ReadVersionValue(QStringLiteral("ProductVersion"));
    QTest::newRow("--help") << "--help" << 0 << "usage: tabrix [OPTION...] [TABLE]\n" << QString();
    QTest::newRow("--version") << "--version" << 0 << "tabrix " + version + "\n" << QString();
    QTest::newRow("wrong option") << "--frobnicate" << 2 << QString() << "'--frobnicate'";
}

void TestCommandLine::programExplainsItself()
{
    QFETCH(QString, argument);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QVERIFY(!ReadVersionValue(QStringLiteral("ProductVersion")).isEmpty());
    // No display at all: help and version must not need the window system.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(TABRIX_EDITOR), {argument});
    QVERIFY(editor.waitForFinished(10000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), status);
    const QString stdOut = QString::fromUtf8(editor.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(editor.readAllStandardError());
    QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    if (err.isEmpty())
        QCOMPARE(stdErr, QString());
    else
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
