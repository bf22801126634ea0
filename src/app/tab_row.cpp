#include "app/tab_row.h"

#include "grid/ui/accessible_part.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <unordered_map>

namespace tabrix {

namespace {

class TabRowAccessible;

// One tab of the row for assistive technology: a page tab named by its caption, selected when current.
class PageTabAccessible : public AccessiblePart {
public:
    PageTabAccessible(TabRowAccessible* row, int tab);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override;

private:
    TabRowAccessible* m_row;
    int m_tab;
};

// The row is a list of page tabs; the controls below them (the page) follow the tabs as children.
class TabRowAccessible : public QAccessibleWidget {
public:
    explicit TabRowAccessible(TabRow* row) : QAccessibleWidget(row, QAccessible::PageTabList) {}
    ~TabRowAccessible() override
    {
        for (const auto& [tab, id] : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    [[nodiscard]] TabRow* row() const { return static_cast<TabRow*>(widget()); }

    // A tab's interface, made when first asked for: a table may have 32,768 tabs.
    [[nodiscard]] QAccessibleInterface* tab(int index) const
    {
        if (index < 0 || index >= row()->count())
            return nullptr;
        auto [it, added] = m_tabs.try_emplace(index, 0);
        if (added)
            it->second = QAccessible::registerAccessibleInterface(
                new PageTabAccessible(const_cast<TabRowAccessible*>(this), index));
        return QAccessible::accessibleInterface(it->second);
    }

    int childCount() const override { return row()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int tabs = row()->count();
        return index < tabs ? tab(index) : QAccessibleWidget::child(index - tabs);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [index, id] : m_tabs)
            if (QAccessible::accessibleInterface(id) == child)
                return index < row()->count() ? index : -1;
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : row()->count() + widgetIndex;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int at = row()->tabAt(row()->mapFromGlobal(QPoint(x, y)));
        return at >= 0 ? tab(at) : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override
    {
        return row()->hasFocus() ? tab(row()->currentIndex()) : QAccessibleWidget::focusChild();
    }

private:
    mutable std::unordered_map<int, QAccessible::Id> m_tabs;
};

PageTabAccessible::PageTabAccessible(TabRowAccessible* row, int tab) : AccessiblePart(row), m_row(row), m_tab(tab) {}

bool PageTabAccessible::isValid() const { return m_row->isValid() && m_tab < m_row->row()->count(); }

QString PageTabAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name && isValid() ? m_row->row()->caption(m_tab) : QString();
}

QRect PageTabAccessible::rect() const
{
    const TabRow* row = m_row->row();
    const QRect local = row->tabRect(m_tab);
    return local.isNull() ? QRect() : QRect(row->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State PageTabAccessible::state() const
{
    QAccessible::State s;
    const TabRow* row = m_row->row();
    s.selectable = true;
    s.focusable = true;
    s.selected = row->currentIndex() == m_tab;
    s.focused = s.selected && row->hasFocus();
    s.invisible = row->tabRect(m_tab).isNull();
    s.offscreen = s.invisible;
    return s;
}

QAccessibleInterface* tabRowAccessibleFactory(const QString&, QObject* object)
{
    if (auto* row = qobject_cast<TabRow*>(object))
        return new TabRowAccessible(row);
    return nullptr;
}

// Tells assistive technology which tab is now current, while the row has the focus.
void announceCurrentTab(TabRow* row)
{
    if (!QAccessible::isActive() || !row->hasFocus() || row->currentIndex() < 0)
        return;
    auto* accessible = static_cast<TabRowAccessible*>(QAccessible::queryAccessibleInterface(row));
    if (QAccessibleInterface* current = accessible ? accessible->tab(row->currentIndex()) : nullptr) {
        QAccessibleEvent focus(current, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace

TabRow::TabRow(QWidget* parent)
    : QWidget(parent)
    , m_left(new QToolButton(this))
    , m_right(new QToolButton(this))
    , m_page(new QWidget(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tabRowAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Tab reaches the row and a click on it takes the focus, so its keys work at once.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_left->setArrowType(Qt::LeftArrow);
    m_right->setArrowType(Qt::RightArrow);
    m_left->setAutoRepeat(true);
    m_right->setAutoRepeat(true);
    for (QToolButton* arrow : {m_left, m_right}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->hide();
    }
    m_left->setObjectName(QStringLiteral("scrollLeft"));
    m_right->setObjectName(QStringLiteral("scrollRight"));
    connect(m_left, &QToolButton::clicked, this, [this] { scrollTabs(-1); });
    connect(m_right, &QToolButton::clicked, this, [this] { scrollTabs(1); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    remeasure();
}

void TabRow::appendTabs(const std::vector<QString>& captions)
{
    if (captions.empty())
        return;
    const QFontMetrics metrics(font());
    const int space = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
    m_captions.reserve(m_captions.size() + captions.size());
    m_offsets.reserve(m_offsets.size() + captions.size());
    for (const QString& caption : captions) {
        m_captions.push_back(caption);
        m_offsets.push_back(m_offsets.back() + metrics.horizontalAdvance(caption) + space);
    }
    if (m_current == -1)
        m_current = 0;
    updateArrows();
    update();
}

void TabRow::clear()
{
    endDrag();
    m_captions.clear();
    m_captions.shrink_to_fit();
    m_offsets.assign(1, 0);
    m_offsets.shrink_to_fit();
    m_current = -1;
    m_first = 0;
    updateArrows();
    update();
}

void TabRow::removeTab(int tab)
{
    if (tab < 0 || tab >= count())
        return;
    // Widths are kept as offsets: later tabs shift left by the removed width, nothing is measured.
    const int width = m_offsets[tab + 1] - m_offsets[tab];
    m_captions.erase(m_captions.begin() + tab);
    m_offsets.erase(m_offsets.begin() + tab + 1);
    for (std::size_t i = static_cast<std::size_t>(tab) + 1; i < m_offsets.size(); ++i)
        m_offsets[i] -= width;
    if (count() == 0)
        m_current = -1;
    else if (m_current == tab)
        m_current = std::max(tab - 1, 0);
    else if (m_current > tab)
        --m_current;
    if (m_current == -1)
        endDrag();
    updateArrows();
    update();
}

void TabRow::setCaption(int tab, const QString& caption)
{
    if (tab < 0 || tab >= count())
        return;
    const int space = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
    const int delta = QFontMetrics(font()).horizontalAdvance(caption) + space - (m_offsets[tab + 1] - m_offsets[tab]);
    m_captions[static_cast<std::size_t>(tab)] = caption;
    for (std::size_t i = static_cast<std::size_t>(tab) + 1; i < m_offsets.size(); ++i)
        m_offsets[i] += delta;
    updateArrows();
    update();
}

void TabRow::moveTab(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    std::vector<int> widths;
    widths.reserve(static_cast<std::size_t>(high - low + 1));
    for (int i = low; i <= high; ++i)
        widths.push_back(m_offsets[i + 1] - m_offsets[i]);
    const auto rotateSpan = [&](auto first, auto last) {
        if (from < to)
            std::rotate(first, first + 1, last);
        else
            std::rotate(first, last - 1, last);
    };
    rotateSpan(m_captions.begin() + low, m_captions.begin() + high + 1);
    rotateSpan(widths.begin(), widths.end());
    for (int i = low; i <= high; ++i)
        m_offsets[i + 1] = m_offsets[i] + widths[static_cast<std::size_t>(i - low)];
    if (m_current == from)
        m_current = to;
    else if (m_current >= low && m_current <= high)
        m_current += from < to ? -1 : 1;
    update();
}

void TabRow::setCurrentIndex(int tab)
{
    if (tab < -1 || tab >= count())
        return;
    m_current = tab;
    if (tab >= 0)
        ensureVisible(tab);
    update();
    announceCurrentTab(this);
}

int TabRow::tabAt(const QPoint& pos) const
{
    if (pos.y() < 0 || pos.y() >= stripHeight() || pos.x() < 0 || pos.x() >= stripWidth() || count() == 0)
        return -1;
    const int x = pos.x() + m_offsets[m_first];
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end(), x);
    const int tab = static_cast<int>(it - m_offsets.begin()) - 1;
    return tab < count() ? tab : -1;
}

QRect TabRow::tabRect(int tab) const
{
    if (tab < m_first || tab >= count())
        return {};
    const int x = m_offsets[tab] - m_offsets[m_first];
    if (x >= stripWidth())
        return {};
    return QRect(x, 0, m_offsets[tab + 1] - m_offsets[tab], stripHeight());
}

void TabRow::scrollTabs(int steps)
{
    const int first = std::clamp(m_first + steps, 0, lastFirstTab());
    if (first == m_first)
        return;
    m_first = first;
    updateArrows();
    update();
}

int TabRow::stripHeight() const
{
    return fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
}

int TabRow::stripWidth() const
{
    if (m_offsets.back() <= width())
        return width();
    return std::max(0, width() - m_left->width() - m_right->width());
}

int TabRow::lastFirstTab() const
{
    if (count() == 0)
        return 0;
    const int lastRight = m_offsets.back();
    const auto it = std::lower_bound(m_offsets.begin(), m_offsets.end(), lastRight - stripWidth());
    return std::min(static_cast<int>(it - m_offsets.begin()), count() - 1);
}

void TabRow::remeasure()
{
    const QFontMetrics metrics(font());
    const int space = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
    for (std::size_t i = 0; i < m_captions.size(); ++i)
        m_offsets[i + 1] = m_offsets[i] + metrics.horizontalAdvance(m_captions[i]) + space;
    const int strip = stripHeight();
    layout()->setContentsMargins(3, strip + 3, 3, 3);
    for (QToolButton* arrow : {m_left, m_right})
        arrow->setFixedSize(strip - 2, strip - 2);
    updateArrows();
    update();
}

void TabRow::ensureVisible(int tab)
{
    if (tab < m_first) {
        m_first = tab;
    } else {
        const int right = m_offsets[tab + 1];
        if (right - m_offsets[m_first] > stripWidth()) {
            const auto it = std::lower_bound(m_offsets.begin(), m_offsets.end(), right - stripWidth());
            m_first = std::min(static_cast<int>(it - m_offsets.begin()), tab);
        }
    }
    updateArrows();
}

void TabRow::updateArrows()
{
    const bool overflow = m_offsets.back() > width();
    m_first = std::clamp(m_first, 0, lastFirstTab());
    m_right->move(width() - m_right->width(), 1);
    m_left->move(width() - m_right->width() - m_left->width(), 1);
    m_left->setVisible(overflow);
    m_right->setVisible(overflow);
    m_left->setEnabled(m_first > 0);
    m_right->setEnabled(m_first < lastFirstTab());
}

void TabRow::userSelect(int tab)
{
    if (tab < 0 || tab >= count() || tab == m_current)
        return;
    setCurrentIndex(tab);
    emit currentChanged(tab);
}

void TabRow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const int strip = stripHeight();
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, strip - overlap, width(), height() - strip + overlap);
    frame.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);

    painter.setClipRect(0, 0, stripWidth(), strip);
    const auto drawTab = [&](int tab) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.rect = tabRect(tab);
        option.text = m_captions[tab];
        option.shape = QTabBar::RoundedNorth;
        option.position = tab == 0 ? QStyleOptionTab::Beginning
                        : tab == count() - 1 ? QStyleOptionTab::End : QStyleOptionTab::Middle;
        if (count() == 1)
            option.position = QStyleOptionTab::OnlyOneTab;
        option.state &= ~QStyle::State_HasFocus;
        if (tab == m_current) {
            option.state |= QStyle::State_Selected;
            if (hasFocus())
                option.state |= QStyle::State_HasFocus;
        }
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    };
    int last = m_first;
    for (int tab = m_first; tab < count() && !tabRect(tab).isNull(); ++tab) {
        if (tab != m_current)
            drawTab(tab);
        last = tab;
    }
    // The current tab overlaps its neighbours, so it goes on top.
    if (m_current >= m_first && m_current <= last) {
        drawTab(m_current);
        if (m_dragging) {
            // The dragged tab is marked where it now stands: a tint and a bar along its top.
            const QRect rect = tabRect(m_current);
            QColor tint = palette().color(QPalette::Highlight);
            tint.setAlpha(60);
            painter.fillRect(rect.adjusted(1, 1, -1, 0), tint);
            painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 3), palette().color(QPalette::Highlight));
        }
    }
}

void TabRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int tab = tabAt(event->position().toPoint());
        userSelect(tab);
        // A press on a tab may begin dragging it, once the pointer has moved far enough.
        m_pressed = tab >= 0;
        m_pressPos = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void TabRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || m_current < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!m_dragging) {
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        update();
    }
    // Held past either end of the strip, the row scrolls a tab at a time toward the pointer.
    if (pos.y() >= 0 && pos.y() < stripHeight()) {
        if (pos.x() < 0)
            scrollTabs(-1);
        else if (pos.x() >= stripWidth())
            scrollTabs(1);
    }
    const int over = tabAt(pos);
    if (over < 0 || over == m_current)
        return;
    // The tab moves once the pointer is as far into the other tab as the moved tab will reach,
    // so that the pointer is over the moved tab afterwards: a wide tab swapped with a narrow one
    // does not swing back on the next small movement.
    const int width = m_offsets[m_current + 1] - m_offsets[m_current];
    const int x = pos.x() + m_offsets[m_first];
    const bool farEnough = over > m_current ? x >= m_offsets[over + 1] - width : x < m_offsets[over] + width;
    if (farEnough)
        emit dragOver(over);
}

void TabRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        endDrag();
    QWidget::mouseReleaseEvent(event);
}

void TabRow::endDrag()
{
    m_pressed = false;
    if (!m_dragging)
        return;
    m_dragging = false;
    unsetCursor();
    update();
    emit dragEnded();
}

void TabRow::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && event->position().y() < stripHeight())
        scrollTabs(-steps);
    event->accept();
}

void TabRow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    announceCurrentTab(this);
}

void TabRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: userSelect(m_current - 1); break;
    case Qt::Key_Right: userSelect(m_current + 1); break;
    case Qt::Key_Home: userSelect(0); break;
    case Qt::Key_End: userSelect(count() - 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

void TabRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The current tab may have been placed before the row had its width.
    if (m_current >= 0)
        ensureVisible(m_current);
    else
        updateArrows();
}

void TabRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        remeasure();
}

} // namespace tabrix
