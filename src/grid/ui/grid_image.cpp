// The grid control: geometry, painting from the kept image, and the mouse, key and focus events.

#include "grid/ui/grid_image.h"

#include "document/table_document.h"
#include "document/hex.h"
#include "grid/cell_info.h"
#include "grid/ui/grid_accessible.h"
#include "grid/ui/grid_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tabrix {

namespace {

const QColor kHeaderColour(0xF0, 0xF0, 0xF0);
const QColor kLineColour(0xC8, 0xC8, 0xC8);
const QColor kSelectedFocused(0x3D, 0x95, 0xFF);
const QColor kSelectedUnfocused(0x9D, 0xB9, 0xEB);
const QColor kEmptyEntryColour(0x80, 0x80, 0x80);   // the mark of an entry with an empty text
const QColor kDefinedAgainColour(0xD0, 0x70, 0x00);  // the corner of a code the Extra List defines again
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
constexpr int kNoClip = 4096;

GridModifiers gridModifiers(Qt::KeyboardModifiers modifiers)
{
    return {.ctrl = modifiers.testFlag(Qt::ControlModifier),
            .shift = modifiers.testFlag(Qt::ShiftModifier),
            .alt = modifiers.testFlag(Qt::AltModifier)};
}

// Special codes of other dialects stand out by kind; the text says what each does.
QColor specialColour(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::End: return {0xF8, 0xD0, 0xD0};
    case SpecialKind::LineBreak: return {0xD0, 0xF0, 0xD0};
    case SpecialKind::Control: return {0xF8, 0xE4, 0xC0};
    case SpecialKind::Switch: return {0xE4, 0xD8, 0xF8};
    }
    return Qt::white;
}

QString specialText(const SpecialCode& code)
{
    switch (code.kind) {
    case SpecialKind::End: return code.text.empty() ? QStringLiteral("<END>") : QString::fromStdU16String(code.text);
    case SpecialKind::LineBreak: return QStringLiteral("\u21B5") + QString::fromStdU16String(code.text);
    case SpecialKind::Control: return QString::fromStdU16String(code.text.empty() ? u"$" + code.code : code.text);
    case SpecialKind::Switch: return QStringLiteral("\u2192") + QString::fromStdU16String(code.target);
    }
    return {};
}

QString cellText(const TGrid* block, int cell)
{
    if (!block)
        return {};
    const std::u16string_view text = block->cell(cell);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TGridImage::TGridImage(QWidget* parent)
    : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;

    setObjectName(QStringLiteral("GridImage"));
    setAccessibleName(QStringLiteral("Cells"));
    // Tab reaches it; a press on a header must not take the focus: the grid takes it itself when a
    // cell is pressed.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    GridPopup = new QMenu(this);
    setFixedSize(gridSize());
}

TGridImage::~TGridImage()
{
    if (m_document)
        m_document->removeObserver(this);
}

void TGridImage::setDocument(TableDocument* document)
{
    if (m_document)
        m_document->removeObserver(this);
    m_document = document;
    if (m_document)
        m_document->addObserver(this);
}

const TGrid* TGridImage::block() const
{
    if (!m_document || m_curGrid < 0 || m_curGrid >= static_cast<int>(m_document->table().Grids().size()))
        return nullptr;
    return &m_document->table().grid(m_curGrid);
}

void TGridImage::cellsChanged(int grid, const CellSet& cells)
{
    if (grid != m_curGrid || isHidden())
        return;
    for (int c = 0; c < kGridCells; ++c) {
        if (cells.test(static_cast<std::size_t>(c)))
            m_selection.markDirty(c);
    }
    redrawDirtyCells();
}

void TGridImage::setCurGrid(int grid)
{
    if (m_editing)
        HideEdit();
    m_curGrid = grid;
}

QSize TGridImage::gridSize() const
{
    return {17 * m_cellWidth + 16, 17 * m_cellHeight + 16};
}

void TGridImage::setCellWidth(int width)
{
    m_cellWidth = std::max(1, width);
    setFixedSize(gridSize());
    if (m_gridEdit) {
        const QPoint origin = GetCoordFromCell(m_selection.LSC, false);
        m_gridEdit->setGeometry(origin.x(), origin.y(), m_cellWidth, m_cellHeight);
    }
    DrawGrid();
    if (!isHidden())
        DrawCells();
}

QPoint TGridImage::GetCoordFromCell(int cell, bool colRowOnly) const
{
    const int column = cellColumn(cell);
    const int row = cellRow(cell);
    if (colRowOnly)
        return {column, row};
    return {m_cellWidth + column * (m_cellWidth + 1), m_cellHeight + row * (m_cellHeight + 1)};
}

int TGridImage::GetCell(int x, int y) const
{
    const int column = std::clamp((x + 1) / (m_cellWidth + 1) - 1, 0, 15);
    const int row = std::clamp((y + 1) / (m_cellHeight + 1) - 1, 0, 15);
    return row * 16 + column;
}

QRect TGridImage::cellRect(int cell) const
{
    const QPoint origin = GetCoordFromCell(cell, false);
    return {origin.x() - 1, origin.y() - 1, m_cellWidth + 2, m_cellHeight + 2};
}

// The image follows the screen: on a screen of device pixel ratio 2 it has twice the pixels in
// each direction, so that lines and texts are drawn sharp rather than scaled up.
bool TGridImage::ensureImage()
{
    const qreal ratio = devicePixelRatioF();
    const QSize logical = gridSize();
    const QSize pixels(static_cast<int>(std::ceil(logical.width() * ratio)),
                       static_cast<int>(std::ceil(logical.height() * ratio)));
    if (!m_image.isNull() && m_image.size() == pixels && m_image.devicePixelRatio() == ratio)
        return false;
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::white);
    return true;
}

void TGridImage::DrawGrid()
{
    ensureImage();
    QPainter painter(&m_image);
    const QSize size = gridSize();
    const auto band = [&](int width, int height) {
        painter.fillRect(0, 0, width, height, kLineColour);
        painter.fillRect(1, 1, width - 2, height - 2, kHeaderColour);
    };
    band(size.width(), m_cellHeight);
    band(m_cellWidth, size.height());

    painter.setFont(font());
    painter.setPen(Qt::black);
    const int dx = m_cellWidth + 1;
    const int dy = m_cellHeight + 1;
    for (int k = 1; k <= 16; ++k) {
        const QString digit(QChar(u"0123456789ABCDEF"[k - 1]));
        painter.fillRect(k * dx - 2, 0, 1, m_cellHeight, kLineColour);
        painter.fillRect(0, k * dy - 2, m_cellWidth, 1, kLineColour);
        painter.drawText(QRect(3, k * dy + 1, kNoClip, kNoClip), kTextFlags, digit);
        painter.drawText(QRect(k * dx + 1, 1, kNoClip, kNoClip), kTextFlags, digit);
    }
    update(0, 0, size.width(), m_cellHeight);
    update(0, 0, m_cellWidth, size.height());
}

void TGridImage::drawCellUnchecked(QPainter& painter, int cell, bool select)
{
    const QPoint origin = GetCoordFromCell(cell, false);
    const int x = origin.x();
    const int y = origin.y();
    painter.fillRect(x - 1, y - 1, m_cellWidth + 2, m_cellHeight + 2, kLineColour);
    const SpecialCode* special = specialOf(cell);
    const QColor background = select ? (hasFocus() ? kSelectedFocused : kSelectedUnfocused)
                            : special ? specialColour(special->kind) : QColor(Qt::white);
    painter.fillRect(x, y, m_cellWidth, m_cellHeight, background);
    const int glyphWidth = drawGlyph(painter, cell, x, y);
    if (m_document && block() && m_document->table().extraDefinitionsOf(m_curGrid, cell) > 0) {
        // The code is defined again on the Extra List: a corner says so.
        const QPoint corner[] = {{x + m_cellWidth - 5, y}, {x + m_cellWidth, y}, {x + m_cellWidth, y + 5}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(kDefinedAgainColour);
        painter.drawPolygon(corner, 3);
        painter.setBrush(Qt::NoBrush);
    }
    const QString text = shownText(cell);
    if (text.isEmpty()) {
        if (isEmptyEntry(cell)) {
            painter.setPen(select ? Qt::white : kEmptyEntryColour);
            painter.drawText(QRect(x + 2, y + 2, kNoClip, kNoClip), kTextFlags, QStringLiteral("\u2205"));
        }
        return;
    }
    // A long text is cut at the cell's right edge (or the game's glyph), a tall glyph at its bottom edge.
    painter.setClipRect(x + 2, y, m_cellWidth - 2 - glyphWidth, m_cellHeight);
    painter.setPen(select ? Qt::white : Qt::black);
    painter.drawText(QRect(x + 2, y + 2, kNoClip, kNoClip), kTextFlags, text);
    painter.setClipping(false);
}

void TGridImage::setGlyphSource(GlyphSource source)
{
    m_glyphSource = std::move(source);
    if (!isHidden())
        DrawCells();
}

QString TGridImage::shownText(int cell) const
{
    const QString text = cellText(block(), cell);
    if (!text.isEmpty())
        return text;
    const SpecialCode* special = specialOf(cell);
    return special ? specialText(*special) : QString();
}

bool TGridImage::cellTextCut(int cell) const
{
    const QString text = shownText(cell);
    if (text.isEmpty())
        return false;
    int glyphWidth = 0;
    if (m_glyphSource) {
        if (const QImage glyph = m_glyphSource(cell); !glyph.isNull())
            glyphWidth = static_cast<int>(std::ceil(glyphSize(glyph).width())) + 2;
    }
    return fontMetrics().horizontalAdvance(text) > m_cellWidth - 2 - glyphWidth;
}

QSizeF TGridImage::glyphSize(const QImage& glyph) const
{
    const qreal ratio = m_image.isNull() ? devicePixelRatioF() : m_image.devicePixelRatio();
    const int scale = std::max(1, static_cast<int>((m_cellHeight - 2) * ratio) / glyph.height());
    return {glyph.width() * scale / ratio, glyph.height() * scale / ratio};
}

// The scale is a whole number of the image's own pixels, so each glyph pixel is a square of
// equal pixels, sharp on any screen. Returns the width taken at the cell's right.
int TGridImage::drawGlyph(QPainter& painter, int cell, int x, int y)
{
    if (!m_glyphSource)
        return 0;
    const QImage glyph = m_glyphSource(cell);
    if (glyph.isNull())
        return 0;
    const QSizeF size = glyphSize(glyph);
    const QRectF target(x + m_cellWidth - 1 - size.width(), y + (m_cellHeight - size.height()) / 2, size.width(),
                        size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, glyph);
    return static_cast<int>(std::ceil(size.width())) + 2;
}

void TGridImage::DrawCell(int cell, bool select)
{
    ensureImage();
    QPainter painter(&m_image);
    painter.setFont(font());
    drawCellUnchecked(painter, cell, select);
    update(cellRect(cell));
}

void TGridImage::drawAll(QPainter& painter)
{
    painter.setFont(font());
    for (int c = 0; c < kGridCells; ++c)
        drawCellUnchecked(painter, c, m_selection.isSelected(c));
    (void)m_selection.takeDirty();
}

void TGridImage::DrawCells()
{
    // Commands draw the cells only while a block is shown; anything else is a fault of the caller.
    if (isHidden()) {
        emit OnError(QStringLiteral("Error! DrawCells"));
        return;
    }
    if (ensureImage())
        DrawGrid();
    QPainter painter(&m_image);
    drawAll(painter);
    update();
}

void TGridImage::redrawDirtyCells()
{
    redrawCells(m_selection.takeDirty());
}

void TGridImage::redrawCells(const CellSet& cells)
{
    if (cells.none())
        return;
    ensureImage();
    QPainter painter(&m_image);
    painter.setFont(font());
    for (int c = 0; c < kGridCells; ++c) {
        if (cells.test(static_cast<std::size_t>(c))) {
            drawCellUnchecked(painter, c, m_selection.isSelected(c));
            update(cellRect(c));
        }
    }
}

void TGridImage::paintEvent(QPaintEvent*)
{
    // Moving to a screen of another pixel ratio needs an image drawn for it.
    if (ensureImage()) {
        DrawGrid();
        QPainter painter(&m_image);
        drawAll(painter);
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
}

void TGridImage::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    event->accept();
    if (pos.x() < m_cellWidth || pos.y() < m_cellHeight)
        return;
    m_selection.CSC = GetCell(pos.x(), pos.y());
    setFocus(Qt::MouseFocusReason);
    const GridButton button = event->button() == Qt::LeftButton    ? GridButton::Left
                            : event->button() == Qt::RightButton ? GridButton::Right
                                                                 : GridButton::Other;
    const PressOutcome outcome = m_selection.press(button, gridModifiers(event->modifiers()));
    redrawDirtyCells();
    if (outcome.openEditor)
        BeginEditing(m_selection.LSC);
    if (outcome.mouseDown)
        emit OnMouseDown();
    if (outcome.openPopup && GridPopup && !GridPopup->isEmpty())
        GridPopup->popup(event->globalPosition().toPoint());
}

void TGridImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_selection.drag(GetCell(pos.x(), pos.y()), gridModifiers(event->modifiers()), m_editing)) {
        redrawDirtyCells();
        emit OnMouseMove();
    }
}

void TGridImage::mouseReleaseEvent(QMouseEvent*)
{
    m_selection.release();
    redrawDirtyCells();
    emit OnMouseUp();
}

void TGridImage::keyPressEvent(QKeyEvent* event)
{
    const GridModifiers modifiers = gridModifiers(event->modifiers());
    std::optional<GridArrow> arrow;
    switch (event->key()) {
    case Qt::Key_Left: arrow = GridArrow::Left; break;
    case Qt::Key_Right: arrow = GridArrow::Right; break;
    case Qt::Key_Up: arrow = GridArrow::Up; break;
    case Qt::Key_Down: arrow = GridArrow::Down; break;
    case Qt::Key_Backspace: typeText(QString(QChar(kBackspace)), modifiers.ctrl); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: typeText(QString(QChar(kEnter)), modifiers.ctrl); return;
    case Qt::Key_Escape: return;
    default: break;
    }
    if (arrow) {
        if (m_selection.arrowKey(*arrow, modifiers)) {
            redrawDirtyCells();
            emit OnKeySelect();
        }
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.front().isPrint()) {
        QWidget::keyPressEvent(event);
        return;
    }
    typeText(text, modifiers.ctrl);
}

void TGridImage::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Alt)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const bool shift = event->key() == Qt::Key_Shift;
    GridModifiers held = gridModifiers(event->modifiers());
    (shift ? held.shift : held.alt) = false;
    if (m_selection.modifierReleased(shift, !shift, held)) {
        redrawDirtyCells();
        emit OnKeySelect();
    }
}

void TGridImage::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        typeText(event->commitString(), false);
    event->accept();
}

QVariant TGridImage::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return cellRect(isCell(m_selection.LSC) ? m_selection.LSC : m_selection.CSC);
    default: return QWidget::inputMethodQuery(query);
    }
}

void TGridImage::typeText(const QString& text, bool ctrl)
{
    if (block())
        emit textTyped(text, ctrl);
}

void TGridImage::showTyping(bool typed, bool openEditor)
{
    if (typed) {
        redrawDirtyCells();
        emit OnTextChanged();
    }
    if (openEditor) {
        BeginEditing(m_selection.LSC);
        emit OnTextChanged();
    }
}

void TGridImage::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Reached with Tab while nothing is selected, the grid selects its current cell: typing needs
    // one selected cell, and the arrow keys alone would leave two.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    const bool selectCurrent = byKeyboard && !m_editing && block() && isCell(m_selection.CSC)
                            && GetSelectionState() == TVesperGridState::gsNone;
    if (selectCurrent) {
        m_selection.setRealSelected(m_selection.CSC, true);
        m_selection.LSC = m_selection.CSC;
    }
    focusChanged();
    if (selectCurrent)
        emit OnKeySelect();
    if (!m_editing && block()) {
        m_announcedCell = m_selection.CSC;
        announceCurrentCell(this, m_announcedCell);
    }
}

void TGridImage::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    focusChanged();
    m_announcedCell = -1;
}

// Selected cells take the stronger blue while the grid has the focus, the paler one while not.
void TGridImage::focusChanged()
{
    if (isHidden() || m_editing)
        return;
    m_selection.focusChanged();
    redrawDirtyCells();
}

bool TGridImage::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // A text cut at its cell's edge is shown whole, with its code, under the pointer.
        const auto* help = static_cast<QHelpEvent*>(event);
        const int cell = GetCell(help->pos().x(), help->pos().y());
        if (isCell(cell) && cellRect(cell).contains(help->pos()) && cellTextCut(cell))
            QToolTip::showText(help->globalPos(), cellDescription(cell), this, cellRect(cell));
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The arrow keys move between cells even where the window binds them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up
            || key->key() == Qt::Key_Down) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TGridImage::BeginEditing(int cell)
{
    if (m_editing || !isCell(cell))
        return;
    m_selection.LSC = cell;
    auto* edit = new TGridEdit(this);
    m_gridEdit = edit;
    connect(edit, &QLineEdit::textChanged, this, [this] { emit OnTextChanged(); });
    edit->setText(cellText(block(), cell));
    edit->selectAll();
    const QPoint origin = GetCoordFromCell(cell, false);
    edit->setGeometry(origin.x(), origin.y(), m_cellWidth, m_cellHeight);
    m_editing = true;
    m_editGrid = m_curGrid;
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
}

void TGridImage::HideEdit()
{
    if (!m_editing)
        return;
    m_editing = false;
    TGridEdit* edit = m_gridEdit;
    m_gridEdit = nullptr;
    edit->disconnect(this);
    const QString value = edit->text();
    const int cell = m_selection.LSC;
    if (isCell(cell) && m_document)
        emit cellEdited(m_editGrid, cell, value);
    emit OnSetEditText(cell, value);
    // The grid takes the focus back unless the user has just put it on another control.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == edit || focus == this || !isActiveWindow())
        setFocus(Qt::OtherFocusReason);
    edit->hide();
    // HideEdit may run inside the editor's own focus handling: it goes once that has returned.
    edit->deleteLater();
    if (isCell(cell) && m_editGrid == m_curGrid) {
        m_selection.markDirty(cell);
        redrawDirtyCells();
    }
}

// The Extra List may define a shown code again, the Lexmora lists make codes special.
void TGridImage::specialTextsChanged()
{
    specialCodesChanged();
}

void TGridImage::specialCodesChanged()
{
    if (!isHidden() && block())
        DrawCells();
}

bool TGridImage::isEmptyEntry(int cell) const
{
    const TGrid* cells = block();
    return cells && cells->isDefined(cell) && cells->cell(cell).empty();
}

QString TGridImage::specialDescription(int cell) const
{
    const SpecialCode* special = specialOf(cell);
    if (!special)
        return {};
    QString said = QString::fromStdU16String(std::u16string(specialKindWords(special->kind)));
    const QString shown = QString::fromStdU16String(special->kind == SpecialKind::Switch ? special->target : special->text);
    return shown.isEmpty() ? said : said + QLatin1Char(' ') + shown;
}

const SpecialCode* TGridImage::specialOf(int cell) const
{
    return m_document && block() ? m_document->table().specialOfCell(m_curGrid, cell) : nullptr;
}

QString TGridImage::GetText() const
{
    if (m_editing && m_gridEdit)
        return m_gridEdit->text();
    return cellText(block(), m_selection.CSC);
}

bool TGridImage::editorChangesCell() const
{
    return m_editing && m_gridEdit && m_gridEdit->text() != cellText(block(), m_selection.LSC);
}

QString TGridImage::cellDescription(int cell) const
{
    QString code = QString::number(cell, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    if (m_document && block()) {
        const TableModel& table = m_document->table();
        const int tab = table.TabOfGrid(m_curGrid);
        if (tab >= 0)
            code = QString::fromStdU16String(blockCellCode(table.tabCaption(tab), cell));
    }
    const QString text = cellText(block(), cell);
    if (const QString special = specialDescription(cell); !special.isEmpty()) {
        // "00 end token [END]": the kind first, and an entry of the same code after it.
        QString said = code + QLatin1Char(' ') + special;
        if (!text.isEmpty())
            said += QStringLiteral(", and the entry ") + text;
        return said;
    }
    QString said = code + (!text.isEmpty() ? QLatin1Char(' ') + text
                           : isEmptyEntry(cell) ? QStringLiteral(" empty entry") : QStringLiteral(" empty"));
    const int again = m_document && block() ? m_document->table().extraDefinitionsOf(m_curGrid, cell) : 0;
    if (again > 0)
        said += again == 1 ? QStringLiteral(", defined again on the Extra List, not used")
                           : QStringLiteral(", defined %1 more times on the Extra List, not used").arg(again);
    return said;
}

void TGridImage::setAccessibleValue(const QString& value)
{
    // A screen reader speaks the current cell each time it moves while the grid has the focus.
    if (hasFocus() && m_selection.CSC != m_announcedCell) {
        m_announcedCell = m_selection.CSC;
        announceCurrentCell(this, m_announcedCell);
    }
    if (value == m_accessibleValue)
        return;
    m_accessibleValue = value;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, value);
        QAccessible::updateAccessibility(&change);
    }
}

} // namespace tabrix
