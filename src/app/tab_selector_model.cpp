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

int TabSelectorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant TabSelectorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::fromStdU16String(m_table.tabCaption(index.row()));
}

int TabSelectorModel::findCaption(const QString& text) const
{
    const std::u16string wanted = text.toStdU16String();
    for (int tab = 0; tab < m_rows; ++tab) {
        const std::u16string& caption = m_table.tabCaption(tab);
        if (caption.size() == wanted.size()
            && QString::compare(text, QString::fromStdU16String(caption), Qt::CaseInsensitive) == 0)
            return tab;
    }
    return -1;
}

} // namespace tabrix
