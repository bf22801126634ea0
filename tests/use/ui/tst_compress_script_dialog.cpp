// "Compress Script...": entries proposed for a script on a worker thread, unticked by the user,
// the ticked ones added to the table as one step of Undo.

#include "use/ui/compress_script_dialog.h"

#include "document/table_document.h"
#include "document/table_reader.h"
#include "text/line_list.h"
#include "use/table_codes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace tabrix;

class TestCompressScriptDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void proposesEntriesAndAddsTheTickedOnesAsOneStep();
    void cancelStopsTheWork();
    void badInputIsToldAndNothingRuns();
    void everyControlHasAName();

private:
    std::unique_ptr<CompressScriptDialog> makeDialog(const QString& script);
    void compress(CompressScriptDialog& dialog, const QString& codes);

    QTemporaryDir m_dir;
    QString m_script;
    std::unique_ptr<TableDocument> m_document;
};

void TestCompressScriptDialog::init()
{
    QVERIFY(m_dir.isValid());
    m_script = m_dir.filePath(QStringLiteral("script.txt"));
    std::ofstream script(m_script.toStdString(), std::ios::binary);
    for (int i = 0; i < 200; ++i)
        script << "the cat and the hat\nthat hat is the cat's\n";
    m_document = std::make_unique<TableDocument>();
    m_document->buildTable([](TableModel& table) {
        LineList lines;
        for (const char* line : {"20= ", "27='", "0A"})
            lines.push_back(std::u16string(line, line + std::char_traits<char>::length(line)));
        const char16_t digits[] = u"0123456789ABCDEF";
        for (char16_t c = u'a'; c <= u'z'; ++c)
            lines.push_back(std::u16string{digits[c >> 4], digits[c & 15], u'=', c});
        ReadTableLines(table, lines);
    });
}

std::unique_ptr<CompressScriptDialog> TestCompressScriptDialog::makeDialog(const QString& script)
{
    auto dialog = std::make_unique<CompressScriptDialog>(*m_document, [script] { return QStringList{script}; });
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    return dialog;
}

void TestCompressScriptDialog::compress(CompressScriptDialog& dialog, const QString& codes)
{
    dialog.codesField()->selectAll();
    QTest::keyClicks(dialog.codesField(), codes);
    QTest::mouseClick(dialog.compressButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog.working());
}

void TestCompressScriptDialog::proposesEntriesAndAddsTheTickedOnesAsOneStep()
{
    auto dialog = makeDialog(m_script);
    QVERIFY(dialog);
    QCOMPARE(dialog->scriptsField()->text(), m_script);
    compress(*dialog, QStringLiteral("80-83"));
    QTableView* view = dialog->entryView();
    QAbstractItemModel* model = view->model();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("80"));
    QVERIFY(model->index(0, 2).data().toInt() > 0);
    QVERIFY(dialog->status()->text().contains(QStringLiteral("% saved")));
    QCOMPARE(dialog->progressBar()->value(), 1000);

    // Untick the second entry from the keyboard: Down to it, Space.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    const QString unticked = model->index(1, 0).data().toString();

    QSignalSpy added(dialog.get(), &CompressScriptDialog::entriesAdded);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QCOMPARE(added.count(), 1);
    QCOMPARE(m_document->history().stepCount(), std::size_t{1});
    QVERIFY(m_document->modified());
    const TableCodes codes = collectTableCodes(m_document->table());
    int entries = 0;
    for (const TableCode& code : codes.codes) {
        if (static_cast<unsigned char>(code.bytes[0]) >= 0x80) {
            ++entries;
            QVERIFY(QString::fromStdU16String(codeHex(code.bytes)) != unticked);
        }
    }
    QCOMPARE(entries, 3);
    QVERIFY2(dialog->status()->text().startsWith(QStringLiteral("Added 3 entries at 80")), qPrintable(dialog->status()->text()));
    m_document->undo();
    QCOMPARE(collectTableCodes(m_document->table()).codes.size(), codes.codes.size() - 3);
}

void TestCompressScriptDialog::cancelStopsTheWork()
{
    const QString big = m_dir.filePath(QStringLiteral("big.txt"));
    {
        std::ofstream script(big.toStdString(), std::ios::binary);
        for (int i = 0; i < 40000; ++i)
            script << "the cat and the hat " << char('a' + i % 26) << char('a' + i / 26 % 26) << " that hat\n";
    }
    auto dialog = makeDialog(big);
    QVERIFY(dialog);
    dialog->codesField()->selectAll();
    QTest::keyClicks(dialog->codesField(), QStringLiteral("8000-BFFF"));
    QTest::mouseClick(dialog->compressButton(), Qt::LeftButton);
    QVERIFY(dialog->working());
    QVERIFY(dialog->cancelButton()->isEnabled());
    QVERIFY(!dialog->compressButton()->isEnabled());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog->working());
    QCOMPARE(dialog->status()->text(), QStringLiteral("Cancelled."));
    QCOMPARE(dialog->entryView()->model()->rowCount(), 0);
    QVERIFY(!dialog->addButton()->isEnabled());
    QCOMPARE(m_document->history().stepCount(), std::size_t{0});
}

void TestCompressScriptDialog::badInputIsToldAndNothingRuns()
{
    const QString empty = m_dir.filePath(QStringLiteral("empty.txt"));
    std::ofstream(empty.toStdString()).flush();
    auto dialog = makeDialog(empty);
    QVERIFY(dialog);
    compress(*dialog, QStringLiteral("80-FF"));
    QCOMPARE(dialog->status()->text(), QStringLiteral("The script is empty."));

    dialog = makeDialog(m_script);
    compress(*dialog, QStringLiteral("61-7A"));
    QVERIFY2(dialog->status()->text().startsWith(QStringLiteral("No free code in 61-7A")), qPrintable(dialog->status()->text()));
    compress(*dialog, QStringLiteral("8-FF"));
    QVERIFY(dialog->status()->text().contains(QStringLiteral("no range of codes")));

    const QString foreign = m_dir.filePath(QStringLiteral("foreign.txt"));
    std::ofstream(foreign.toStdString(), std::ios::binary) << "the cat\nthe Cat\n";
    dialog = makeDialog(foreign);
    compress(*dialog, QStringLiteral("80-FF"));
    QVERIFY2(dialog->status()->text().contains(QStringLiteral("U+0043 in %1, line 2, column 5").arg(foreign)),
             qPrintable(dialog->status()->text()));
    QCOMPARE(dialog->entryView()->model()->rowCount(), 0);
    QCOMPARE(m_document->history().stepCount(), std::size_t{0});
}

void TestCompressScriptDialog::everyControlHasAName()
{
    auto dialog = makeDialog(m_script);
    QVERIFY(dialog);
    const auto named = [](QWidget* widget) {
        if (!widget->accessibleName().isEmpty())
            return true;
        for (QLabel* label : widget->window()->findChildren<QLabel*>()) {
            if (label->buddy() == widget && !label->text().isEmpty())
                return true;
        }
        return false;
    };
    for (QWidget* control : {static_cast<QWidget*>(dialog->scriptsField()), static_cast<QWidget*>(dialog->codesField()),
                             static_cast<QWidget*>(dialog->maxLengthBox()), static_cast<QWidget*>(dialog->progressBar()),
                             static_cast<QWidget*>(dialog->entryView())})
        QVERIFY2(named(control), qPrintable(control->metaObject()->className()));
    QVERIFY(!dialog->pairsOnlyBox()->text().isEmpty());
    QVERIFY(!dialog->fewestBytesBox()->text().isEmpty());
    // On its box, at the left: the check box is as wide as the form.
    QTest::mouseClick(dialog->pairsOnlyBox(), Qt::LeftButton, {}, QPoint(8, dialog->pairsOnlyBox()->height() / 2));
    QVERIFY(!dialog->maxLengthBox()->isEnabled());
}

QTEST_MAIN(TestCompressScriptDialog)
#include "tst_compress_script_dialog.moc"
