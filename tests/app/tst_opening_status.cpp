// What the status bar says about an opened table: how its code page was found, and a table read
// in the wrong byte order, reopened the other way with one click; the default code page option.

#include "app/main_window.h"
#include "app/tab_row.h"
#include "app/opening_status.h"
#include "app/reopen_dialog.h"
#include "commands/cell_commands.h"
#include "text/cp_string_list.h"
#include "window_session.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tabrix;
using tabrix::testing::Session;
using tabrix::testing::readFile;

namespace {

QString foundText(TMainForm& window)
{
    return window.findChild<QLabel*>(QStringLiteral("CodePageFoundLabel"))->text();
}

QPushButton* reopenButton(TMainForm& window)
{
    return window.findChild<QPushButton*>(QStringLiteral("ReopenByteOrderButton"));
}

// Seven full blocks 81..87 written with the cell byte first, as a little-endian table is.
QByteArray littleEndianTable()
{
    QByteArray bytes;
    for (int prefix = 0x81; prefix <= 0x87; ++prefix) {
        for (int cell = 0; cell < 256; ++cell)
            bytes += QByteArray::number(cell, 16).rightJustified(2, '0').toUpper()
                     + QByteArray::number(prefix, 16).toUpper() + "=x\r\n";
    }
    return bytes;
}

// Picks the catalogue entry of one code page in the "Default Code Page" dialog and accepts it.
class PickCodePage : public tabrix::testing::SilentDialogs {
public:
    explicit PickCodePage(int codePage) : m_codePage(codePage) {}
    int exec(QDialog& dialog) override
    {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        if (input == nullptr)
            return SilentDialogs::exec(dialog);
        shown << dialog.windowTitle();
        for (const QString& item : input->comboBoxItems()) {
            if (item.startsWith(QString::number(m_codePage) + QLatin1Char(' ')))
                input->setTextValue(item);
        }
        return QDialog::Accepted;
    }

private:
    int m_codePage;
};

// Answers "Reopen With Code Page" with a code page and a byte order, and the other dialogs with
// their scripted buttons.
class ChooseReading : public tabrix::testing::ScriptedDialogs {
public:
    ChooseReading(int codePage, int byteOrder) : m_codePage(codePage), m_byteOrder(byteOrder) {}
    int exec(QDialog& dialog) override
    {
        auto* reopen = qobject_cast<ReopenDialog*>(&dialog);
        if (reopen == nullptr)
            return ScriptedDialogs::exec(dialog);
        shown << dialog.windowTitle();
        const int index = reopen->CodePageBox->findText(QString::number(m_codePage), Qt::MatchStartsWith);
        if (index < 0)
            return QDialog::Rejected;
        reopen->CodePageBox->setCurrentIndex(index);
        reopen->ByteOrderBox->setCurrentIndex(m_byteOrder);
        return QDialog::Accepted;
    }

private:
    int m_codePage;
    int m_byteOrder;
};

} // namespace

class TestOpeningStatus : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TCPStringList::SetDefaultCodePage(1251); }

    void saysHowTheCodePageWasFound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("identifier") << QByteArray("cp932\r\n41=A\r\n") << "Code page 932, from the cp932 line";
        QTest::newRow("mark") << QByteArray("\xEF\xBB\xBF" "41=A\r\n") << "Code page 65001, from the byte order mark";
        QTest::newRow("utf-8") << QByteArray("41=\xE3\x81\x82\r\n") << "Code page 65001, as UTF-8";
        QTest::newRow("detected") << QByteArray("0100=\x82\xA0\r\n0101=\x82\xA2\r\n0102=\x82\xA4\r\n")
                                  << "Code page 932, detected from the text; big-endian, the Code Format option";
        QTest::newRow("default") << QByteArray("41=A\r\n") << "Code page 1251, the default";
    }

    void saysHowTheCodePageWasFound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        Session s;
        const QString table = s.write(QStringLiteral("t.tbl"), bytes);
        TMainForm& window = s.start();
        QVERIFY(window.files().OpenTable(table, false));
        QCOMPARE(foundText(window), said);
        QVERIFY(!reopenButton(window)->isVisible());

        window.files().FileNewItem->trigger();
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("CodePageFoundLabel"))->isVisible());
    }

    // Each table in the order its file shows: the option is only for files that show none, and a
    // table reopened the other way leaves the option and the next table alone.
    void littleEndianTableOpensSoAndLeavesTheNextAlone()
    {
        Session s;
        const QString table = s.write(QStringLiteral("le.tbl"), littleEndianTable());
        const QString small = s.write(QStringLiteral("small.tbl"), "0100=\x82\xA0\r\n0101=\x82\xA2\r\n0102=\x82\xA4\r\n");
        TMainForm& window = s.start();
        QVERIFY(window.files().OpenTable(table, false));
        QVERIFY(!window.files().LittleEndian1->isChecked());
        QCOMPARE(window.table().tabCount(), 7);
        QCOMPARE(window.tabs().TabControl->caption(0), QStringLiteral("**81"));
        QVERIFY(foundText(window).endsWith(QStringLiteral("; little-endian, from the blocks its codes fill")));
        QPushButton* reopen = reopenButton(window);
        QVERIFY(reopen->isVisible());
        QCOMPARE(reopen->text(), QStringLiteral("Reopen as Big-endian"));
        QCOMPARE(reopen->toolTip(), QStringLiteral("The codes fill 7 blocks; read big-endian, they would fill 256."));

        // The block count can be fooled: one click reads it the other way, this table only.
        QTest::mouseClick(reopen, Qt::LeftButton);
        QCOMPARE(window.table().tabCount(), 256);
        QVERIFY(foundText(window).endsWith(QStringLiteral("; big-endian, as chosen")));
        QCOMPARE(reopen->text(), QStringLiteral("Reopen as Little-endian"));
        QVERIFY(!window.files().LittleEndian1->isChecked());
        QVERIFY(s.dialogs->shown.isEmpty());

        QVERIFY(window.files().OpenTable(small, false));
        QCOMPARE(window.tabs().TabControl->caption(0), QStringLiteral("01**"));
        QVERIFY(!reopen->isVisible());
        // The choice is kept for that file.
        QVERIFY(window.files().OpenTable(table, false));
        QCOMPARE(window.table().tabCount(), 256);

        // The option reads the files that show no order, and leaves the open table as it was read.
        window.files().LittleEndian1->trigger();
        QCOMPARE(window.table().tabCount(), 256);
        QCOMPARE(window.table().options.littleEndian, false);
        QVERIFY(window.files().OpenTable(small, false));
        QCOMPARE(window.tabs().TabControl->caption(0), QStringLiteral("**00"));
        QVERIFY(foundText(window).endsWith(QStringLiteral("; little-endian, the Code Format option")));
    }

    // One step: the question about the changes, the choice, the table read so, and the file read so
    // again in the next run.
    void reopenWithCodePageInOneStepAndRemembered()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("t.tbl")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("41=\xE9\r\n8140=\xC4\r\n");   // é and Ä in 1252; й and Д in 1251
        file.close();
        {
            auto dialogs = std::make_unique<ChooseReading>(1252, 2);
            ChooseReading& chooser = *dialogs;
            auto window = testing::showWindow(dir, std::move(dialogs));
            QVERIFY(window->files().OpenTable(file.fileName(), false));
            QCOMPARE(std::u16string(window->table().grid(0).cell(0x41)), std::u16string(u"\u0439"));
            EditCell(window->document(), 0, 0x42, u"B");
            chooser.clicks = {QStringLiteral("Yes")};
            QVERIFY(window->files().ReopenWithItem->isEnabled());
            window->files().ReopenWithItem->trigger();
            QCOMPARE(chooser.shown, QStringList({QStringLiteral("Confirmation: You will lose your changes, continue?"),
                                                 QStringLiteral("Reopen With Code Page")}));
            QCOMPARE(std::u16string(window->table().grid(0).cell(0x41)), std::u16string(u"\u00E9"));
            QCOMPARE(window->table().tabCaption(1), std::u16string(u"**40"));
            QCOMPARE(std::u16string(window->table().grid(1).cell(0x81)), std::u16string(u"\u00C4"));
            QVERIFY(!window->document().modified());
            QCOMPARE(foundText(*window), QStringLiteral("Code page 1252, as selected; little-endian, as chosen"));
            QVERIFY(window->close());
        }
        QVERIFY(readFile(dir.filePath(QStringLiteral("config.ini"))).contains("\nCodePage1=1252\nByteOrder1=little\n"));
        auto window = testing::showWindow(dir, std::make_unique<tabrix::testing::SilentDialogs>());
        QVERIFY(window->files().OpenTable(file.fileName(), false));
        QCOMPARE(std::u16string(window->table().grid(0).cell(0x41)), std::u16string(u"\u00E9"));
        QCOMPARE(window->table().tabCaption(1), std::u16string(u"**40"));
    }

    void defaultCodePageIsChosenAndKept()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("t.tbl")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("41=\xE9\r\n");   // é in 1252, й in 1251
        file.close();
        {
            auto window = testing::showWindow(dir, std::make_unique<PickCodePage>(1252));
            window->files().DefaultCodePageItem->trigger();
            QVERIFY(window->files().OpenTable(file.fileName(), false));
            QCOMPARE(std::u16string(window->table().grid(0).cell(0x41)), std::u16string(u"\u00E9"));
            QCOMPARE(foundText(*window), QStringLiteral("Code page 1252, the default"));
            QVERIFY(window->close());
        }
        QVERIFY(readFile(dir.filePath(QStringLiteral("config.ini"))).contains("\nDefaultCodePage=1252\n"));

        // The next run reads it from config.ini.
        TCPStringList::SetDefaultCodePage(1251);
        auto again = testing::showWindow(dir, std::make_unique<testing::SilentDialogs>());
        QCOMPARE(TCPStringList::DefaultCodePage(), 1252);
    }
};

QTEST_MAIN(TestOpeningStatus)
#include "tst_opening_status.moc"
