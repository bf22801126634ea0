// The grid control as a user meets it: real presses, drags and keys on the widget, what it draws,
// and the in-place editor with its events.

#include "commands/ui/grid_commands.h"
#include "document/table_document.h"
#include "document/table_model.h"
#include "grid/ui/grid_edit.h"
#include "grid/ui/grid_image.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace tabrix;

class TestGridImage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void geometry_data();
    void geometry();
    void getCell_data();
    void getCell();
    void sizeFollowsTheCellWidth();
    void pressSelectsAndDragExtends();
    void altDragSelectsARectangle();
    void headerPressChangesNothing();
    void rightPressSelectsOutsideTheSelection();
    void arrowKeysMoveAndCommitRanges();
    void typingFillsSuccessiveCells();
    void secondPressOpensTheEditorOverTheCell();
    void enterOpensAndClosesTheEditor();
    void editorOnAnEmptyCellFiresOnlyTheClosingEvent();
    void editorLosingFocusToAnotherControlStoresItsText();
    void switchingBlocksWhileEditingStoresInTheEditedBlock();
    void selectedCellsShowWhetherTheGridHasTheFocus();
    void longTextIsCutAtTheCellEdge();
    void drawCellsOnAHiddenGridReportsAnError();
    void moveButtonsMoveTexts();
    void accessibleNameAndValue();
    void specialCodesShowTheirKind();

private:
    QPoint cellCentre(int cell) const;
    QRgb pixelOfCell(int cell, int dx = 1, int dy = 1) const;

    TableDocument* m_document = nullptr;
    QWidget* m_window = nullptr;
    TGridImage* m_grid = nullptr;
    GridCommands* m_commands = nullptr;   // what the grid's gestures do to the document
    QLineEdit* m_other = nullptr;
    QStringList m_events;
};

void TestGridImage::init()
{
    m_document = new TableDocument;
    m_document->buildTable([](TableModel& table) {
        table.AddGrid();
        table.AddGrid();
        table.AppendTabs({u"81**", u"82**"});
        table.grid(0).setCell(0x41, u"A");
        table.grid(0).setCell(0x42, u"Ж");
        table.grid(0).setCell(0x43, u"漢字");
        table.grid(1).setCell(0x41, u"second");
    });

    m_window = new QWidget;
    m_grid = new TGridImage(m_window);
    m_other = new QLineEdit(m_window);
    m_other->move(0, 340);
    m_grid->setDocument(m_document);
    m_commands = new GridCommands(*m_grid, *m_document, m_window);
    m_grid->setCurGrid(0);
    m_window->resize(400, 400);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_grid->setCellWidth(18);

    m_events.clear();
    connect(m_grid, &TGridImage::OnMouseDown, this, [this] { m_events << "down"; });
    connect(m_grid, &TGridImage::OnMouseMove, this, [this] { m_events << "move"; });
    connect(m_grid, &TGridImage::OnMouseUp, this, [this] { m_events << "up"; });
    connect(m_grid, &TGridImage::OnKeySelect, this, [this] { m_events << "key"; });
    connect(m_grid, &TGridImage::OnTextChanged, this, [this] { m_events << "text"; });
    connect(m_grid, &TGridImage::OnSetEditText, this,
            [this](int cell, const QString& value) { m_events << QStringLiteral("set %1 %2").arg(cell, 0, 16).arg(value); });
}

void TestGridImage::cleanup()
{
    delete m_window;
    delete m_document;
}

QPoint TestGridImage::cellCentre(int cell) const
{
    return m_grid->GetCoordFromCell(cell, false) + QPoint(m_grid->CellWidth() / 2, m_grid->CellHeight() / 2);
}

QRgb TestGridImage::pixelOfCell(int cell, int dx, int dy) const
{
    const QPoint origin = m_grid->GetCoordFromCell(cell, false) + QPoint(dx, dy);
    const qreal ratio = m_grid->image().devicePixelRatio();
    return m_grid->image().pixel(QPoint(int(origin.x() * ratio), int(origin.y() * ratio)));
}

void TestGridImage::geometry_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QPoint>("columnRow");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("00") << 0x00 << QPoint(0, 0) << QPoint(18, 18);
    QTest::newRow("5A") << 0x5A << QPoint(10, 5) << QPoint(208, 113);
    QTest::newRow("FF") << 0xFF << QPoint(15, 15) << QPoint(303, 303);
}

void TestGridImage::geometry()
{
    QFETCH(int, cell);
    QFETCH(QPoint, columnRow);
    QFETCH(QPoint, origin);
    QCOMPARE(m_grid->GetCoordFromCell(cell, true), columnRow);
    QCOMPARE(m_grid->GetCoordFromCell(cell, false), origin);
}

void TestGridImage::getCell_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("cell");
    QTest::newRow("first interior pixel of column 0") << QPoint(18, 18) << 0x00;
    QTest::newRow("border between columns 0 and 1") << QPoint(36, 18) << 0x00;
    QTest::newRow("first pixel of column 1") << QPoint(37, 18) << 0x01;
    QTest::newRow("border between rows 0 and 1") << QPoint(18, 36) << 0x00;
    QTest::newRow("first pixel of row 1") << QPoint(18, 37) << 0x10;
    QTest::newRow("header bands") << QPoint(5, 5) << 0x00;
    QTest::newRow("negative") << QPoint(-40, -40) << 0x00;
    QTest::newRow("last border pixel") << QPoint(321, 321) << 0xFF;
    QTest::newRow("right of and below the grid") << QPoint(900, 900) << 0xFF;
    QTest::newRow("right of row 2") << QPoint(900, 60) << 0x2F;
}

void TestGridImage::getCell()
{
    QFETCH(QPoint, point);
    QFETCH(int, cell);
    QCOMPARE(m_grid->GetCell(point.x(), point.y()), cell);
}

void TestGridImage::sizeFollowsTheCellWidth()
{
    QCOMPARE(m_grid->size(), QSize(322, 322));
    QCOMPARE(m_grid->image().size(), QSize(322, 322) * m_grid->devicePixelRatioF());
    m_grid->setCellWidth(40);
    QCOMPARE(m_grid->size(), QSize(17 * 40 + 16, 322));
    QCOMPARE(m_grid->GetCoordFromCell(0x01, false), QPoint(40 + 41, 18));
    QCOMPARE(m_grid->GetCell(40 + 41, 18), 0x01);
}

void TestGridImage::pressSelectsAndDragExtends()
{
    QTest::mousePress(m_grid, Qt::LeftButton, {}, cellCentre(0x12));
    QTest::mouseMove(m_grid, cellCentre(0x13));
    QTest::mouseMove(m_grid, cellCentre(0x13) + QPoint(2, 0));   // the same cell: no event
    QTest::mouseMove(m_grid, cellCentre(0x34));
    QTest::mouseRelease(m_grid, Qt::LeftButton, {}, cellCentre(0x34));
    QCOMPARE(m_events, QStringList({"down", "move", "move", "up"}));
    QCOMPARE(m_grid->selection().selectedCells().size(), std::size_t(0x34 - 0x12 + 1));
    QCOMPARE(m_grid->LSC(), 0x12);
    QCOMPARE(m_grid->CSC(), 0x34);
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(QColor(pixelOfCell(0x20)), QColor(0x3D, 0x95, 0xFF));
    QCOMPARE(QColor(pixelOfCell(0x35)), QColor(Qt::white));
}

void TestGridImage::altDragSelectsARectangle()
{
    QTest::mousePress(m_grid, Qt::LeftButton, {}, cellCentre(0x12));
    QTest::mouseMove(m_grid, cellCentre(0x34));
    QTest::mouseRelease(m_grid, Qt::LeftButton, Qt::AltModifier, cellCentre(0x34));
    // QTest::mouseMove carries no modifiers, so the rectangle comes from a move event built here.
    QTest::mousePress(m_grid, Qt::LeftButton, {}, cellCentre(0x12));
    QMouseEvent move(QEvent::MouseMove, cellCentre(0x34), m_grid->mapToGlobal(cellCentre(0x34)), Qt::NoButton,
                     Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(m_grid, &move);
    QTest::mouseRelease(m_grid, Qt::LeftButton, Qt::AltModifier, cellCentre(0x34));
    QCOMPARE(m_grid->selection().selectedCells(), (std::vector<int>{0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 0x32, 0x33, 0x34}));
}

void TestGridImage::headerPressChangesNothing()
{
    m_other->setFocus();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(m_grid, button, {}, QPoint(100, 5));
        QTest::mousePress(m_grid, button, {}, QPoint(5, 100));
    }
    QCOMPARE(m_grid->GetSelectionState(), TVesperGridState::gsNone);
    QCOMPARE(m_grid->CSC(), 0);
    QVERIFY(m_other->hasFocus());
    QVERIFY(!m_events.contains("down"));
}

void TestGridImage::rightPressSelectsOutsideTheSelection()
{
    QTest::mousePress(m_grid, Qt::LeftButton, {}, cellCentre(0x10));
    QTest::mouseMove(m_grid, cellCentre(0x12));
    QTest::mouseRelease(m_grid, Qt::LeftButton, {}, cellCentre(0x12));
    QTest::mouseClick(m_grid, Qt::RightButton, {}, cellCentre(0x11));
    QCOMPARE(m_grid->selection().selectedCells(), (std::vector<int>{0x10, 0x11, 0x12}));
    QTest::mouseClick(m_grid, Qt::RightButton, {}, cellCentre(0x50));
    QCOMPARE(m_grid->selection().selectedCells(), std::vector<int>{0x50});
    QCOMPARE(m_grid->LSC(), 0x50);
}

void TestGridImage::arrowKeysMoveAndCommitRanges()
{
    // QTest::keyClick presses and releases the modifiers around each key; a user holds Shift down.
    const auto withShiftHeld = [this](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        QApplication::sendEvent(m_grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ShiftModifier);
        QApplication::sendEvent(m_grid, &release);
    };
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x40));
    m_events.clear();
    QTest::keyClick(m_grid, Qt::Key_Right);
    QCOMPARE(m_grid->selection().selectedCells(), std::vector<int>{0x41});
    withShiftHeld(Qt::Key_Right);
    withShiftHeld(Qt::Key_Right);
    QCOMPARE(m_grid->selection().selectedCells(), (std::vector<int>{0x41, 0x42, 0x43}));
    QCOMPARE(m_grid->LSC(), 0x41);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(m_grid, &shiftUp);
    QCOMPARE(m_grid->LSC(), 0x43);
    QCOMPARE(m_grid->selection().selectedCells(), (std::vector<int>{0x41, 0x42, 0x43}));
    QCOMPARE(m_events, QStringList({"key", "key", "key", "key"}));
}

void TestGridImage::typingFillsSuccessiveCells()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0xFE));
    m_events.clear();
    QTest::keyClicks(m_grid, QStringLiteral("xyz"));
    QCOMPARE(m_document->table().grid(0).cell(0xFE), u"x");
    QCOMPARE(m_document->table().grid(0).cell(0xFF), u"y");
    QCOMPARE(m_document->table().grid(0).cell(0x00), u"z");
    QCOMPARE(m_grid->selection().selectedCells(), std::vector<int>{0x01});
    QCOMPARE(m_events, QStringList({"text", "text", "text"}));
    QTest::keyClick(m_grid, Qt::Key_Backspace);
    QCOMPARE(m_document->table().grid(0).cell(0x00), u"");
    QCOMPARE(m_grid->CSC(), 0x00);
    QTest::keyClick(m_grid, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_document->table().grid(0).cell(0x00), u"");

    // A character of an input method (here a kanji outside the basic plane) fills one cell.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"\U00020BB7"));
    QApplication::sendEvent(m_grid, &commit);
    QCOMPARE(m_document->table().grid(0).cell(0x00), u"\U00020BB7");
    QCOMPARE(m_grid->LSC(), 0x01);
}

void TestGridImage::secondPressOpensTheEditorOverTheCell()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x43));
    QVERIFY(!m_grid->Editing());
    m_events.clear();
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x43));
    QVERIFY(m_grid->Editing());
    TGridEdit* edit = m_grid->GridEdit();
    QVERIFY(edit);
    QCOMPARE(edit->geometry(), QRect(m_grid->GetCoordFromCell(0x43, false), QSize(18, 18)));
    QCOMPARE(edit->text(), QStringLiteral("漢字"));
    QCOMPARE(edit->selectedText(), QStringLiteral("漢字"));
    QVERIFY(edit->hasFocus());
    QCOMPARE(m_grid->GetText(), QStringLiteral("漢字"));
    QCOMPARE(m_events, QStringList({"text", "down", "up"}));

    // Esc does not cancel; a press elsewhere in the cells stores the text and selects that cell.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("!"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(m_grid->Editing());
    m_events.clear();
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x50));
    QVERIFY(!m_grid->Editing());
    QCOMPARE(m_document->table().grid(0).cell(0x43), u"漢字!");
    QCOMPARE(m_events, QStringList({"set 43 漢字!", "down", "up"}));
    QCOMPARE(m_grid->selection().selectedCells(), std::vector<int>{0x50});
}

void TestGridImage::enterOpensAndClosesTheEditor()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x41));
    m_events.clear();
    QTest::keyClick(m_grid, Qt::Key_Return);
    QVERIFY(m_grid->Editing());
    QCOMPARE(m_events, QStringList({"text", "text"}));   // the text put in, then the Enter
    TGridEdit* edit = m_grid->GridEdit();
    QTest::keyClicks(edit, QStringLiteral("Be"));
    QTest::keyClick(edit, Qt::Key_Up);   // left to the edit box, not the grid behind it
    QCOMPARE(m_grid->CSC(), 0x41);
    m_events.clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!m_grid->Editing());
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(m_document->table().grid(0).cell(0x41), u"Be");
    QCOMPARE(m_events, QStringList({"set 41 Be"}));
    QCOMPARE(m_grid->selection().selectedCells(), std::vector<int>{0x41});
}

void TestGridImage::editorOnAnEmptyCellFiresOnlyTheClosingEvent()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x60));
    m_events.clear();
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x60));
    QVERIFY(m_grid->Editing());
    QTest::keyClick(m_grid->GridEdit(), Qt::Key_Return);
    QCOMPARE(m_events, QStringList({"down", "up", "set 60 "}));
    QCOMPARE(m_document->table().grid(0).cell(0x60), u"");
}

void TestGridImage::editorLosingFocusToAnotherControlStoresItsText()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x41));
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x41));
    QTest::keyClicks(m_grid->GridEdit(), QStringLiteral("Q"));
    m_other->setFocus();
    QVERIFY(!m_grid->Editing());
    QCOMPARE(m_document->table().grid(0).cell(0x41), u"Q");
    QVERIFY2(m_other->hasFocus(), "the control the user chose keeps the focus");
}

void TestGridImage::switchingBlocksWhileEditingStoresInTheEditedBlock()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x41));
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x41));
    QTest::keyClicks(m_grid->GridEdit(), QStringLiteral("W"));
    m_grid->setCurGrid(1);
    QVERIFY(!m_grid->Editing());
    QCOMPARE(m_document->table().grid(0).cell(0x41), u"W");
    QCOMPARE(m_document->table().grid(1).cell(0x41), u"second");
}

void TestGridImage::selectedCellsShowWhetherTheGridHasTheFocus()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x20));
    QCOMPARE(QColor(pixelOfCell(0x20)), QColor(0x3D, 0x95, 0xFF));
    m_other->setFocus();
    QCOMPARE(QColor(pixelOfCell(0x20)), QColor(0x9D, 0xB9, 0xEB));
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x20));   // opens the editor
    QTest::keyClick(m_grid->GridEdit(), Qt::Key_Return);
    QCOMPARE(QColor(pixelOfCell(0x20)), QColor(0x3D, 0x95, 0xFF));
}

void TestGridImage::longTextIsCutAtTheCellEdge()
{
    m_document->buildTable([](TableModel& table) { table.grid(0).setCell(0x10, u"WWWWWWWWWWWW"); });
    m_grid->DrawCells();
    const QColor line(pixelOfCell(0x11, -1, 5));
    QCOMPARE(line, QColor(0xC8, 0xC8, 0xC8));   // the next cell's border is untouched
    int dark = 0;
    for (int y = 0; y < 18; ++y)
        dark += qGray(pixelOfCell(0x11, 1, y)) < 128;
    QCOMPARE(dark, 0);

    // The cut text shows whole, with its code, in the cell's tool tip; a text that fits has none,
    // and screen readers read every cell's whole text.
    const auto tipOver = [this](int cell) {
        QHelpEvent help(QEvent::ToolTip, cellCentre(cell), m_grid->mapToGlobal(cellCentre(cell)));
        QApplication::sendEvent(m_grid, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QVERIFY(!m_grid->cellTextCut(0x41));
    QCOMPARE(tipOver(0x41), QString());
    QVERIFY(m_grid->cellTextCut(0x10));
    QCOMPARE(tipOver(0x10), QStringLiteral("8110 WWWWWWWWWWWW"));
    QCOMPARE(m_grid->cellDescription(0x10), QStringLiteral("8110 WWWWWWWWWWWW"));
    m_grid->setCellWidth(200);
    QVERIFY(!m_grid->cellTextCut(0x10));
}

void TestGridImage::drawCellsOnAHiddenGridReportsAnError()
{
    QSignalSpy errors(m_grid, &TGridImage::OnError);
    m_grid->hide();
    m_grid->DrawCells();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error! DrawCells"));
    m_grid->show();
    m_grid->DrawCells();
    QCOMPARE(errors.size(), 1);
}

void TestGridImage::moveButtonsMoveTexts()
{
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, cellCentre(0x41));
    const MoveOutcome moved = m_commands->moveCells(MoveDirection::Right);
    QVERIFY(moved.moved && moved.textsChanged);
    QCOMPARE(m_document->table().grid(0).cell(0x42), u"A");
    QCOMPARE(m_document->table().grid(0).cell(0x41), u"Ж");
    QCOMPARE(m_grid->selection().selectedCells(), std::vector<int>{0x42});
    QCOMPARE(QColor(pixelOfCell(0x42)), QColor(0x3D, 0x95, 0xFF));
    QCOMPARE(QColor(pixelOfCell(0x41)), QColor(Qt::white));
}

void TestGridImage::accessibleNameAndValue()
{
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(m_grid);
    QVERIFY(grid);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Cells"));
    m_grid->setAccessibleValue(QStringLiteral("8141=A"));
    QCOMPARE(grid->text(QAccessible::Value), QStringLiteral("8141=A"));
    QVERIFY(grid->state().focusable);
}

// Another dialect's end token, line break and control code stand out in their cells, and a screen
// reader hears what each one does.
void TestGridImage::specialCodesShowTheirKind()
{
    m_document->buildTable([](TableModel& table) {
        table.Dialect = TableDialect::TableLib;
        table.setSpecialCodes({{SpecialKind::End, u"8100", u"[END]", 0, {}, {}, 1},
                               {SpecialKind::LineBreak, u"81FE", u"", 0, {}, {}, 2},
                               {SpecialKind::Control, u"8141", u"<COLOR>", 1, {}, {}, 3}});
    });
    m_grid->DrawCells();
    QCOMPARE(m_grid->cellDescription(0x00), QStringLiteral("8100 end token [END]"));
    QCOMPARE(m_grid->cellDescription(0xFE), QStringLiteral("81FE line break"));
    QCOMPARE(m_grid->cellDescription(0x41), QStringLiteral("8141 control code <COLOR>, and the entry A"));
    QCOMPARE(m_grid->cellDescription(0x42), QStringLiteral("8142 Ж"));
    QCOMPARE(QColor(pixelOfCell(0x00, m_grid->CellWidth() - 2)), QColor(0xF8, 0xD0, 0xD0));
    QCOMPARE(QColor(pixelOfCell(0xFE, m_grid->CellWidth() - 2)), QColor(0xD0, 0xF0, 0xD0));
    QCOMPARE(QColor(pixelOfCell(0x42, m_grid->CellWidth() - 2)), QColor(Qt::white));
}

QTEST_MAIN(TestGridImage)
#include "tst_grid_image.moc"
