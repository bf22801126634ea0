#include "app/grid_controller.h"

#include "app/about_window.h"
#include "app/elided_label.h"
#include "app/window_dialogs.h"
#include "app/window_messages.h"
#include "commands/ui/grid_commands.h"
#include "commands/ui/special_code_dialog.h"
#include "document/hex.h"
#include "document/table_document.h"
#include "grid/ui/grid_edit.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

namespace tabrix {

GridController::GridController(TableDocument& document, WindowMessages& messages, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_messages(messages)
{
    GridImage = new TGridImage;
    GridImage->hide();
    GridImage->setDocument(&m_document);
    m_commands = new GridCommands(*GridImage, m_document, this);

    CellBox = new QGroupBox(QStringLiteral("Contents of the current cell"));
    HexValueLabel = new QLabel(CellBox);
    TextValueLabel = new ElidedLabel(ElidedLabel::Cut::AtEnd, CellBox);
    TextValueLabel->setAutoFillBackground(true);
    QPalette tint = TextValueLabel->palette();
    tint.setColor(QPalette::Window, QColor(0xD8, 0xE4, 0xF8));
    TextValueLabel->setPalette(tint);
    TextValueLabel->hide();
    auto* cell = new QHBoxLayout(CellBox);
    cell->setSpacing(1);
    cell->addWidget(HexValueLabel);
    cell->addWidget(TextValueLabel);
    cell->addStretch();

    const auto move = [this, window](QStyle::StandardPixmap icon, const char* hint, int direction) {
        auto* action = new QAction(window->style()->standardIcon(icon), QString::fromLatin1(hint), this);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this,
                [this, direction] { (void)moveCells(static_cast<MoveDirection>(direction)); });
        return action;
    };
    MoveLeft = move(QStyle::SP_ArrowLeft, "Move Cells To Left", 0);
    MoveRight = move(QStyle::SP_ArrowRight, "Move Cells To Right", 1);
    MoveUp = move(QStyle::SP_ArrowUp, "Move Cells To Up", 2);
    MoveDown = move(QStyle::SP_ArrowDown, "Move Cells To Down", 3);

    // Other dialects' codes are made on the cell they stand for, from the grid's menu.
    SpecialCodeItem = new QAction(QStringLiteral("Special Code..."), this);
    connect(SpecialCodeItem, &QAction::triggered, this, &GridController::editSpecialCode);

    // The read-out follows the keyboard as it follows the mouse.
    const auto readOut = [this] { UpdateCellInfo(GridImage->CSC()); };
    for (auto gesture : {&TGridImage::OnMouseDown, &TGridImage::OnMouseUp, &TGridImage::OnMouseMove,
                         &TGridImage::OnKeySelect}) {
        connect(GridImage, gesture, this, readOut);
        connect(GridImage, gesture, this, &GridController::selectionGesture);
    }
    // A click on the grid ends a run of typing.
    connect(GridImage, &TGridImage::OnMouseDown, this, [this] { m_document.endRun(); });
    // Text typed in the in-place editor goes into the cell when the editor closes; until then the
    // caption shows the mark while the editor holds another text than the cell.
    connect(GridImage, &TGridImage::OnTextChanged, this, [this] {
        UpdateCellInfo(GridImage->CSC());
        if (GridImage->Editing())
            emit editorTextChanged();
    });
    connect(GridImage, &TGridImage::OnSetEditText, this, [this](int cell, const QString&) {
        emit editorClosed();
        UpdateCellInfo(cell);
    });
    connect(GridImage, &TGridImage::OnError, this, [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                        m_messages.window());
        m_messages.dialogs().exec(box);
    });
    m_document.addObserver(this);
}

GridController::~GridController()
{
    m_document.removeObserver(this);
    // The grid outlives this controller in the window's frame, but not the document.
    GridImage->setDocument(nullptr);
}

int GridController::shownGrid() const
{
    const int grid = GridImage->CurGrid();
    if (GridImage->isHidden() || grid < 0 || grid >= static_cast<int>(m_document.table().Grids().size()))
        return -1;
    return grid;
}

GridSelection& GridController::selection()
{
    return GridImage->selection();
}

void GridController::showBlock(int grid)
{
    GridImage->setCurGrid(grid);
    GridImage->setVisible(grid >= 0);
    if (grid >= 0)
        GridImage->DrawCells();
    for (QAction* move : {MoveLeft, MoveRight, MoveUp, MoveDown})
        move->setEnabled(grid >= 0);
    UpdateCellInfo(GridImage->CSC());
    if (GridImage->CurGrid() != m_shownGrid)
        m_document.endRun();
    m_shownGrid = GridImage->CurGrid();
}

void GridController::UpdateCellInfo(int cell)
{
    const TableModel& table = m_document.table();
    const int tab = table.currentTab();
    if (GridImage->isHidden() || GridImage->GetSelectionState() == TVesperGridState::gsNone || tab < 0
        || tab >= table.tabCount() || tab == table.LexmoraTabIndex() || tab == table.ExtraListTabIndex()
        || !isCell(cell)) {
        TextValueLabel->hide();
        HexValueLabel->clear();
        GridImage->setAccessibleValue(QString());
        m_readOutCell = -1;
        emit readOutChanged(-1);
        return;
    }
    HexValueLabel->setText(QString::fromStdU16String(blockCellCode(table.tabCaption(tab), cell)) + QLatin1Char('='));
    QString text = GridImage->GetText();
    if (text.isEmpty() && !GridImage->Editing()) {
        text = GridImage->specialDescription(cell);   // another dialect's code: what it does
        if (text.isEmpty() && GridImage->isEmptyEntry(cell))
            text = QStringLiteral("(empty entry)");
    }
    TextValueLabel->setFullText(text);
    TextValueLabel->setVisible(!text.isEmpty());
    GridImage->setAccessibleValue(HexValueLabel->text() + text);
    m_readOutCell = cell;
    emit readOutChanged(cell);
}

// The cells a command wrote are redrawn as the document reports them; the selection it changed
// is redrawn here, once, with the read-out.
void GridController::finishCellCommand()
{
    GridImage->redrawDirtyCells();
    UpdateCellInfo(GridImage->CSC());
}

void GridController::selectCells(const CellSet& cells)
{
    if (cells.none())
        return;
    GridSelection& chosen = GridImage->selection();
    chosen.reset();
    chosen.RealSelected = cells;
    int first = 0;
    while (!cells.test(static_cast<std::size_t>(first)))
        ++first;
    chosen.LSC = first;
    chosen.CSC = first;
}

int GridController::currentCell() const
{
    return GridImage->CSC();
}

bool GridController::hasSelection() const
{
    return GridImage->GetSelectionState() != TVesperGridState::gsNone;
}

bool GridController::isGrid(const QWidget* widget) const
{
    return widget == GridImage;
}

void GridController::focusGrid()
{
    if (!GridImage->isHidden())
        GridImage->setFocus(Qt::OtherFocusReason);
}

bool GridController::editing() const
{
    return GridImage->Editing();
}

void GridController::commitEdit()
{
    GridImage->HideEdit();
}

bool GridController::editorTakes(EditorCommand command)
{
    QLineEdit* editor = GridImage->Editing() ? GridImage->GridEdit() : nullptr;
    if (editor == nullptr)
        return false;
    switch (command) {
    case EditorCommand::Cut: editor->cut(); break;
    case EditorCommand::Copy: editor->copy(); break;
    case EditorCommand::Paste: editor->paste(); break;
    case EditorCommand::Delete: editor->del(); break;
    }
    return true;
}

void GridController::addGridActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        GridImage->addAction(action);
    }
}

MoveOutcome GridController::moveCells(MoveDirection direction)
{
    if (shownGrid() < 0)
        return {};
    return m_commands->moveCells(direction);
}

void GridController::editSpecialCode()
{
    const int grid = shownGrid();
    const int cell = GridImage->CSC();
    if (grid < 0 || !isCell(cell))
        return;
    const TableModel& table = m_document.table();
    if (table.Dialect == TableDialect::Lexmora) {
        m_messages.warning(QStringLiteral("Lexmora tables hold their line-break and terminator codes on the Lexmora "
                                          "Codes tab. Choose another dialect in Options > Table Dialect and open the "
                                          "table again to give it special codes."));
        return;
    }
    const int tab = table.TabOfGrid(grid);
    SpecialCodeDialog dialog(QString::fromStdU16String(blockCellCode(table.tabCaption(tab), cell)),
                             table.specialOfCell(grid, cell), m_messages.window());
    if (m_messages.dialogs().exec(dialog) != QDialog::Accepted)
        return;
    if (!m_document.setCellSpecial(grid, cell, dialog.chosen()))
        m_messages.warning(QStringLiteral("The %1 dialect cannot write this code.")
                               .arg(QString::fromStdU16String(std::u16string(dialectTitle(table.Dialect)))));
}

void GridController::specialCodesChanged()
{
    UpdateCellInfo(GridImage->CSC());
}

void GridController::cellsChanged(int grid, const CellSet& /*cells*/)
{
    if (grid == GridImage->CurGrid())
        UpdateCellInfo(GridImage->CSC());
}

} // namespace tabrix
