// "Table > Check Table..." and "Table > Test on File..." from the main window: a chosen finding
// shows its tab, and the test decoding follows edits of the table.

#include "app/main_window.h"
#include "app/window_session.h"
#include "app/tab_row.h"
#include "grid/ui/grid_image.h"
#include "use/ui/check_table_dialog.h"
#include "use/ui/find_in_data_dialog.h"
#include "use/ui/test_on_file_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tabrix;

namespace {

// Shows the modeless dialogs for real and hands out one data file name.
class RecordingDialogs : public WindowDialogs {
public:
    QList<QDialog*> shown;
    QString dataFile;

    int exec(QDialog&) override { return -1; }
    void show(QDialog& dialog) override
    {
        shown << &dialog;
        dialog.show();
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return dataFile; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

class TestUseWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choosingAFindingShowsItsTab();
    void testOnFileFollowsEdits();
    void findInGameDataTakesATypedPathAndKeepsItForTheTable();

private:
    QString write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
    RecordingDialogs* m_dialogs = nullptr;
    std::unique_ptr<TMainForm> m_window;
};

QString TestUseWindow::write(const QString& name, const QByteArray& bytes)
{
    QFile file(m_dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

void TestUseWindow::init()
{
    // Tabs "**", "81**", "Lexmora Codes"; line 1 is ignored, 81 begins 8140.
    const QString table = write(QStringLiteral("game.tbl"), "# font\r\n41=A\r\n81=P\r\n8140=X\r\n0A\r\nends\r\nFF\r\n");
    auto dialogs = std::make_unique<RecordingDialogs>();
    m_dialogs = dialogs.get();
    m_dialogs->dataFile = write(QStringLiteral("game.bin"), QByteArray("\x41\x81\x40\x0A\x41\xFF", 6));
    m_window = testing::showWindow(m_dir, std::move(dialogs), {table});
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->table().tabCount(), 3);
}

void TestUseWindow::cleanup()
{
    m_window->document().markSaved();   // nothing to ask on closing
    m_window.reset();
}

void TestUseWindow::choosingAFindingShowsItsTab()
{
    m_window->use().CheckTableItem->trigger();
    QCOMPARE(m_dialogs->shown.size(), 1);
    auto* dialog = qobject_cast<CheckTableDialog*>(m_dialogs->shown.front());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The unchanged table is checked with its file: the ignored comment comes first, with its line.
    QTableView* list = dialog->list();
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->model()->index(0, 0).data().toInt(), 1);
    QCOMPARE(list->model()->index(1, 2).data().toString(), QStringLiteral("81"));

    m_window->tabs().TntPageControlChange(1);
    QCOMPARE(m_window->table().currentTab(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 3)).center());
    QCOMPARE(m_window->table().currentTab(), 0);
    QCOMPARE(m_window->tabs().TabControl->currentIndex(), 0);
    QCOMPARE(m_window->grid().GridImage->CSC(), 0x81);
    QCOMPARE(m_window->grid().GridImage->GetSelectionState(), TVesperGridState::gsOneCell);
    QVERIFY(m_window->grid().GridImage->selection().isSelected(0x81));

    // Choosing the menu item again checks again in the same dialog.
    m_window->use().CheckTableItem->trigger();
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown.back(), dialog);
}

void TestUseWindow::testOnFileFollowsEdits()
{
    m_window->use().TestOnFileItem->trigger();
    QCOMPARE(m_dialogs->shown.size(), 1);
    auto* dialog = qobject_cast<TestOnFileDialog*>(m_dialogs->shown.front());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    QCOMPARE(dialog->textView()->toPlainText(), QStringLiteral("AX\nA<END>\n"));

    // A new line-break code typed on the "Lexmora Codes" tab: 41 now ends a line.
    m_window->tabs().TntPageControlChange(m_window->table().LexmoraTabIndex());
    QPlainTextEdit* lineBreaks = m_window->tabs().Memorazr;
    lineBreaks->setFocus();
    lineBreaks->moveCursor(QTextCursor::End);
    QTest::keyClick(lineBreaks, Qt::Key_Return);
    QTest::keyClicks(lineBreaks, QStringLiteral("41"));
    QCOMPARE(dialog->textView()->toPlainText(), QStringLiteral("\nX\n\n<END>\n"));
}

void TestUseWindow::findInGameDataTakesATypedPathAndKeepsItForTheTable()
{
    const QString table = QString::fromStdU16String(m_window->document().fileName());
    m_window->use().FindInDataItem->trigger();
    auto* dialog = qobject_cast<FindInDataDialog*>(m_dialogs->shown.back());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // A path typed or pasted, with Enter: the file is opened; Find does not run on the same key.
    QLineEdit* field = dialog->fileField();
    QVERIFY(!field->isReadOnly());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("'") + m_dialogs->dataFile + QStringLiteral("'"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(dialog->dataFileName(), m_dialogs->dataFile);
    QCOMPARE(dialog->status()->text(), QStringLiteral("6 bytes. Type a word and press Find."));

    // A path that names no file is said so and stays in the field to be put right.
    field->clear();
    QTest::keyClicks(field, m_dir.filePath(QStringLiteral("missing.bin")));
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(dialog->status()->text().contains(QStringLiteral("missing.bin")));
    QCOMPARE(field->text(), m_dir.filePath(QStringLiteral("missing.bin")));
    QCOMPARE(dialog->dataFileName(), m_dialogs->dataFile);

    // The next start with the table offers its data file again.
    m_window->document().markSaved();
    QVERIFY(m_window->close());
    m_window.reset();
    auto dialogs = std::make_unique<RecordingDialogs>();
    m_dialogs = dialogs.get();
    m_window = testing::showWindow(m_dir, std::move(dialogs), {table});
    m_window->use().FindInDataItem->trigger();
    dialog = qobject_cast<FindInDataDialog*>(m_dialogs->shown.back());
    QVERIFY(dialog);
    QCOMPARE(dialog->fileField()->text(), m_dir.filePath(QStringLiteral("game.bin")));
    QCOMPARE(dialog->dataFileName(), m_dir.filePath(QStringLiteral("game.bin")));

    // A hit shown in Test on File keeps the hit list's notation of its offset.
    dialog->kindBox()->setCurrentIndex(1);   // text through the table
    dialog->wordField()->setText(QStringLiteral("A"));
    QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog->searching());
    QTableView* hits = dialog->hitView();
    QCOMPARE(hits->model()->rowCount(), 2);
    QCOMPARE(hits->model()->index(1, 0).data().toString(), QStringLiteral("0x00000004"));
    hits->selectRow(1);
    QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
    auto* test = qobject_cast<TestOnFileDialog*>(m_dialogs->shown.back());
    QVERIFY(test);
    QCOMPARE(test->offsetField()->text(), QStringLiteral("0x00000004"));
    QCOMPARE(test->status()->text(), QStringLiteral("2 bytes from offset 0x00000004 of 6."));
}

QTEST_MAIN(TestUseWindow)
#include "tst_use_window.moc"
