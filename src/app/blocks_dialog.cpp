#include "app/blocks_dialog.h"

#include "document/table_document.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

namespace tabrix {

// The rows are the block tabs in the order chosen; their texts are read from the table as shown.
class BlockListModel : public QAbstractTableModel {
public:
    enum Column { Block, Tab, Filled, ColumnCount };

    BlockListModel(const TableModel& table, QObject* parent) : QAbstractTableModel(parent), m_table(table) {}

    void relist(BlockOrder order)
    {
        beginResetModel();
        m_tabs = blockTabs(m_table, order);
        endResetModel();
    }
    void countsChanged()
    {
        if (!m_tabs.empty())
            emit dataChanged(index(0, Filled), index(rowCount() - 1, Filled), {Qt::DisplayRole});
    }
    [[nodiscard]] int tabAt(int row) const
    {
        return row >= 0 && row < rowCount() ? m_tabs[static_cast<std::size_t>(row)] : -1;
    }
    [[nodiscard]] int rowOf(int tab) const
    {
        for (std::size_t row = 0; row < m_tabs.size(); ++row) {
            if (m_tabs[row] == tab)
                return static_cast<int>(row);
        }
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_tabs.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int tab = tabAt(index.row());
        if (tab < 0 || tab >= m_table.tabCount())
            return {};
        if (role == Qt::TextAlignmentRole && index.column() != Block)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case Block: return QString::fromStdU16String(m_table.tabCaption(tab));
        case Tab: return tab + 1;
        default: return m_table.grid(m_table.GridOfTab(tab)).cellCount();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const kTitles[] = {"Block", "Tab", "Filled cells"};
        return QString::fromLatin1(kTitles[section]);
    }

private:
    const TableModel& m_table;
    std::vector<int> m_tabs;
};

BlocksDialog::BlocksDialog(TableDocument& document, QWidget* parent) : QDialog(parent), m_document(document)
{
    setWindowTitle(QStringLiteral("Blocks"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_order = new QComboBox(this);
    m_order->addItems({QStringLiteral("By code"), QStringLiteral("In file order")});
    auto* orderLabel = new QLabel(QStringLiteral("&Order:"), this);
    orderLabel->setBuddy(m_order);
    connect(m_order, &QComboBox::currentIndexChanged, this, &BlocksDialog::relist);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(orderLabel);
    orderRow->addWidget(m_order);
    orderRow->addStretch(1);

    m_model = new BlockListModel(m_document.table(), this);
    m_list = new QTableView(this);
    m_list->setModel(m_model);
    m_list->setAccessibleName(QStringLiteral("Blocks"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    // A click shows the block; so does Enter, for the keyboard.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) { emit blockChosen(tabAt(index.row())); });
    connect(m_list, &QTableView::activated, this, [this](const QModelIndex& index) { emit blockChosen(tabAt(index.row())); });

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);   // Enter in the list shows a block, it does not close
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(orderRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(320, 440);
    m_document.addObserver(this);
}

BlocksDialog::~BlocksDialog()
{
    m_document.removeObserver(this);
}

int BlocksDialog::tabAt(int row) const
{
    return m_model->tabAt(row);
}

void BlocksDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    relist();
    m_list->setFocus(Qt::OtherFocusReason);
}

// A closed list is not kept in step: it is listed anew when shown.
void BlocksDialog::relist()
{
    if (!isVisible())
        return;
    m_model->relist(m_order->currentIndex() == 0 ? BlockOrder::Code : BlockOrder::File);
    m_list->resizeColumnToContents(BlockListModel::Block);
    m_list->resizeColumnToContents(BlockListModel::Tab);
    markCurrentTab();
}

void BlocksDialog::markCurrentTab()
{
    const int row = m_model->rowOf(m_document.table().currentTab());
    if (row < 0 || !isVisible())
        return;
    m_list->setCurrentIndex(m_model->index(row, BlockListModel::Block));
    m_list->scrollTo(m_list->currentIndex());
}

void BlocksDialog::cellsChanged(int /*grid*/, const CellSet& /*cells*/)
{
    if (isVisible())
        m_model->countsChanged();
}

} // namespace tabrix
