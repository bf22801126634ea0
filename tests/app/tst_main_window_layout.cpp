// The main window holds still: the tab row keeps its size and the "Cell width" group its place
// whatever tab is shown, folding the left panel narrows the window to the grid however long the
// file's path, long texts are cut with "…" and shown whole in a tool tip, and the fold handle's
// arrow can be seen.

#include "app/elided_label.h"
#include "app/main_window.h"
#include "app/tab_row.h"
#include "window_session.h"

#include <QAccessible>
#include <QDir>
#include <QFontDatabase>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>

using namespace tabrix;
using tabrix::testing::Session;

namespace {

// Four tabs: "**", "81**", "Lexmora Codes", "Extra List" (the second 41 is displaced there).
const QByteArray kTable = "41=A\r\n8140=X\r\n41=B\r\n0D0A\r\nENDS\r\n00\r\n";

// Where the tab row and the group below it stand, and how large the window is.
struct Placement {
    QRect tabRow;
    QRect cellWidthBox;
    QSize window;
    bool operator==(const Placement&) const = default;
};

Placement placementOf(TMainForm& window)
{
    QApplication::processEvents();
    const auto inWindow = [&](QWidget* widget) { return QRect(widget->mapTo(&window, QPoint()), widget->size()); };
    return {inWindow(window.tabs().TabControl), inWindow(window.CellWidthBox), window.size()};
}

char* toString(const Placement& p)
{
    return QTest::toString(QStringLiteral("tab row %1,%2 %3x%4, cell width at %5,%6, window %7x%8")
                               .arg(p.tabRow.x()).arg(p.tabRow.y()).arg(p.tabRow.width()).arg(p.tabRow.height())
                               .arg(p.cellWidthBox.x()).arg(p.cellWidthBox.y())
                               .arg(p.window.width()).arg(p.window.height()));
}

void clickTab(TMainForm& window, int tab)
{
    QTest::mouseClick(window.tabs().TabControl, Qt::LeftButton, {}, window.tabs().TabControl->tabRect(tab).center());
    QCOMPARE(window.table().currentTab(), tab);
}

// The right edge of the client area is the tab row's, with the body's margin of 2.
int tabRowRight(TMainForm& window)
{
    return window.tabs().TabControl->mapTo(&window, QPoint()).x() + window.tabs().TabControl->width() + 2;
}

} // namespace

class TestMainWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void tabRowHoldsStillWhateverIsShown_data();
    void tabRowHoldsStillWhateverIsShown();
    void foldingNarrowsTheWindowToTheGrid_data();
    void foldingNarrowsTheWindowToTheGrid();
    void foldHandleArrowCanBeSeen();
    void kanaAndKanjiHaveAFontBehindTheWindowsOwn();
    void statusNotesTakeTheRoomTheNameLeaves();
};

void TestMainWindowLayout::tabRowHoldsStillWhateverIsShown_data()
{
    QTest::addColumn<bool>("folded");
    QTest::newRow("panel shown") << false;
    QTest::newRow("panel folded") << true;
}

void TestMainWindowLayout::tabRowHoldsStillWhateverIsShown()
{
    QFETCH(bool, folded);
    Session s;
    const QString table = s.write(QStringLiteral("t.tbl"), kTable);
    TMainForm& window = s.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (folded)
        QTest::mouseClick(window.HideButton, Qt::LeftButton);
    const Placement empty = placementOf(window);

    s.dialogs->openNames.push_back(table);
    window.files().FileOpenItem->trigger();
    QCOMPARE(window.tabs().TabControl->count(), 4);
    for (int tab : {1, 2, 3, 0, 3}) {
        clickTab(window, tab);
        QCOMPARE(placementOf(window), empty);
    }
    // The tallest page fits: the Extra List's "Empty cells" box is inside the tab row.
    QVERIFY(window.tabs().EmptyCellBox->isVisible());
    const QRect box(window.tabs().EmptyCellBox->mapTo(window.tabs().TabControl, QPoint()), window.tabs().EmptyCellBox->size());
    QVERIFY(window.tabs().TabControl->rect().contains(box));
    window.tabs().DelAllTabs->click();
    QCOMPARE(window.tabs().TabControl->count(), 0);
    QCOMPARE(placementOf(window), empty);
}

void TestMainWindowLayout::foldingNarrowsTheWindowToTheGrid_data()
{
    QTest::addColumn<int>("pathLength");
    QTest::newRow("short path") << 0;
    QTest::newRow("path of 250 characters") << 250;
}

void TestMainWindowLayout::foldingNarrowsTheWindowToTheGrid()
{
    QFETCH(int, pathLength);
    Session s;
    // Folders make up the length; the file name is an ordinary one.
    const QString name = QStringLiteral("font.tbl");
    QString folder = s.dir.path();
    while (folder.size() + 1 + name.size() < pathLength)
        folder += QLatin1Char('/') + QString(std::min<qsizetype>(40, pathLength - folder.size() - name.size() - 2),
                                              QLatin1Char('d'));
    QVERIFY(QDir().mkpath(folder));
    const QString table = QDir(folder).filePath(name);
    QVERIFY(pathLength == 0 || table.size() == pathLength);
    {
        QFile file(table);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kTable);
    }

    TMainForm& window = s.start({table});
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.tabs().TabControl->count(), 4);
    QCOMPARE(window.width(), tabRowRight(window));

    QTest::mouseClick(window.HideButton, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(window.tabs().TabControl->mapTo(&window, QPoint()).x(), 8);
    QCOMPARE(window.width(), tabRowRight(window));

    // The status bar cuts the folders of the path, keeping the file name; the tool tip has it whole.
    auto* status = window.StatusBar->findChild<ElidedLabel*>(QStringLiteral("FileNameLabel"));
    QVERIFY(status);
    const QString path = QDir::toNativeSeparators(table);
    QCOMPARE(status->text(), path);
    const auto checkStatus = [&] {
        const QString shown = status->shownText();
        QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
        QVERIFY2(shown.endsWith(QDir::separator() + name), qPrintable(shown));
        if (shown == path) {
            QVERIFY(status->toolTip().isEmpty());
        } else {
            QVERIFY2(shown.contains(QChar(0x2026)) && shown.startsWith(QDir::separator()), qPrintable(shown));
            QCOMPARE(status->toolTip(), path);
        }
    };
    checkStatus();

    QTest::mouseClick(window.HideButton, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(window.LeftPanel->isVisible());
    QCOMPARE(window.width(), tabRowRight(window));
    checkStatus();
    QCOMPARE(status->shownText() == path, pathLength == 0);   // unfolded, a short path fits
}

void TestMainWindowLayout::foldHandleArrowCanBeSeen()
{
    Session s;
    TMainForm& window = s.start();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.HideButton->width(), 7);
    const QColor ink = window.HideButton->palette().color(QPalette::ButtonText);
    for (const bool folded : {false, true}) {
        QCOMPARE(window.HideButton->text(), folded ? QStringLiteral("►") : QStringLiteral("◄"));
        const QImage image = window.HideButton->grab().toImage();
        const auto inkIn = [&](int x) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                count += image.pixelColor(x, y) == ink;
            return count;
        };
        QRect arrow;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == ink)
                    arrow |= QRect(x, y, 1, 1);
        const qreal ratio = image.devicePixelRatio();
        QVERIFY2(arrow.width() >= 5 * ratio && arrow.height() >= 9 * ratio,
                 qPrintable(QStringLiteral("%1x%2").arg(arrow.width()).arg(arrow.height())));
        // It points the way the panel goes: its narrow tip is on that side.
        const int tip = inkIn(folded ? arrow.right() : arrow.left());
        const int base = inkIn(folded ? arrow.left() : arrow.right());
        QVERIFY2(tip < base, qPrintable(QStringLiteral("tip %1, base %2").arg(tip).arg(base)));
        QTest::mouseClick(window.HideButton, Qt::LeftButton);
    }
}

// Tables hold kana and kanji that the window's own family may lack: a family fontconfig reports
// for Japanese stands behind it, so the grid draws them, not boxes.
void TestMainWindowLayout::kanaAndKanjiHaveAFontBehindTheWindowsOwn()
{
    Session s;
    TMainForm& window = s.start();
    const QStringList families = window.font().families();
    QVERIFY(families.size() > 1);
    bool japanese = false;
    for (const QString& family : families)
        japanese = japanese || QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
    QVERIFY2(japanese, qPrintable(families.join(QStringLiteral(", "))));
    QCOMPARE(window.tabs().TabControl->font().families(), families);   // the grid's page takes it too
}

// The notes on the file read use the room a short file name leaves them; cut in a narrow window,
// a note keeps its whole text for its tool tip and for screen readers.
void TestMainWindowLayout::statusNotesTakeTheRoomTheNameLeaves()
{
    QTemporaryFile table(QDir::tempPath() + QStringLiteral("/XXXXXX.tbl"));   // a short path
    QVERIFY(table.open());
    QString text = QStringLiteral("# one\r\n# two\r\n# three\r\n41=A\r\n");
    table.write("\xFF\xFE", 2);
    table.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    table.close();
    Session s;
    TMainForm& window = s.start({table.fileName()});
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* note = window.StatusBar->findChild<ElidedLabel*>(QStringLiteral("CodePageFoundLabel"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Code page 1200, from the byte order mark"));
    QApplication::processEvents();
    QCOMPARE(note->shownText(), note->text());
    QVERIFY(note->toolTip().isEmpty());
    auto* name = window.StatusBar->findChild<ElidedLabel*>(QStringLiteral("FileNameLabel"));
    QCOMPARE(name->shownText(), name->text());

    QTest::mouseClick(window.HideButton, Qt::LeftButton);   // narrow: something must be cut
    QApplication::processEvents();
    for (ElidedLabel* label : {note, name}) {
        if (label->shownText() != label->text()) {
            QCOMPARE(label->toolTip(), label->text());
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
        }
    }
}

QTEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
