#pragma once
// The main window's grid and cells: the grid control on the document, the read-out of the current
// cell ("Contents of the current cell") and the Move buttons. A typed character goes from the grid
// through a cell command into the document, whose observers redraw it; nothing here writes a cell.

#include "document/table_model.h"
#include "grid/grid_editing.h"

#include <QList>
#include <QObject>

class QAction;
class QGroupBox;
class QLabel;
class QWidget;

namespace tabrix {

class ElidedLabel;
class GridCommands;
class GridSelection;
class TableDocument;
class TGridImage;
class WindowMessages;

class GridController : public QObject, private TableObserver {
    Q_OBJECT

public:
    GridController(TableDocument& document, WindowMessages& messages, QWidget* window);
    ~GridController() override;
    GridController(const GridController&) = delete;
    GridController& operator=(const GridController&) = delete;

    // The block shown, or -1.
    [[nodiscard]] int shownGrid() const;
    [[nodiscard]] GridSelection& selection();
    // Shows block `grid`, or none (-1) while a list or nothing is shown; another block ends a run of typing.
    void showBlock(int grid);
    // The read-out shows `cell` of the shown block, or nothing when no cell of a block is selected.
    void UpdateCellInfo(int cell);
    // The cell the read-out shows, or -1.
    [[nodiscard]] int readOutCell() const { return m_readOutCell; }
    // After a command changed the selection: it is redrawn once, with the read-out.
    void finishCellCommand();
    // The cells selected and the first of them current; the block is drawn when next shown.
    void selectCells(const CellSet& cells);
    // The current cell of the shown block (CSC), and whether any cell is selected.
    [[nodiscard]] int currentCell() const;
    [[nodiscard]] bool hasSelection() const;
    // Whether `widget` is the grid itself (not its in-place editor).
    [[nodiscard]] bool isGrid(const QWidget* widget) const;
    // The grid takes the focus, when a block is shown.
    void focusGrid();
    // The in-place editor: whether it is open, and its text put into its cell (it closes).
    [[nodiscard]] bool editing() const;
    void commitEdit();
    // While the in-place editor is open, Edit's commands act on its text: true when it took `command`.
    enum class EditorCommand { Cut, Copy, Paste, Delete };
    bool editorTakes(EditorCommand command);
    // Keys that work while the grid or its in-place editor has the focus.
    void addGridActions(const QList<QAction*>& actions);
    // "Move Cells To Left" and its siblings on the shown block.
    MoveOutcome moveCells(MoveDirection direction);

signals:
    // The read-out now shows `cell` (-1: none).
    void readOutChanged(int cell);
    // The in-place editor's text changed, or the editor closed and its cell took the text.
    void editorTextChanged();
    void editorClosed();
    // A press, drag, release or arrow key changed the selection or the current cell.
    void selectionGesture();

public: // controls
    TGridImage* GridImage = nullptr;
    QGroupBox* CellBox = nullptr;            // "Contents of the current cell"
    QLabel* HexValueLabel = nullptr;
    ElidedLabel* TextValueLabel = nullptr;   // a long text is cut at its end, whole in its tool tip
    QAction* MoveLeft = nullptr;
    QAction* MoveRight = nullptr;
    QAction* MoveUp = nullptr;
    QAction* MoveDown = nullptr;
    QAction* SpecialCodeItem = nullptr;      // the grid menu's "Special Code..."

private:
    void cellsChanged(int grid, const CellSet& cells) override;
    void specialCodesChanged() override;
    void editSpecialCode();

    TableDocument& m_document;
    WindowMessages& m_messages;
    GridCommands* m_commands = nullptr;
    int m_shownGrid = -1;      // the block shown when the last command ended: another ends a run of typing
    int m_readOutCell = -1;
};

} // namespace tabrix
