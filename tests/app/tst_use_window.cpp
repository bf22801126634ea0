// "Table > Check Table..." and "Table > Test on File..." from the main window: a chosen finding
// shows its tab, and the test decoding follows edits of the table.

#include "app/main_window.h"
#include "app/window_session.h"
#include "app/tab_row.h"
#include "grid/ui/grid_image.h"
#include "use/ui/check_table_dialog.h"
#include "use/ui/test_on_file_dialog.h"

#include <QAction>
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

QTEST_MAIN(TestUseWindow)
#include "tst_use_window.moc"
