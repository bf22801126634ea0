#include "app/tab_selector_model.h"

namespace tabrix {

TabSelectorModel::TabSelectorModel(const TableModel& table, QObject* parent)
    : QAbstractListModel(parent), m_table(table), m_rows(table.tabCount())
{
}

void TabSelectorModel::tabsAppended(int first, int count)
{
    beginInsertRows({}, first, first + count - 1);
    m_rows = first + count;
    endInsertRows();
}

void TabSelectorModel::tabsCleared()
{
    beginResetModel();
    m_rows = 0;
    endResetModel();
}

void TabSelectorModel::tabRemoved(int tab)
{
    beginRemoveRows({}, tab, tab);
    --m_rows;
    endRemoveRows();
}

void TabSelectorModel::tabRenamed(int tab)
{
    const QModelIndex changed = index(tab);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void TabSelectorModel::tabMoved(int from, int to)
{
    // Qt names the row before which the moved row lands, counted before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    endMoveRows();
}

int TabSelectorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant TabSelectorModel::data(const QModelIndex& index, int role) const
{
    // The table changes before the view is told, so a row may briefly be past its end.
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_table.tabCount()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::fromStdU16String(m_table.tabCaption(index.row()));
}

} // namespace tabrix
