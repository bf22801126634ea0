#pragma once
// "Table > Blocks...": the table's blocks in a list, by code or in file order, each with its
// number of filled cells; a click or Enter on a block shows it. The list follows the table while
// it stays open beside the window.

#include "commands/block_finder.h"
#include "document/table_model.h"

#include <QDialog>

class QComboBox;
class QTableView;

namespace tabrix {

class BlockListModel;
class TableDocument;

class BlocksDialog : public QDialog, private TableObserver {
    Q_OBJECT

public:
    explicit BlocksDialog(TableDocument& document, QWidget* parent = nullptr);
    ~BlocksDialog() override;

    [[nodiscard]] QComboBox* orderBox() const { return m_order; }
    [[nodiscard]] QTableView* list() const { return m_list; }
    // The tab of row `row` as listed now, or -1.
    [[nodiscard]] int tabAt(int row) const;

signals:
    void blockChosen(int tab);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void relist();
    void markCurrentTab();

    void tabsAppended(int, int) override { relist(); }
    void tabsCleared() override { relist(); }
    void tabRemoved(int) override { relist(); }
    void tabRenamed(int) override { relist(); }
    void tabMoved(int, int) override { relist(); }
    void currentTabChanged(int) override { markCurrentTab(); }
    void cellsChanged(int grid, const CellSet& cells) override;

    TableDocument& m_document;
    BlockListModel* m_model = nullptr;
    QComboBox* m_order = nullptr;
    QTableView* m_list = nullptr;
};

} // namespace tabrix
