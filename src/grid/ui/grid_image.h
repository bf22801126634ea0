#pragma once
// TGridImage: the 16 by 16 grid of the shown block with its hexadecimal headers. It paints from an
// off-screen image it keeps at the screen's resolution and redraws only the cells whose look
// changed; the selection rules, typing and moves live in src/grid, this class turns mouse, key and
// focus events into them and draws what they report.

#include "document/table_model.h"
#include "grid/grid_editing.h"
#include "grid/grid_selection.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QMenu;

namespace tabrix {

class TableDocument;
class TGridEdit;

// Typing, the in-place editor and the moves change cells through the document's commands; the
// grid redraws the cells the document says changed.
class TGridImage : public QWidget, private TableObserver {
    Q_OBJECT

public:
    explicit TGridImage(QWidget* parent = nullptr);
    ~TGridImage() override;
    TGridImage(const TGridImage&) = delete;
    TGridImage& operator=(const TGridImage&) = delete;

public: // the block shown
    void setDocument(TableDocument* document);
    // Shows another block; an open editor first stores its text in the block it was opened on.
    void setCurGrid(int grid);
    [[nodiscard]] int CurGrid() const { return m_curGrid; }

public: // geometry
    static constexpr int kCellHeight = 18;
    [[nodiscard]] int CellWidth() const { return m_cellWidth; }
    [[nodiscard]] int CellHeight() const { return m_cellHeight; }
    // Sizes the control and its image for cells of this width, then redraws them.
    void setCellWidth(int width);
    [[nodiscard]] QPoint GetCoordFromCell(int cell, bool colRowOnly) const;
    [[nodiscard]] int GetCell(int x, int y) const;
    [[nodiscard]] QRect cellRect(int cell) const;   // border included

public: // selection
    [[nodiscard]] GridSelection& selection() { return m_selection; }
    [[nodiscard]] const GridSelection& selection() const { return m_selection; }
    [[nodiscard]] int LSC() const { return m_selection.LSC; }
    [[nodiscard]] int CSC() const { return m_selection.CSC; }
    [[nodiscard]] TVesperGridState GetSelectionState() const { return m_selection.GetSelectionState(); }

public: // drawing
    void DrawGrid();
    void DrawCell(int cell, bool select);
    // All 256 cells in their effective state; on a hidden grid it reports "Error! DrawCells".
    void DrawCells();
    // Redraws the cells the selection marked, and those a command changed.
    void redrawDirtyCells();
    void redrawCells(const CellSet& cells);
    [[nodiscard]] const QImage& image() const { return m_image; }

public: // the game's glyph of each cell, drawn at the cell's right edge, pixel for pixel at a whole
         // scale of the screen's pixels; an empty source or a null image draws none
    using GlyphSource = std::function<QImage(int cell)>;
    void setGlyphSource(GlyphSource source);

public: // editing
    void BeginEditing(int cell);
    void HideEdit();
    [[nodiscard]] bool Editing() const { return m_editing; }
    [[nodiscard]] TGridEdit* GridEdit() const { return m_gridEdit; }
    [[nodiscard]] QString GetText() const;
    // The open editor holds another text than its cell: closing it now would change the cell.
    [[nodiscard]] bool editorChangesCell() const;
    // After the command that took a typed text (textTyped): the cells it wrote are redrawn, and
    // the editor opens where the text asked for it.
    void showTyping(bool typed, bool openEditor);

public: // what the window shows of the current cell, for screen readers ("8141=A")
    void setAccessibleValue(const QString& value);
    // A cell as a screen reader names it: its code and its text ("8142 B", "8142 empty").
    [[nodiscard]] QString cellDescription(int cell) const;
    // What another dialect's special code at the cell does ("end token [END]"); empty when none.
    [[nodiscard]] QString specialDescription(int cell) const;
    // An entry with an empty text ("42="): the code is defined and prints nothing.
    [[nodiscard]] bool isEmptyEntry(int cell) const;
    [[nodiscard]] QString accessibleValue() const { return m_accessibleValue; }
    // The text a cell shows (its entry, else another dialect's special code), and whether the
    // cell's width cuts it; a cut text is shown whole in the cell's tool tip.
    [[nodiscard]] QString shownText(int cell) const;
    [[nodiscard]] bool cellTextCut(int cell) const;

public:
    QMenu* GridPopup = nullptr;   // opened on a right press when it holds commands

signals:
    // Gestures that change cells: the grid's owner turns them into commands on the document,
    // which then tells the grid what to redraw.
    void textTyped(const QString& text, bool ctrl);   // keys or an input method on the current cells
    void cellEdited(int grid, int cell, const QString& text);   // the in-place editor closed on a cell
    void OnMouseDown();
    void OnMouseMove();
    void OnMouseUp();
    void OnKeySelect();   // an arrow key or a committed keyboard range moved the current cell
    void OnTextChanged();
    void OnSetEditText(int cell, const QString& value);
    void OnError(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool event(QEvent* event) override;

private:
    friend class TGridEdit;
    [[nodiscard]] const TGrid* block() const;
    [[nodiscard]] const SpecialCode* specialOf(int cell) const;   // another dialect's code at this cell
    void cellsChanged(int grid, const CellSet& cells) override;
    void specialCodesChanged() override;
    void specialTextsChanged() override;
    [[nodiscard]] QSize gridSize() const;
    bool ensureImage();   // true when it made a new image
    void drawAll(QPainter& painter);
    void drawCellUnchecked(QPainter& painter, int cell, bool select);
    int drawGlyph(QPainter& painter, int cell, int x, int y);
    [[nodiscard]] QSizeF glyphSize(const QImage& glyph) const;   // as drawn at a cell's right
    void typeText(const QString& text, bool ctrl);
    void focusChanged();
    void editorFocusLost();

    TableDocument* m_document = nullptr;
    int m_curGrid = -1;
    int m_cellWidth = 18;
    int m_cellHeight = kCellHeight;
    GridSelection m_selection;
    QImage m_image;
    TGridEdit* m_gridEdit = nullptr;
    bool m_editing = false;
    int m_editGrid = -1;   // the block the editor was opened on
    QString m_accessibleValue;
    int m_announcedCell = -1;
    GlyphSource m_glyphSource;   // the cell a screen reader was last told is current
};

} // namespace tabrix
