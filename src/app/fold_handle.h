#pragma once
// The narrow handle at the window's left edge that folds the left panel away and brings it back.
// Its caption is the arrow ("◄" or "►"); a glyph small enough for the 7-pixel strip is a speck, so
// the arrow is drawn as a shape that spans the strip.

#include <QToolButton>

namespace tabrix {

class FoldHandle : public QToolButton {
    Q_OBJECT

public:
    explicit FoldHandle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tabrix
