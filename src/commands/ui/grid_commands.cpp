#include "commands/ui/grid_commands.h"

#include "commands/cell_commands.h"
#include "grid/ui/grid_image.h"

namespace tabrix {

GridCommands::GridCommands(TGridImage& grid, TableDocument& document, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_document(document)
{
    connect(&m_grid, &TGridImage::textTyped, this, &GridCommands::typeText);
    connect(&m_grid, &TGridImage::cellEdited, this, [this](int grid, int cell, const QString& text) {
        EditCell(m_document, grid, cell, text.toStdU16String());
    });
}

void GridCommands::typeText(const QString& text, bool ctrl)
{
    const TypedText typed = TypeText(m_document, m_grid.selection(), m_grid.CurGrid(), text.toStdU16String(), ctrl);
    m_grid.showTyping(typed.typed, typed.openEditor);
}

MoveOutcome GridCommands::moveCells(MoveDirection direction)
{
    if (m_grid.CurGrid() < 0)
        return {};
    const MoveOutcome outcome = MoveCells(m_document, m_grid.selection(), m_grid.CurGrid(), direction);
    m_grid.redrawDirtyCells();
    return outcome;
}

} // namespace tabrix
