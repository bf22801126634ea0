// "Check Table...": the findings in a list; a click or Enter on one names its tab and cell.

#include "use/ui/check_table_dialog.h"

#include "document/table_model.h"
#include "document/table_reader.h"
#include "use/table_check.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace tabrix;

class TestCheckTableDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void listsTheFindings();
    void clickingAFindingShowsItsCell();
    void enterOnAFindingShowsItsCell();
    void checkAgainSeesTheTableAsItIsNow();

private:
    void clickRow(QTableView* list, int row);

    TableModel m_table;
};

void TestCheckTableDialog::init()
{
    m_table.ResetTable();
    // Row 0: 8140 holds the text of 41; row 1: 81 begins 8140.
    ReadTableLines(m_table, LineList{u"41=A", u"42=B", u"81=P", u"8140=A"});
}

void TestCheckTableDialog::clickRow(QTableView* list, int row)
{
    const QRect cell = list->visualRect(list->model()->index(row, 3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestCheckTableDialog::listsTheFindings()
{
    CheckTableDialog dialog([this] { return checkTable(m_table); });
    const QAbstractItemModel* list = dialog.list()->model();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Line"));
    QCOMPARE(list->index(0, 1).data().toString(), QStringLiteral("Text of several codes"));
    QCOMPARE(list->index(0, 2).data().toString(), QStringLiteral("8140"));
    QVERIFY(list->index(0, 3).data().toString().contains(QStringLiteral("encoding writes 41")));
    QCOMPARE(list->index(1, 1).data().toString(), QStringLiteral("Code begins a longer one"));
    QCOMPARE(dialog.summary()->text(), QStringLiteral("2 findings. Click one to see where it stands."));
}

void TestCheckTableDialog::clickingAFindingShowsItsCell()
{
    CheckTableDialog dialog([this] { return checkTable(m_table); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy chosen(&dialog, &CheckTableDialog::findingChosen);
    clickRow(dialog.list(), 0);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), m_table.findTab(u"81**"));
    QCOMPARE(chosen.at(0).at(1).toInt(), 0x40);
    clickRow(dialog.list(), 1);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), m_table.findTab(u"**"));
    QCOMPARE(chosen.at(1).at(1).toInt(), 0x81);
}

void TestCheckTableDialog::enterOnAFindingShowsItsCell()
{
    CheckTableDialog dialog([this] { return checkTable(m_table); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy chosen(&dialog, &CheckTableDialog::findingChosen);
    dialog.list()->setFocus();
    QTest::keyClick(dialog.list(), Qt::Key_Down);   // from no current row to the first
    QTest::keyClick(dialog.list(), Qt::Key_Down);
    QTest::keyClick(dialog.list(), Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(1).toInt(), 0x81);
}

void TestCheckTableDialog::checkAgainSeesTheTableAsItIsNow()
{
    CheckTableDialog dialog([this] { return checkTable(m_table); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Mend both findings: 8140 gets its own text and 81 goes.
    m_table.grid(m_table.GridOfTab(m_table.findTab(u"81**"))).setCell(0x40, u"X");
    m_table.grid(m_table.GridOfTab(m_table.findTab(u"**"))).setCell(0x81, u"");
    QTest::mouseClick(dialog.checkAgainButton(), Qt::LeftButton);
    QCOMPARE(dialog.list()->model()->rowCount(), 0);
    QCOMPARE(dialog.summary()->text(), QStringLiteral("Nothing in this table would surprise its user."));
}

QTEST_MAIN(TestCheckTableDialog)
#include "tst_check_table_dialog.moc"
