#pragma once
// A part of a widget that is no widget of its own (a cell of the grid, a tab of the tab row) as
// assistive technology sees it: no object and no children of its own; its owner's interface is
// its parent and gives its window.

#include <QAccessibleInterface>

namespace tabrix {

class AccessiblePart : public QAccessibleInterface {
public:
    explicit AccessiblePart(QAccessibleInterface* owner) : m_owner(owner) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner->window(); }
    QAccessibleInterface* parent() const override { return m_owner; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

private:
    QAccessibleInterface* m_owner;
};

} // namespace tabrix
