#pragma once
// TGridEdit: the borderless editor laid over one cell of the grid, its text where the cell draws
// it. Enter or any loss of focus ends the editing and stores the text.

#include <QLineEdit>

namespace tabrix {

class TGridImage;

class TGridEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TGridEdit(TGridImage* grid);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TGridImage* m_grid;
};

} // namespace tabrix
