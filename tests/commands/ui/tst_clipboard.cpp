// The grid's clipboard in the main window, through the real clipboard: the three forms between two
// blocks by their keys, the key options, Clear, one redraw for a whole block, the paste into fields
// with its filters, and the list memos' key filters, "Sort" and "Clear".

#include "app/main_window.h"
#include "app/window_session.h"
#include "commands/ui/cells_clipboard.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tabrix;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formsTravelBetweenBlocks_data();
    void formsTravelBetweenBlocks();
    void optionsChooseTheFormOfEachKey();
    void deleteClearsTheSelectedCells();
    void wholeBlockPasteAndClearRedrawOnce();
    void gridMenuEnablesPasteByClipboard();
    void pasteIntoFieldsIsFiltered_data();
    void pasteIntoFieldsIsFiltered();
    void codeMemosTakeOnlyHexadecimalKeys();
    void extraListFiltersOnlyTheCodePart();
    void extraListSortsAndClears();

private:
    TGridImage* grid() const { return m_window->grid().GridImage; }
    void click(int cell, Qt::KeyboardModifiers modifiers = {});
    void showTab(int tab);
    void key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void setForms(QAction* ins, QAction* ctrl);
    [[nodiscard]] QString cell(int grid, int cell) const;
    [[nodiscard]] bool markedModified() const;

    QTemporaryDir* m_dir = nullptr;
    TMainForm* m_window = nullptr;
};

void TestClipboard::init()
{
    m_dir = new QTemporaryDir;
    m_window = testing::showWindow(*m_dir, std::make_unique<testing::SilentDialogs>()).release();
    m_window->document().newTable(m_dir->filePath(QStringLiteral("t.tbl")).toStdU16String());
    m_window->document().buildTable([&](TableModel& table) {
        table.AddGrid();
        table.AddGrid();
        table.AppendTabs({u"81**", u"82**"});
        table.SetLexmoraTab(true, 2);
        table.SetExtraListTab(true, 3);
        table.grid(0).setCell(0x41, u"A");
        table.grid(0).setCell(0x42, u"Б");
        table.grid(0).setCell(0x45, u"E");
        table.grid(0).setCell(0x63, u"Z");
    });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    showTab(0);
    QApplication::clipboard()->clear();
}

void TestClipboard::cleanup()
{
    m_window->document().markSaved();   // closes without asking
    delete m_window;
    delete m_dir;
}

void TestClipboard::showTab(int tab)
{
    m_window->document().setCurrentTab(tab);
    m_window->tabs().ShowActiveTab(true);
}

void TestClipboard::click(int c, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(grid(), Qt::LeftButton, modifiers, grid()->GetCoordFromCell(c, false) + QPoint(5, 5));
}

void TestClipboard::key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    target->setFocus();
    QTest::keyClick(target, k, modifiers);
}

void TestClipboard::setForms(QAction* ins, QAction* ctrl)
{
    ins->trigger();
    ctrl->trigger();
}

QString TestClipboard::cell(int g, int c) const
{
    return QString::fromStdU16String(std::u16string(m_window->table().grid(g).cell(c)));
}

bool TestClipboard::markedModified() const
{
    return m_window->document().modified() && m_window->windowTitle().endsWith(QLatin1Char('*'));
}

void TestClipboard::formsTravelBetweenBlocks_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QList<int>>("copied");
    QTest::addColumn<QString>("clipboardText");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QList<int>>("landed");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("as array") << "array" << QList<int>{0x41, 0x42, 0x45} << QStringLiteral("AБE") << QByteArray()
                              << QList<int>{0x10, 0x11, 0x12} << QStringList{"A", "Б", "E"};
    QTest::newRow("as lines") << "lines" << QList<int>{0x41, 0x42, 0x50} << QStringLiteral("A\r\nБ\r\n")
                              << QByteArray() << QList<int>{0x10, 0x11, 0x12} << QStringList{"A", "Б", ""};
    QTest::newRow("scattered with positions")
        << "positions" << QList<int>{0x41, 0x45, 0x50, 0x63} << QStringLiteral("A\r\nE\r\n\r\nZ\r\n")
        << QByteArray("\x00\x04\x0F\x22", 4) << QList<int>{0x10, 0x14, 0x1F, 0x32} << QStringList{"A", "E", "", "Z"};
}

void TestClipboard::formsTravelBetweenBlocks()
{
    QFETCH(QString, form);
    QFETCH(QList<int>, copied);
    QFETCH(QString, clipboardText);
    QFETCH(QByteArray, record);
    QFETCH(QList<int>, landed);
    QFETCH(QStringList, texts);
    QAction* ctrl = form == "array" ? m_window->clipboard().MenuAsArrayCtrl
                  : form == "lines" ? m_window->clipboard().MenuAsLinesCtrl : m_window->clipboard().MenuWithPositionsCtrl;
    ctrl->trigger();
    m_window->document().buildTable([](TableModel& t) { t.grid(1).setCell(0x1F, u"old"); });   // an empty copied cell erases its target

    click(copied.front());
    for (int c : copied.mid(1))
        click(c, Qt::ControlModifier);
    key(grid(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), clipboardText);
    QCOMPARE(data->hasFormat(QString::fromLatin1(kCellsMimeType)), form == "positions");
    QCOMPARE(data->data(QString::fromLatin1(kCellsMimeType)), record);
    QVERIFY(!m_window->document().modified());   // a copy changes nothing

    showTab(1);
    click(0x10);
    key(grid(), Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < landed.size(); ++i)
        QCOMPARE(cell(1, landed[i]), texts[i]);
    QCOMPARE(cell(1, 0x13), QString());
    QVERIFY(markedModified());
    QCOMPARE(cell(0, 0x41), QStringLiteral("A"));   // the source block is untouched
}

void TestClipboard::optionsChooseTheFormOfEachKey()
{
    setForms(m_window->clipboard().MenuWithPositionsIns, m_window->clipboard().MenuAsLinesCtrl);
    QVERIFY(m_window->clipboard().WithPositionsCut->shortcuts().isEmpty());   // no key cuts with positions
    click(0x41);
    click(0x45, Qt::ControlModifier);

    key(grid(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A\r\nE\r\n"));
    QVERIFY(clipboardCellsRecord(*QApplication::clipboard()).has_value());

    key(grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A\r\nE"));
    QVERIFY(!clipboardCellsRecord(*QApplication::clipboard()).has_value());
    QVERIFY(!m_window->document().modified());

    key(grid(), Qt::Key_X, Qt::ControlModifier);   // cut as lines: copied, then cleared
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A\r\nE"));
    QCOMPARE(cell(0, 0x41), QString());
    QCOMPARE(cell(0, 0x45), QString());
    QVERIFY(markedModified());

    // Shift+Ins pastes with positions at the one selected cell.
    QApplication::clipboard()->clear();
    click(0x41);
    click(0x45, Qt::ControlModifier);
    m_window->document().buildTable([](TableModel& t) { t.grid(0).setCell(0x41, u"A"); });
    m_window->document().buildTable([](TableModel& t) { t.grid(0).setCell(0x45, u"E"); });
    key(grid(), Qt::Key_Insert, Qt::ControlModifier);
    click(0x80);
    key(grid(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(cell(0, 0x80), QStringLiteral("A"));
    QCOMPARE(cell(0, 0x84), QStringLiteral("E"));
}

void TestClipboard::deleteClearsTheSelectedCells()
{
    click(0x41);
    click(0x42, Qt::ControlModifier);
    key(grid(), Qt::Key_Delete);
    QCOMPARE(cell(0, 0x41), QString());
    QCOMPARE(cell(0, 0x42), QString());
    QCOMPARE(cell(0, 0x45), QStringLiteral("E"));
    QVERIFY(grid()->selection().RealSelected[0x41] && grid()->selection().RealSelected[0x42]);
    QVERIFY(markedModified());
    QCOMPARE(m_window->grid().TextValueLabel->isVisible(), false);   // the read-out shows the emptied cell
}

void TestClipboard::wholeBlockPasteAndClearRedrawOnce()
{
    QStringList lines;
    for (int i = 0; i < 256; ++i)
        lines << QString::number(i, 16);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    click(0x00);
    QTest::qWait(50);
    // The first paste also shows the mark and the read-out, which lays the window out once more.
    m_window->clipboard().AsLinesPaste->trigger();
    QTest::qWait(50);
    PaintCounter counter;
    grid()->installEventFilter(&counter);
    m_window->document().buildTable([](TableModel& t) { t.grid(0).setCell(0xFF, u"old"); });
    m_window->clipboard().AsLinesPaste->trigger();
    QTest::qWait(50);
    QCOMPARE(cell(0, 0xFF), QStringLiteral("ff"));
    QCOMPARE(counter.paints, 1);

    grid()->selection().RealSelected.set();
    grid()->selection().markAllDirty();
    grid()->redrawDirtyCells();
    QTest::qWait(50);
    counter.paints = 0;
    m_window->clipboard().NewClearButton->trigger();
    QTest::qWait(50);
    QVERIFY(m_window->table().grid(0).isEmpty());
    QCOMPARE(counter.paints, 1);
    grid()->removeEventFilter(&counter);
}

void TestClipboard::gridMenuEnablesPasteByClipboard()
{
    QMenu* popup = grid()->GridPopup;
    const auto openAndCheck = [&](bool arrayAndLines, bool positions) {
        QTest::mouseClick(grid(), Qt::RightButton, {}, grid()->GetCoordFromCell(0x41, false) + QPoint(5, 5));
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(m_window->clipboard().AsArrayPaste->isEnabled(), arrayAndLines);
        QCOMPARE(m_window->clipboard().AsLinesPaste->isEnabled(), arrayAndLines);
        QCOMPARE(m_window->clipboard().WithPositionsPaste->isEnabled(), positions);
        QVERIFY(m_window->clipboard().AsArrayCut->isEnabled() && m_window->clipboard().WithPositionsCopy->isEnabled());
        popup->hide();
    };
    QApplication::clipboard()->setText(QString());
    openAndCheck(false, false);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    openAndCheck(true, false);
    m_window->clipboard().CopyPosClick();
    openAndCheck(true, true);
    const QStringList captions = [&] {
        QStringList list;
        for (const QAction* action : popup->actions())
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    }();
    QCOMPARE(captions, (QStringList{"Extract To String", "-", "Code Page Fill...", "-", "As Array", "As Lines",
                                    "With Positions", "-", "Clear", "-", "Special Code..."}));
}

void TestClipboard::pasteIntoFieldsIsFiltered_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("received");
    QTest::newRow("code memo: hexadecimal digits, upper-cased") << "Memookon" << 2 << "0a 0d\r\nzz" << "0A0D";
    QTest::newRow("code field") << "FirstValue" << 0 << "8g1 x" << "81";
    QTest::newRow("count field: digits only") << "NumOfCharsEdit" << 0 << "a1-2" << "12";
    QTest::newRow("Extra List: unchanged") << "OtherMemo" << 3 << "81=b\n20=a" << "81=b\n20=a";
    QTest::newRow("fill string: unchanged") << "FillEdit" << 0 << "Ab c" << "Ab c";
    // A NUL in a cell or a list would end the table file there when it is next read.
    QTest::newRow("Extra List: ends at a NUL") << "OtherMemo" << 3 << QString("81=b") + QChar(0) + "82=c" << "81=b";
    QTest::newRow("fill string: ends at a NUL") << "FillEdit" << 0 << QString("Ab") + QChar(0) + "c" << "Ab";
}

void TestClipboard::pasteIntoFieldsIsFiltered()
{
    QFETCH(QString, field);
    QFETCH(int, tab);
    QFETCH(QString, clipboard);
    QFETCH(QString, received);
    showTab(tab);
    QWidget* target = field == "Memookon" ? static_cast<QWidget*>(m_window->tabs().Memookon)
           : field == "FirstValue" ? static_cast<QWidget*>(m_window->tabs().FirstValue)
           : field == "NumOfCharsEdit" ? static_cast<QWidget*>(m_window->fill().NumOfCharsEdit)
           : field == "OtherMemo" ? static_cast<QWidget*>(m_window->tabs().OtherMemo)
                                  : static_cast<QWidget*>(m_window->fill().FillEdit);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->clear();
    QApplication::clipboard()->setText(clipboard);
    key(target, Qt::Key_V, Qt::ControlModifier);
    const auto* memo = qobject_cast<QPlainTextEdit*>(target);
    QCOMPARE(memo ? memo->toPlainText() : qobject_cast<QLineEdit*>(target)->text(), received);
}

void TestClipboard::codeMemosTakeOnlyHexadecimalKeys()
{
    showTab(2);
    QPlainTextEdit* memo = m_window->tabs().Memorazr;
    key(memo, Qt::Key_G);
    QCOMPARE(memo->toPlainText(), QString());
    QVERIFY(!m_window->document().modified());   // a refused key changes nothing
    QTest::keyClicks(memo, QStringLiteral("0a"));
    QVERIFY(markedModified());
    QTest::keyClick(memo, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(memo, Qt::Key_Space);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_F);
    QCOMPARE(memo->toPlainText(), QStringLiteral("0A7\nF"));
    QCOMPARE(QString::fromStdU16String(m_window->table().Memorazr()), QStringLiteral("0A7\r\nF\r\n"));
}

void TestClipboard::extraListFiltersOnlyTheCodePart()
{
    showTab(3);
    QPlainTextEdit* memo = m_window->tabs().OtherMemo;
    memo->setPlainText(QStringLiteral("8140="));
    m_window->document().markSaved();
    memo->setFocus();
    memo->moveCursor(QTextCursor::StartOfLine);
    QTest::keyClick(memo, Qt::Key_X);
    QTest::keyClick(memo, Qt::Key_5);
    QCOMPARE(memo->toPlainText(), QStringLiteral("58140="));
    QVERIFY(markedModified());
    memo->moveCursor(QTextCursor::EndOfLine);
    QTest::keyClicks(memo, QStringLiteral("x="));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Q);   // an empty line is all code
    // Shift with the key that carries "=" and "+" (evdev 13), as the keyboard reports it.
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, 13 + 8, 0, 0, QStringLiteral("+"));
    QApplication::sendEvent(memo, &plus);
    QCOMPARE(memo->toPlainText(), QStringLiteral("58140=x=\n="));
}

void TestClipboard::extraListSortsAndClears()
{
    showTab(3);
    QPlainTextEdit* memo = m_window->tabs().OtherMemo;
    memo->setPlainText(QStringLiteral("81=b\n20=a\n7F=c"));
    m_window->document().markSaved();
    key(memo, Qt::Key_S, Qt::ControlModifier);   // sorts, does not save
    QCOMPARE(memo->toPlainText(), QStringLiteral("20=a\n7F=c\n81=b"));
    QCOMPARE(QString::fromStdU16String(m_window->table().OtherMemo()), QStringLiteral("20=a\r\n7F=c\r\n81=b\r\n"));
    QVERIFY(markedModified());

    emit memo->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(m_window->clipboard().OtherPopup->isVisible());
    QVERIFY(m_window->clipboard().N33->isEnabled() && m_window->clipboard().N34->isEnabled() && m_window->clipboard().N36->isEnabled());
    m_window->clipboard().OtherPopup->hide();
    m_window->clipboard().N36->trigger();   // "Cancel" takes the sort back
    QCOMPARE(memo->toPlainText(), QStringLiteral("81=b\n20=a\n7F=c"));

    m_window->document().markSaved();
    m_window->clipboard().N34->trigger();
    QCOMPARE(memo->toPlainText(), QString());
    QVERIFY(m_window->table().OtherMemo().empty());
    QVERIFY(markedModified());
    memo->setPlainText(QStringLiteral("one line"));
    emit memo->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(m_window->clipboard().OtherPopup->isVisible());
    QVERIFY(!m_window->clipboard().N33->isEnabled());
    QVERIFY(!m_window->clipboard().N36->isEnabled());
    m_window->clipboard().OtherPopup->hide();

    // "Clear" of the field menu empties the memo it was opened on.
    showTab(2);
    m_window->tabs().Memookon->setPlainText(QStringLiteral("0A"));
    emit m_window->tabs().Memookon->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(m_window->clipboard().EditPopup->isVisible());
    m_window->clipboard().EditPopup->hide();
    m_window->clipboard().N22->trigger();
    QCOMPARE(m_window->tabs().Memookon->toPlainText(), QString());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
