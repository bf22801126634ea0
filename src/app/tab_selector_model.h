#pragma once
// The tab selector's list: the table's tab captions, read in place, so that a batch of 32,768
// new tabs reaches the combo box as one row insertion.

#include "document/table_model.h"

#include <QAbstractListModel>

namespace tabrix {

class TabSelectorModel : public QAbstractListModel {
    Q_OBJECT

public:
    TabSelectorModel(const TableModel& table, QObject* parent = nullptr);

    // Called after the table changed its tab list.
    void tabsAppended(int first, int count);
    void tabsCleared();
    void tabRemoved(int tab);
    void tabRenamed(int tab);
    void tabMoved(int from, int to);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const TableModel& m_table;
    int m_rows = 0;   // the rows the view has been told of
};

} // namespace tabrix
