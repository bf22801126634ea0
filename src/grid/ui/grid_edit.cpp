// The in-place editor of a cell.

#include "grid/ui/grid_edit.h"

#include "grid/ui/grid_image.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tabrix {

TGridEdit::TGridEdit(TGridImage* grid)
    : QLineEdit(grid)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("GridEdit"));
    setAccessibleName(QStringLiteral("Cell text"));
    setFrame(false);
    setFont(grid->font());
    // The text sits where the cell draws it: 2 pixels in from the cell's left and top edges.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextMargins(0, 1, 0, 0);
}

void TGridEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_grid->setFocus(Qt::OtherFocusReason);   // ends the editing
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Keys the edit box leaves alone (Esc, Up, Down) must not reach the grid behind it.
    event->accept();
}

void TGridEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The editor's own context menu takes the focus for a moment; that is no end of editing.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (!m_grid->isHidden())
        m_grid->HideEdit();
}

} // namespace tabrix
