#pragma once
// What assistive technology gets of the grid: a table of 16 rows and 16 columns with the
// hexadecimal headers 0 to F, each cell named by its code and its text ("8142 B", "8142 empty"),
// selected cells in the selected state and the current cell focused.

#include <QAccessibleWidget>

namespace tabrix {

class TGridImage;

// Creates the grid's interface for Qt's accessibility; installed once by the first grid.
QAccessibleInterface* gridAccessibleFactory(const QString& className, QObject* object);

// Tells assistive technology that the current cell of `grid` is now `cell` (a focus event), so a
// screen reader speaks it.
void announceCurrentCell(TGridImage* grid, int cell);

} // namespace tabrix
