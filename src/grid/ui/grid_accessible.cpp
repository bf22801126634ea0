#include "grid/ui/grid_accessible.h"

#include "grid/ui/accessible_part.h"
#include "grid/ui/grid_image.h"

#include <QAccessibleTableInterface>
#include <QPointer>

#include <array>

namespace tabrix {

namespace {

constexpr int kSide = 16;
constexpr int kCells = kSide * kSide;

QString hexDigit(int n) { return QString::number(n, 16).toUpper(); }

class GridAccessible;

// One cell, or one of the headers: children of the grid's interface, made once and kept.
class GridItemAccessible : public AccessiblePart, public QAccessibleTableCellInterface {
public:
    // `index`: a cell 0-255, 256 + column for the column headers, 272 + row for the row headers.
    GridItemAccessible(GridAccessible* table, int index);

    [[nodiscard]] bool isCell() const { return m_index < kCells; }
    [[nodiscard]] int cell() const { return m_index; }

    // QAccessibleInterface
    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface && isCell() ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                   : nullptr;
    }

    // QAccessibleTableCellInterface
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override { return m_index % kSide; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int rowIndex() const override { return m_index / kSide; }
    bool isSelected() const override;
    QAccessibleInterface* table() const override;

private:
    GridAccessible* m_table;
    int m_index;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(TGridImage* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override
    {
        for (QAccessible::Id id : m_items)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    [[nodiscard]] TGridImage* grid() const { return static_cast<TGridImage*>(widget()); }

    // The child for a cell or header, made on first use and registered so the bridge can find it.
    [[nodiscard]] QAccessibleInterface* item(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_items.size()))
            return nullptr;
        QAccessible::Id& id = m_items[static_cast<std::size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new GridItemAccessible(const_cast<GridAccessible*>(this), index));
        return QAccessible::accessibleInterface(id);
    }

    // QAccessibleInterface
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return grid()->accessibleValue();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }
    int childCount() const override { return grid()->CurGrid() >= 0 ? static_cast<int>(m_items.size()) : 0; }
    QAccessibleInterface* child(int index) const override { return childCount() ? item(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] && QAccessible::accessibleInterface(m_items[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = grid()->mapFromGlobal(QPoint(x, y));
        const int cell = grid()->GetCell(local.x(), local.y());
        return cell >= 0 && cell < kCells ? child(cell) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return grid()->hasFocus() && !grid()->Editing() ? child(grid()->CSC()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= kSide || column < 0 || column >= kSide)
            return nullptr;
        return child(row * kSide + column);
    }
    int columnCount() const override { return childCount() ? kSide : 0; }
    int rowCount() const override { return childCount() ? kSide : 0; }
    QString columnDescription(int column) const override { return hexDigit(column); }
    QString rowDescription(int row) const override { return hexDigit(row); }
    int selectedCellCount() const override { return static_cast<int>(grid()->selection().selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (int cell : grid()->selection().selectedCells())
            cells.push_back(child(cell));
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    mutable std::array<QAccessible::Id, kCells + 2 * kSide> m_items{};
};

GridItemAccessible::GridItemAccessible(GridAccessible* table, int index)
    : AccessiblePart(table), m_table(table), m_index(index)
{
}

bool GridItemAccessible::isValid() const { return m_table->isValid() && m_table->grid()->CurGrid() >= 0; }

QAccessibleInterface* GridItemAccessible::table() const { return m_table; }

QString GridItemAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return {};
    if (!isCell())
        return hexDigit((m_index - kCells) % kSide);
    return m_table->grid()->cellDescription(m_index);
}

QRect GridItemAccessible::rect() const
{
    const TGridImage* grid = m_table->grid();
    QRect local;
    if (isCell()) {
        local = grid->cellRect(m_index);
    } else {
        // The headers: the top row and the left column, drawn as cells of their own.
        const int n = (m_index - kCells) % kSide;
        const bool columnHeader = m_index < kCells + kSide;
        const QRect first = grid->cellRect(columnHeader ? n : n * kSide);
        local = columnHeader ? first.translated(0, -grid->CellHeight() - 1)
                             : first.translated(-grid->CellWidth() - 1, 0);
    }
    return QRect(grid->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role GridItemAccessible::role() const
{
    if (isCell())
        return QAccessible::Cell;
    return m_index < kCells + kSide ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QAccessible::State GridItemAccessible::state() const
{
    QAccessible::State s;
    if (!isCell())
        return s;
    const TGridImage* grid = m_table->grid();
    s.selectable = true;
    s.focusable = true;
    s.selected = grid->selection().isSelected(m_index);
    s.focused = grid->hasFocus() && !grid->Editing() && grid->CSC() == m_index;
    return s;
}

bool GridItemAccessible::isSelected() const { return m_table->grid()->selection().isSelected(m_index); }

QList<QAccessibleInterface*> GridItemAccessible::columnHeaderCells() const
{
    return {m_table->item(kCells + columnIndex())};
}

QList<QAccessibleInterface*> GridItemAccessible::rowHeaderCells() const
{
    return {m_table->item(kCells + kSide + rowIndex())};
}

} // namespace

QAccessibleInterface* gridAccessibleFactory(const QString&, QObject* object)
{
    if (auto* grid = qobject_cast<TGridImage*>(object))
        return new GridAccessible(grid);
    return nullptr;
}

void announceCurrentCell(TGridImage* grid, int cell)
{
    if (!QAccessible::isActive() || cell < 0 || cell >= kCells)
        return;
    auto* table = static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid));
    if (QAccessibleInterface* current = table ? table->child(cell) : nullptr) {
        QAccessibleEvent focus(current, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace tabrix
