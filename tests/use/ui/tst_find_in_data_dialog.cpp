// "Find in Game Data...": a relative search or a search through the table in a data file, the
// hits listed, and the table filled from the chosen one.

#include "use/ui/find_in_data_dialog.h"

#include "document/table_document.h"

#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace tabrix;

class TestFindInDataDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void relativeSearchListsTheHitAndFillsTheTable();
    void cellsWithOtherTextsAreKeptOrReplaced();
    void sixteenBitsInOneByteOrder();
    void throughTheTableFindsEveryEncodingAndShowsTheHit();
    void aBadWordIsToldAndNothingIsSearched();
    void cancelStopsTheScan();

private:
    std::unique_ptr<FindInDataDialog> makeDialog(FindInDataDialog::ConfirmOverwrite confirm = {});
    void search(FindInDataDialog& dialog, const QString& word);
    void clickRow(FindInDataDialog& dialog, int row);
    QString cellText(FindInDataDialog& dialog, int row, int column);

    QTemporaryDir m_dir;
    QString m_data;
    std::unique_ptr<TableDocument> m_document;
};

void TestFindInDataDialog::init()
{
    QVERIFY(m_dir.isValid());
    m_data = m_dir.filePath(QStringLiteral("game.bin"));
    // Zero bytes hold no letter run. "Potion" with A at 0x80 and a at 0x9F at offset 3; "potion"
    // in 16-bit little-endian values, a at 0x0140, at offset 13; "the" as 74 68 65 at 30.
    std::string bytes(40, '\0');
    bytes.replace(3, 6, "\x8F\xAD\xB2\xA7\xAD\xAC");
    bytes.replace(13, 12, std::string("\x4F\x01\x4E\x01\x53\x01\x48\x01\x4E\x01\x4D\x01", 12));
    bytes.replace(30, 3, "the");
    std::ofstream(m_data.toStdString(), std::ios::binary) << bytes;
    m_document = std::make_unique<TableDocument>();
}

std::unique_ptr<FindInDataDialog> TestFindInDataDialog::makeDialog(FindInDataDialog::ConfirmOverwrite confirm)
{
    auto dialog = std::make_unique<FindInDataDialog>(*m_document, std::filesystem::path(TABRIX_EDITOR).parent_path(),
                                                     [this] { return m_data; }, [] { return QString(); },
                                                     std::move(confirm));
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    QTest::mouseClick(dialog->browseButton(), Qt::LeftButton);
    return dialog;
}

void TestFindInDataDialog::search(FindInDataDialog& dialog, const QString& word)
{
    dialog.wordField()->clear();
    QTest::keyClicks(dialog.wordField(), word);
    QTest::mouseClick(dialog.findButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog.searching());
}

void TestFindInDataDialog::clickRow(FindInDataDialog& dialog, int row)
{
    QTableView* view = dialog.hitView();
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

QString TestFindInDataDialog::cellText(FindInDataDialog& dialog, int row, int column)
{
    return dialog.hitView()->model()->index(row, column).data().toString();
}

void TestFindInDataDialog::relativeSearchListsTheHitAndFillsTheTable()
{
    auto dialog = makeDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->fileField()->text(), m_data);
    // The orders that come with the program are offered beside Latin.
    QVERIFY(dialog->orderBox()->findText(QStringLiteral("hiragana-full")) > 0);
    QVERIFY(!dialog->byteOrderBox()->isEnabled());

    search(*dialog, QStringLiteral("Potion"));
    QCOMPARE(dialog->hitView()->model()->rowCount(), 1);
    QCOMPARE(cellText(*dialog, 0, 0), QStringLiteral("0x00000003"));
    QCOMPARE(cellText(*dialog, 0, 1), QStringLiteral("8-bit"));
    QCOMPARE(cellText(*dialog, 0, 2), QStringLiteral("P=8F o=AD t=B2 i=A7 n=AC"));
    QCOMPARE(cellText(*dialog, 0, 3), QStringLiteral("A-Z=80 a-z=9F"));
    QCOMPARE(cellText(*dialog, 0, 4), QStringLiteral("\u00B7\u00B7\u00B7Potion") + QString(8, QChar(0xB7)));
    QCOMPARE(dialog->status()->text(), QStringLiteral("1 hit."));

    QSignalSpy filled(dialog.get(), &FindInDataDialog::tableFilled);
    clickRow(*dialog, 0);
    QVERIFY(dialog->fillButton()->isEnabled());
    QTest::mouseClick(dialog->fillButton(), Qt::LeftButton);
    QCOMPARE(filled.count(), 1);
    const TableModel& table = m_document->table();
    QCOMPARE(table.tabCaptions(), (TArrayOfWideString{u"**"}));
    QCOMPARE(table.grid(0).cell(0x80), std::u16string_view(u"A"));
    QCOMPARE(table.grid(0).cell(0xB8), std::u16string_view(u"z"));
    QVERIFY(m_document->modified());
    QCOMPARE(m_document->history().stepCount(), std::size_t{1});
    QCOMPARE(dialog->status()->text(), QStringLiteral("Filled 52 cells and added 1 tab."));
}

void TestFindInDataDialog::cellsWithOtherTextsAreKeptOrReplaced()
{
    QVERIFY(m_document->addTableBlocks({}).changed);
    m_document->changeCells(u"Edit Cell", 0, [](TGrid& block) { block.setCell(0x81, u"X"); });
    m_document->markSaved();
    std::vector<FillConflict> asked;
    bool answer = false;
    auto dialog = makeDialog([&](const std::vector<FillConflict>& conflicts) {
        asked = conflicts;
        return answer;
    });
    QVERIFY(dialog);
    search(*dialog, QStringLiteral("Potion"));
    clickRow(*dialog, 0);

    // No: the free cells are filled, the one that holds another text keeps it.
    QTest::mouseClick(dialog->fillButton(), Qt::LeftButton);
    QCOMPARE(asked.size(), std::size_t{1});
    QCOMPARE(asked[0].code, std::u16string(u"81"));
    QCOMPARE(asked[0].wants, std::u16string(u"B"));
    QCOMPARE(m_document->table().grid(0).cell(0x80), std::u16string_view(u"A"));
    QCOMPARE(m_document->table().grid(0).cell(0x81), std::u16string_view(u"X"));
    QVERIFY(m_document->modified());
    QCOMPARE(dialog->status()->text(), QStringLiteral("Filled 51 cells. 1 cell kept its text."));

    // Yes: it takes the hit's letter too.
    answer = true;
    asked.clear();
    QTest::mouseClick(dialog->fillButton(), Qt::LeftButton);
    QCOMPARE(asked.size(), std::size_t{1});
    QCOMPARE(m_document->table().grid(0).cell(0x81), std::u16string_view(u"B"));
    QCOMPARE(dialog->status()->text(), QStringLiteral("Filled 1 cell."));
}

void TestFindInDataDialog::sixteenBitsInOneByteOrder()
{
    auto dialog = makeDialog();
    QVERIFY(dialog);
    dialog->widthBox()->setFocus();
    QTest::keyClick(dialog->widthBox(), Qt::Key_Down);   // 16 bits
    QVERIFY(dialog->byteOrderBox()->isEnabled());
    search(*dialog, QStringLiteral("potion"));
    QCOMPARE(dialog->hitView()->model()->rowCount(), 1);
    QCOMPARE(cellText(*dialog, 0, 1), QStringLiteral("16-bit LE"));
    QCOMPARE(cellText(*dialog, 0, 2), QStringLiteral("p=4F01 o=4E01 t=5301 i=4801 n=4D01"));

    dialog->byteOrderBox()->setFocus();
    QTest::keyClick(dialog->byteOrderBox(), Qt::Key_Down);   // big-endian only
    search(*dialog, QStringLiteral("potion"));
    QCOMPARE(dialog->hitView()->model()->rowCount(), 0);
    QCOMPARE(dialog->status()->text(), QStringLiteral("No hit."));
}

void TestFindInDataDialog::throughTheTableFindsEveryEncodingAndShowsTheHit()
{
    QVERIFY(m_document->addTableBlocks({}).changed);
    m_document->changeCells(u"Edit Cell", 0, [](TGrid& block) {
        block.setCell(0x74, u"t");
        block.setCell(0x68, u"h");
        block.setCell(0x65, u"e");
        block.setCell(0xF5, u"th");
    });
    auto dialog = makeDialog();
    QVERIFY(dialog);
    dialog->kindBox()->setFocus();
    QTest::keyClick(dialog->kindBox(), Qt::Key_Down);   // through the table
    QVERIFY(!dialog->orderBox()->isEnabled());
    search(*dialog, QStringLiteral("the"));
    QCOMPARE(dialog->hitView()->model()->rowCount(), 1);
    QCOMPARE(cellText(*dialog, 0, 0), QStringLiteral("0x0000001E"));
    QCOMPARE(cellText(*dialog, 0, 2), QStringLiteral("746865"));
    clickRow(*dialog, 0);
    QVERIFY(!dialog->fillButton()->isEnabled());   // a table hit says nothing new about the letters
    QSignalSpy shown(dialog.get(), &FindInDataDialog::showInTestOnFile);
    QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown[0][0].toString(), m_data);
    QCOMPARE(shown[0][1].toULongLong(), 30ull);

    search(*dialog, QStringLiteral("thx"));
    QCOMPARE(dialog->status()->text(), QStringLiteral("U+0078 \"x\" has no code in the table"));
}

void TestFindInDataDialog::aBadWordIsToldAndNothingIsSearched()
{
    auto dialog = makeDialog();
    QVERIFY(dialog);
    search(*dialog, QStringLiteral("Po"));
    QVERIFY(dialog->status()->text().contains(QStringLiteral("at least three letters")));
    QCOMPARE(dialog->hitView()->model()->rowCount(), 0);
}

void TestFindInDataDialog::cancelStopsTheScan()
{
    // A sparse file of 2 GiB: the scan takes seconds, and only the pages it reaches are read.
    const QString big = m_dir.filePath(QStringLiteral("big.bin"));
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64{2} << 30));
    }
    m_data = big;
    auto dialog = makeDialog();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->wordField(), QStringLiteral("abc"));
    QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
    QVERIFY(dialog->searching());
    QVERIFY(dialog->cancelButton()->isEnabled());
    QVERIFY(!dialog->findButton()->isEnabled());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog->searching());
    QCOMPARE(dialog->status()->text(), QStringLiteral("Cancelled: 0 hits so far."));
    QVERIFY(dialog->progressBar()->value() < dialog->progressBar()->maximum());
    QVERIFY(dialog->findButton()->isEnabled());
}

QTEST_MAIN(TestFindInDataDialog)
#include "tst_find_in_data_dialog.moc"
