#pragma once
// "Tables in This File...": a file may hold several tables ("@id" lines), which a table switch
// code decodes with. The grid edits the first; the others are shown here, entry by entry, as the
// data tools read them. Read-only: they are edited in the file itself.

#include "document/table_model.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTreeWidget;

namespace tabrix {

class TablesDialog : public QDialog {
    Q_OBJECT

public:
    explicit TablesDialog(QWidget* parent = nullptr);

    // The tables of `table` as read from its file; the chosen one stays chosen when it is still there.
    void setTables(const TableModel& table);

    [[nodiscard]] QComboBox* chooser() const { return m_chooser; }
    [[nodiscard]] QTreeWidget* list() const { return m_list; }
    [[nodiscard]] QLabel* summary() const { return m_summary; }

private:
    void showTable(int index);

    QComboBox* m_chooser = nullptr;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_list = nullptr;
    std::vector<TableModel::FurtherTable> m_tables;   // the first one's entries are the blocks'
    std::vector<SpecialCode> m_switches;              // the switches of the first table, to name the way in
};

// The name a table goes by in the window: its id, or "(first table)" for a first table without one.
[[nodiscard]] QString tableTitle(const std::u16string& id, bool first);

} // namespace tabrix
