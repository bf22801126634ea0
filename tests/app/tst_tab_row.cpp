// The tab row: which tab is under the pointer, what a click or a key chooses, and scrolling
// through more tabs than fit.

#include "app/tab_row.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tabrix;

namespace {

std::vector<QString> captions(int count)
{
    std::vector<QString> result;
    for (int i = 0; i < count; ++i)
        result.push_back(i % 7 == 3 ? QStringLiteral("Lexmora Codes") : QStringLiteral("%1**").arg(i, 2, 16, QLatin1Char('0')).toUpper());
    return result;
}

QToolButton* arrow(const TabRow& row, const char* name)
{
    return row.findChild<QToolButton*>(QString::fromLatin1(name));
}

} // namespace

class TestTabRow : public QObject {
    Q_OBJECT

private slots:
    void pointFindsItsTab_data();
    void pointFindsItsTab();
    void clickChoosesTab();
    void keysChooseNeighbours_data();
    void keysChooseNeighbours();
    void arrowsScrollByWholeTabs();
    void currentTabIsScrolledIntoView();
    void batchesAppendInOrder();
    void editsKeepTheRowMeasured_data();
    void editsKeepTheRowMeasured();
    void dragMovesCurrentTabOnePlaceAtATime();
};

void TestTabRow::pointFindsItsTab_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("tab");
    QTest::newRow("first of one") << 1 << 0;
    QTest::newRow("middle of a few") << 5 << 3;
    QTest::newRow("last that fits of many") << 32768 << 5;
}

void TestTabRow::pointFindsItsTab()
{
    QFETCH(int, tabs);
    QFETCH(int, tab);
    TabRow row;
    row.resize(500, 200);
    row.appendTabs(captions(tabs));
    const QRect rect = row.tabRect(tab);
    QVERIFY(!rect.isEmpty());
    QCOMPARE(row.tabAt(rect.center()), tab);
    QCOMPARE(row.tabAt(rect.topLeft()), tab);
    QCOMPARE(row.tabAt(rect.bottomRight()), tab);
    QCOMPARE(row.tabAt(rect.bottomLeft() + QPoint(0, 1)), -1);   // the page below the tabs
    QCOMPARE(row.tabAt(QPoint(-1, rect.center().y())), -1);
    if (tabs < 6)
        QCOMPARE(row.tabAt(QPoint(row.tabRect(tabs - 1).right() + 1, rect.center().y())), -1);
}

void TestTabRow::clickChoosesTab()
{
    TabRow row;
    row.resize(500, 200);
    row.appendTabs(captions(5));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy chosen(&row, &TabRow::currentChanged);

    row.clearFocus();
    QVERIFY(!row.hasFocus());
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.tabRect(2).center());
    QCOMPARE(row.currentIndex(), 2);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 2);
    QVERIFY(row.hasFocus());   // so that the arrow keys work on at once

    // The current tab again, and a point beside the tabs, choose nothing.
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.tabRect(2).center());
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.tabRect(4).right() + 20, 5));
    QCOMPARE(chosen.count(), 1);

    // A change by the program is not the user's choice.
    row.setCurrentIndex(4);
    QCOMPARE(row.currentIndex(), 4);
    QCOMPARE(chosen.count(), 1);
}

void TestTabRow::keysChooseNeighbours_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");   // -1: nothing chosen
    QTest::newRow("right") << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("left") << 1 << int(Qt::Key_Left) << 0;
    QTest::newRow("left at the first") << 0 << int(Qt::Key_Left) << -1;
    QTest::newRow("right at the last") << 9 << int(Qt::Key_Right) << -1;
    QTest::newRow("end") << 1 << int(Qt::Key_End) << 9;
    QTest::newRow("home") << 5 << int(Qt::Key_Home) << 0;
}

void TestTabRow::keysChooseNeighbours()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    TabRow row;
    row.resize(300, 100);
    row.appendTabs(captions(10));
    row.setCurrentIndex(from);
    QSignalSpy chosen(&row, &TabRow::currentChanged);
    QTest::keyClick(&row, Qt::Key(key));
    QCOMPARE(chosen.count(), to == -1 ? 0 : 1);
    QCOMPARE(row.currentIndex(), to == -1 ? from : to);
}

void TestTabRow::arrowsScrollByWholeTabs()
{
    TabRow row;
    row.resize(300, 100);
    row.appendTabs(captions(1000));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QToolButton* left = arrow(row, "scrollLeft");
    QToolButton* right = arrow(row, "scrollRight");
    QVERIFY(left->isVisible() && right->isVisible());
    QVERIFY(!left->isEnabled());

    const QRect second = row.tabRect(1);
    QTest::mouseClick(right, Qt::LeftButton);
    QCOMPARE(row.firstVisibleTab(), 1);
    QVERIFY(row.tabRect(0).isEmpty());
    QCOMPARE(row.tabRect(1).left(), 0);
    QCOMPARE(row.tabAt(QPoint(second.width() / 2, second.center().y())), 1);
    QVERIFY(left->isEnabled());

    // Tabs scrolled out of view cannot be clicked; the wheel scrolls too.
    QWheelEvent wheel(QPointF(10, 5), row.mapToGlobal(QPointF(10, 5)), {}, QPoint(0, -240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&row, &wheel);
    QCOMPARE(row.firstVisibleTab(), 3);
    QTest::mouseClick(left, Qt::LeftButton);
    QCOMPARE(row.firstVisibleTab(), 2);
}

void TestTabRow::currentTabIsScrolledIntoView()
{
    TabRow row;
    row.resize(300, 100);
    row.appendTabs(captions(1000));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    const int arrows = arrow(row, "scrollLeft")->width() + arrow(row, "scrollRight")->width();

    row.setCurrentIndex(999);
    const QRect last = row.tabRect(999);
    QVERIFY(!last.isEmpty());
    QVERIFY(last.right() < row.width() - arrows);
    QVERIFY(!arrow(row, "scrollRight")->isEnabled());
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.tabRect(998).center());
    QCOMPARE(row.currentIndex(), 998);

    row.setCurrentIndex(0);
    QCOMPARE(row.firstVisibleTab(), 0);

    // Chosen before the row had its final width: narrowing it keeps the tab in view.
    row.setCurrentIndex(6);
    row.resize(120, 100);
    const QRect chosen = row.tabRect(6);
    QVERIFY(!chosen.isEmpty());
    QVERIFY(chosen.right() < row.width() - arrows);
}

void TestTabRow::batchesAppendInOrder()
{
    TabRow row;
    row.appendTabs({QStringLiteral("**"), QStringLiteral("81**")});
    QCOMPARE(row.currentIndex(), 0);
    row.setCurrentIndex(1);
    row.appendTabs({QStringLiteral("Lexmora Codes"), QStringLiteral("Extra List")});
    QCOMPARE(row.count(), 4);
    QCOMPARE(row.caption(2), QStringLiteral("Lexmora Codes"));
    QCOMPARE(row.currentIndex(), 1);
    row.clear();
    QCOMPARE(row.count(), 0);
    QCOMPARE(row.currentIndex(), -1);
    QCOMPARE(row.tabAt(QPoint(5, 5)), -1);
}

void TestTabRow::editsKeepTheRowMeasured_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("current");   // afterwards
    QTest::newRow("remove before current") << "remove" << 1 << 0 << 3;
    QTest::newRow("remove current") << "remove" << 4 << 0 << 3;
    QTest::newRow("remove first current") << "remove" << 0 << 0 << 3;
    QTest::newRow("rename wider") << "rename" << 2 << 0 << 4;
    QTest::newRow("move current left") << "move" << 4 << 1 << 1;
    QTest::newRow("move across current") << "move" << 6 << 0 << 5;
    QTest::newRow("move right") << "move" << 0 << 5 << 3;
}

// After any edit each tab is as wide as its caption needs and the tabs follow without gaps, so
// the pointer still finds the tab it is over.
void TestTabRow::editsKeepTheRowMeasured()
{
    QFETCH(QString, edit);
    QFETCH(int, tab);
    QFETCH(int, other);
    QFETCH(int, current);
    TabRow row;
    row.resize(2000, 100);
    std::vector<QString> expected = captions(8);
    row.appendTabs(expected);
    row.setCurrentIndex(edit == "remove" && tab == 0 ? 0 : 4);
    if (edit == "remove") {
        row.removeTab(tab);
        expected.erase(expected.begin() + tab);
    } else if (edit == "rename") {
        row.setCaption(tab, QStringLiteral("Much Wider Caption"));
        expected[std::size_t(tab)] = QStringLiteral("Much Wider Caption");
    } else {
        row.moveTab(tab, other);
        const QString moved = expected[std::size_t(tab)];
        expected.erase(expected.begin() + tab);
        expected.insert(expected.begin() + other, moved);
    }
    if (edit == "remove" && tab == 0)
        current = 0;
    QCOMPARE(row.count(), int(expected.size()));
    QCOMPARE(row.currentIndex(), current);
    TabRow fresh;
    fresh.resize(2000, 100);
    fresh.appendTabs(expected);
    for (int i = 0; i < row.count(); ++i) {
        QCOMPARE(row.caption(i), expected[std::size_t(i)]);
        QCOMPARE(row.tabRect(i), fresh.tabRect(i));
        QCOMPARE(row.tabAt(row.tabRect(i).center()), i);
    }
}

void TestTabRow::dragMovesCurrentTabOnePlaceAtATime()
{
    TabRow row;
    row.resize(600, 100);
    row.appendTabs({QStringLiteral("81**"), QStringLiteral("Lexmora Codes"), QStringLiteral("82**"),
                    QStringLiteral("83**")});
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QList<int> reached;
    connect(&row, &TabRow::dragOver, &row, [&](int over) {
        reached << over;
        row.moveTab(row.currentIndex(), over);
    });

    const QPoint start = row.tabRect(0).center();
    QTest::mousePress(&row, Qt::LeftButton, {}, start);
    // Within the drag distance nothing starts.
    QTest::mouseMove(&row, start + QPoint(1, 0));
    QVERIFY(!row.isDragging());
    // Into the wide tab, but not yet as far as the narrow tab will reach: no move, so the tab
    // cannot swing back and forth under a pointer that hardly moves.
    const QRect wide = row.tabRect(1);
    QTest::mouseMove(&row, QPoint(wide.left() + 2, start.y()));
    QVERIFY(row.isDragging());
    QVERIFY(reached.isEmpty());
    QTest::mouseMove(&row, QPoint(wide.right() - 2, start.y()));
    QCOMPARE(reached, QList<int>{1});
    QCOMPARE(row.caption(1), QStringLiteral("81**"));
    QCOMPARE(row.currentIndex(), 1);
    // Small movements on the moved tab change nothing; on to the last tab, one place at a time.
    QTest::mouseMove(&row, QPoint(wide.right() - 4, start.y()));
    QCOMPARE(reached.size(), 1);
    QTest::mouseMove(&row, row.tabRect(2).center());
    QTest::mouseMove(&row, row.tabRect(3).center());
    QCOMPARE(reached, (QList<int>{1, 2, 3}));
    // Beside the tabs nothing happens; the release ends the drag.
    QTest::mouseMove(&row, QPoint(row.tabRect(3).right() + 30, start.y()));
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(row.tabRect(3).right() + 30, start.y()));
    QVERIFY(!row.isDragging());
    QCOMPARE(reached.size(), 3);
    QCOMPARE(row.caption(3), QStringLiteral("81**"));
    QCOMPARE(row.caption(0), QStringLiteral("Lexmora Codes"));
}

QTEST_MAIN(TestTabRow)
#include "tst_tab_row.moc"
