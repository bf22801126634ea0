#include "app/elided_label.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace tabrix {

namespace {

constexpr QChar kEllipsis(0x2026);

} // namespace

QString elidedPath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const qsizetype nameStart = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(nameStart);   // with its separator
    const int room = width - metrics.horizontalAdvance(name);
    if (nameStart <= 0 || room < metrics.horizontalAdvance(kEllipsis))
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    return metrics.elidedText(path.left(nameStart), Qt::ElideRight, room) + name;
}

ElidedLabel::ElidedLabel(Cut cut, QWidget* parent) : QLabel(parent), m_cut(cut)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString& text)
{
    setText(text);
    updateToolTip();
}

QString ElidedLabel::shownText() const
{
    const int width = contentsRect().width();
    return m_cut == Cut::Path ? elidedPath(text(), fontMetrics(), width)
                              : fontMetrics().elidedText(text(), Qt::ElideRight, width);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis; the rest of the width is the layout's to give.
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(kEllipsis) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::updateToolTip()
{
    setToolTip(shownText() == text() ? QString() : text());
}

} // namespace tabrix
