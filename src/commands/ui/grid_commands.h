#pragma once
// The grid's gestures turned into cell commands on the table document: a typed text, the text of
// the in-place editor as it closes, and the Move buttons. The grid itself changes no cell; the
// document tells it what to redraw.

#include "grid/grid_editing.h"

#include <QObject>

namespace tabrix {

class TableDocument;
class TGridImage;

class GridCommands : public QObject {
    Q_OBJECT

public:
    GridCommands(TGridImage& grid, TableDocument& document, QObject* parent = nullptr);

    // Moves the selected cells of the shown block one place ("Move Cells To Left" and its siblings).
    MoveOutcome moveCells(MoveDirection direction);

private:
    void typeText(const QString& text, bool ctrl);

    TGridImage& m_grid;
    TableDocument& m_document;
};

} // namespace tabrix
