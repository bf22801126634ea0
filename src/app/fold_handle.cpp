#include "app/fold_handle.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace tabrix {

FoldHandle::FoldHandle(QWidget* parent) : QToolButton(parent) {}

void FoldHandle::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    // A solid triangle one pixel in from either side, twice as tall as it is wide, pointing the
    // way the panel will go.
    const int depth = std::max(1, width() - 2);
    const int middle = height() / 2;
    const bool right = text() == QStringLiteral("►");
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    for (int i = 0; i < depth; ++i) {
        const int x = right ? width() - 2 - i : 1 + i;   // i: columns from the tip
        painter.fillRect(QRect(x, middle - i, 1, 2 * i + 1), colour);
    }
}

} // namespace tabrix
