// "Test on File...": a data file decoded with the table, beside its bytes, following every edit.

#include "use/ui/test_on_file_dialog.h"

#include "document/table_model.h"
#include "document/table_reader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace tabrix;

class TestTestOnFileDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void browseDecodesTheFileBesideItsBytes();
    void offsetAndLengthChooseTheBytes_data();
    void offsetAndLengthChooseTheBytes();
    void followsTheTableWhenItChanges();

private:
    void openDialog(TestOnFileDialog& dialog);

    QTemporaryDir m_dir;
    QString m_data;
    TableModel m_table;
};

void TestTestOnFileDialog::init()
{
    QVERIFY(m_dir.isValid());
    m_data = m_dir.filePath(QStringLiteral("game.bin"));
    std::ofstream(m_data.toStdString(), std::ios::binary) << std::string("\x41\x81\x40\xFE\x42\xFF\x07", 7);
    m_table.ResetTable();
    ReadTableLines(m_table, LineList{u"41=A", u"42=B", u"8140=\u3042", u"FE", u"ends", u"FF"});
}

void TestTestOnFileDialog::openDialog(TestOnFileDialog& dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
}

void TestTestOnFileDialog::browseDecodesTheFileBesideItsBytes()
{
    int asked = 0;
    TestOnFileDialog dialog(m_table, [&] { ++asked; return m_data; });
    QVERIFY(dialog.textView()->toPlainText().isEmpty());
    openDialog(dialog);
    QCOMPARE(asked, 1);
    QCOMPARE(dialog.fileField()->text(), m_data);
    QCOMPARE(dialog.textView()->toPlainText(), QStringLiteral("A\u3042\nB<END>\n<07>"));
    QCOMPARE(dialog.hexView()->toPlainText(), QStringLiteral("0x00000000  41 81 40 FE 42 FF 07"));
    QCOMPARE(dialog.status()->text(), QStringLiteral("7 bytes from offset 0x00000000 of 7."));
}

void TestTestOnFileDialog::offsetAndLengthChooseTheBytes_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    QTest::newRow("decimal") << "1" << "2" << QStringLiteral("\u3042") << "2 bytes from offset 0x00000001 of 7.";
    QTest::newRow("hexadecimal") << "0x4" << "" << QStringLiteral("B<END>\n<07>") << "3 bytes from offset 0x00000004 of 7.";
    QTest::newRow("mid-code") << "2" << "1" << QStringLiteral("<40>") << "1 byte from offset 0x00000002 of 7.";
    QTest::newRow("past the end") << "8" << "" << QString() << "The offset is past the end of the file (7 bytes).";
    QTest::newRow("not a number") << "x" << "" << QString()
                                  << "Offset and length are numbers: decimal, or hexadecimal after 0x.";
}

void TestTestOnFileDialog::offsetAndLengthChooseTheBytes()
{
    QFETCH(QString, offset);
    QFETCH(QString, length);
    QFETCH(QString, text);
    QFETCH(QString, status);
    TestOnFileDialog dialog(m_table, [&] { return m_data; });
    openDialog(dialog);
    // Typed as a user types them: select all, then the new text.
    for (const auto& [field, value] : {std::pair{dialog.offsetField(), offset}, std::pair{dialog.lengthField(), length}}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, value);
    }
    QCOMPARE(dialog.textView()->toPlainText(), text);
    QCOMPARE(dialog.status()->text(), status);
}

void TestTestOnFileDialog::followsTheTableWhenItChanges()
{
    TestOnFileDialog dialog(m_table, [&] { return m_data; });
    openDialog(dialog);
    m_table.grid(m_table.GridOfTab(m_table.findTab(u"**"))).setCell(0x07, u"!");
    m_table.grid(m_table.GridOfTab(m_table.findTab(u"**"))).setCell(0x41, u"a");
    dialog.refresh();
    QCOMPARE(dialog.textView()->toPlainText(), QStringLiteral("a\u3042\nB<END>\n!"));
}

QTEST_MAIN(TestTestOnFileDialog)
#include "tst_test_on_file_dialog.moc"
