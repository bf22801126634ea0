// On a screen of device pixel ratio 2 the grid draws at the screen's resolution: its image has twice
// the logical size in device pixels, and a one-pixel line is two device pixels, not a blur.

#include "document/table_model.h"
#include "document/table_document.h"
#include "grid/ui/grid_image.h"

#include <QApplication>
#include <QTest>

using namespace tabrix;

class TestGridHiDpi : public QObject {
    Q_OBJECT

private slots:
    void imageHasTheScreensResolution();
};

void TestGridHiDpi::imageHasTheScreensResolution()
{
    TableDocument document;
    document.buildTable([](TableModel& table) {
        table.AddGrid();
        table.AppendTabs({u"**"});
        table.grid(0).setCell(0x41, u"A");
    });
    TGridImage grid;
    grid.setDocument(&document);
    grid.setCurGrid(0);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCellWidth(18);
    grid.DrawCells();

    QCOMPARE(grid.devicePixelRatioF(), 2.0);
    QCOMPARE(grid.size(), QSize(322, 322));
    QCOMPARE(grid.image().size(), QSize(644, 644));
    QCOMPARE(grid.image().devicePixelRatio(), 2.0);

    // The border left of cell 00 is logical x = 17: device columns 34 and 35, white on either side.
    const int y = 2 * 25;
    QCOMPARE(QColor(grid.image().pixel(33, y)), QColor(0xF0, 0xF0, 0xF0));   // the header column
    QCOMPARE(QColor(grid.image().pixel(34, y)), QColor(0xC8, 0xC8, 0xC8));
    QCOMPARE(QColor(grid.image().pixel(35, y)), QColor(0xC8, 0xC8, 0xC8));
    QCOMPARE(QColor(grid.image().pixel(36, y)), QColor(Qt::white));
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestGridHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grid_hidpi.moc"
