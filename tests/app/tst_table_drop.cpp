// Tables dropped on the window from a file manager: opened as Open opens them, wherever on the
// window they land; of several, the first, with a note in the status bar.

#include "app/main_window.h"
#include "commands/cell_commands.h"
#include "window_session.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

using namespace tabrix;
using tabrix::testing::Session;

namespace {

const QByteArray kTable = "41=A\r\n";

// As a file manager offers files: their addresses, and the same as text.
std::unique_ptr<QMimeData> filesData(const QStringList& files)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    QStringList text;
    for (const QString& file : files) {
        urls << (file.contains(QLatin1String("://")) ? QUrl(file) : QUrl::fromLocalFile(file));
        text << urls.constLast().toString();
    }
    data->setUrls(urls);
    data->setText(text.join(QLatin1Char('\n')));
    return data;
}

QWidget* target(TMainForm& window, const QString& name)
{
    if (name == QLatin1String("memo"))
        return window.tabs().Memookon->viewport();
    if (name == QLatin1String("line edit"))
        return window.fill().FillEdit;
    return &window;
}

// Drags the data over the widget and lets it go; true when the widget took the drop.
bool dragAndDrop(QWidget* widget, const QMimeData& data)
{
    const QPoint middle = widget->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

} // namespace

class TestTableDrop : public QObject {
    Q_OBJECT

private slots:
    void dropOpensTheFirstTable_data();
    void dropOpensTheFirstTable();
    void modifiedTableAsksFirst_data();
    void modifiedTableAsksFirst();
    void otherDragsAreNotTables();
};

void TestTableDrop::dropOpensTheFirstTable_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("count");
    QTest::newRow("one on the window") << "window" << 1;
    QTest::newRow("three on the window") << "window" << 3;
    // The text fields would otherwise insert the file's address.
    QTest::newRow("one on a memo") << "memo" << 1;
    QTest::newRow("two on a line edit") << "line edit" << 2;
}

void TestTableDrop::dropOpensTheFirstTable()
{
    QFETCH(QString, where);
    QFETCH(int, count);
    Session s;
    TMainForm& window = s.start();
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files << s.write(QStringLiteral("t%1.tbl").arg(i), kTable);
    QWidget* widget = target(window, where);
    const auto data = filesData(files);
    QVERIFY(dragAndDrop(widget, *data));

    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Tabrix - [t1.tbl]"));
    QCOMPARE(window.table().tabCount(), 1);
    QVERIFY(window.fill().FillEdit->text().isEmpty());
    QVERIFY(window.tabs().Memookon->toPlainText().isEmpty());
    QCOMPARE(QString::fromStdString(window.files().recentTables().files().front()), files.constFirst());
    const QString note = window.StatusBar->currentMessage();
    if (count == 1)
        QCOMPARE(note, QString());
    else
        QCOMPARE(note, QStringLiteral("%1 files were dropped; only the first, \"t1.tbl\", was opened.").arg(count));
    QVERIFY(s.dialogs->shown.isEmpty());
}

void TestTableDrop::modifiedTableAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Cancel keeps the table") << "Cancel" << false;
    QTest::newRow("No opens the dropped one") << "No" << true;
}

void TestTableDrop::modifiedTableAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    Session s;
    TMainForm& window = s.start({s.write(QStringLiteral("old.tbl"), kTable)}, {answer});
    EditCell(window.document(), 0, 0x42, u"B");
    const auto data = filesData({s.write(QStringLiteral("new.tbl"), kTable), s.write(QStringLiteral("more.tbl"), kTable)});
    QVERIFY(dragAndDrop(&window, *data));

    QTRY_COMPARE(s.dialogs->shown, QStringList{"Confirmation: Save table before closing?"});
    QTRY_COMPARE(window.windowTitle(), opened ? QStringLiteral("Tabrix - [new.tbl]") : QStringLiteral("Tabrix - [old.tbl]*"));
    QCOMPARE(window.table().grid(0).cell(0x42).empty(), opened);
    // The note is about files opened; a cancelled drop leaves none.
    QCOMPARE(window.StatusBar->currentMessage().isEmpty(), !opened);
}

void TestTableDrop::otherDragsAreNotTables()
{
    Session s;
    TMainForm& window = s.start();
    QVERIFY(!dragAndDrop(&window, *filesData({QStringLiteral("https://tabrix.example/font.tbl")})));
    QVERIFY(!dragAndDrop(&window, *filesData({s.dir.path()})));   // a folder
    QMimeData text;
    text.setText(QStringLiteral("Ж"));
    QVERIFY(!dragAndDrop(&window, text));
    // Text still drops into a text field as before.
    window.fill().FillEdit->setText(QString());
    QVERIFY(dragAndDrop(window.fill().FillEdit, text));
    QCOMPARE(window.fill().FillEdit->text(), QStringLiteral("Ж"));
    QCoreApplication::processEvents();
    QCOMPARE(window.windowTitle(), QStringLiteral("Tabrix"));
    QVERIFY(s.dialogs->shown.isEmpty());
}

QTEST_MAIN(TestTableDrop)
#include "tst_table_drop.moc"
