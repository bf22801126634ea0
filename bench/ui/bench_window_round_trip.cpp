// The editor's own Open and Save As over the same name, with no change between them, for every
// table of the given folders: counts the files that come back byte for byte, as
// bench/corpus-round-trip does for `tabrix-cli convert`.
//
//   bench_window_round_trip FOLDER...

#include "app/main_window.h"
#include "app/window_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Every question is answered as closed; Save As is given the name the test chose.
class SameNameDialogs : public tabrix::WindowDialogs {
public:
    QString saveName;
    int questions = 0;
    int exec(QDialog&) override
    {
        ++questions;
        return -1;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveName; }
};

QByteArray readAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_window_round_trip FOLDER...\n");
        return 2;
    }
    QTemporaryDir dir;
    auto dialogs = std::make_unique<SameNameDialogs>();
    SameNameDialogs& answers = *dialogs;
    tabrix::MainFormSetup setup;
    setup.programDir = dir.path();
    setup.configFile = dir.filePath(QStringLiteral("config.ini"));
    setup.dialogs = std::move(dialogs);
    tabrix::TMainForm window(std::move(setup));
    window.show();

    int total = 0;
    int same = 0;
    const QString copy = dir.filePath(QStringLiteral("copy.tbl"));
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            ++total;
            const QByteArray original = readAll(folder.filePath(name));
            QFile::remove(copy);
            QFile::copy(folder.filePath(name), copy);
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
            answers.questions = 0;
            answers.saveName = copy;
            if (window.files().OpenTable(copy, false)) {
                window.files().FileSaveAsItem->trigger();
                QApplication::processEvents();
            }
            if (readAll(copy) == original && answers.questions == 0)
                ++same;
            else
                std::printf("differs: %s%s\n", qPrintable(name), answers.questions > 0 ? " (a question was asked)" : "");
        }
    }
    std::printf("identical: %d of %d\n", same, total);
    return 0;
}
