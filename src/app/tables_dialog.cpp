#include "app/tables_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tabrix {

QString tableTitle(const std::u16string& id, bool first)
{
    if (id.empty())
        return first ? QStringLiteral("(first table)") : QStringLiteral("(no id)");
    return QStringLiteral("@") + QString::fromStdU16String(id);
}

TablesDialog::TablesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tables in This File"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* chooserLabel = new QLabel(QStringLiteral("&Table:"), this);
    m_chooser = new QComboBox(this);
    chooserLabel->setBuddy(m_chooser);
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Text")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 90);
    m_summary->setBuddy(m_list);   // a screen reader names the list by the summary above it
    connect(m_chooser, &QComboBox::currentIndexChanged, this, &TablesDialog::showTable);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* chooserRow = new QHBoxLayout;
    chooserRow->addWidget(chooserLabel);
    chooserRow->addWidget(m_chooser, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooserRow);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(520, 380);
}

void TablesDialog::setTables(const TableModel& table)
{
    const QString chosen = m_chooser->currentText();
    m_tables.assign(1, TableModel::FurtherTable{table.firstTableId(), {}});
    m_tables.insert(m_tables.end(), table.furtherTables().begin(), table.furtherTables().end());
    m_switches.clear();
    for (const SpecialCode& code : table.specialCodes()) {
        if (code.kind == SpecialKind::Switch)
            m_switches.push_back(code);
    }
    const QSignalBlocker quiet(m_chooser);
    m_chooser->clear();
    for (std::size_t t = 0; t < m_tables.size(); ++t) {
        const auto& further = m_tables[t];
        m_chooser->addItem(t == 0 ? tableTitle(further.id, true)
                                  : QStringLiteral("%1, %2 entries").arg(tableTitle(further.id, false)).arg(further.entries.size()));
    }
    const int again = m_chooser->findText(chosen);
    const int index = again >= 0 ? again : (m_tables.size() > 1 ? 1 : 0);
    m_chooser->setCurrentIndex(index);
    showTable(index);
}

void TablesDialog::showTable(int index)
{
    m_list->clear();
    if (index < 0 || static_cast<std::size_t>(index) >= m_tables.size())
        return;
    const TableModel::FurtherTable& shown = m_tables[static_cast<std::size_t>(index)];
    if (index == 0) {
        m_summary->setText(QStringLiteral("The first table's entries are the blocks: edit them in the grid."));
        return;
    }
    // Name the codes that switch to this table, so that the translator sees how the text gets here.
    QStringList ways;
    for (const SpecialCode& code : m_switches) {
        if (code.target == shown.id)
            ways << QString::fromStdU16String(code.code);
    }
    QString summary = QStringLiteral("The entries of %1 as the file holds them; decoding uses them after a "
                                     "table switch. Edit them in the file itself.")
                          .arg(tableTitle(shown.id, false));
    if (!ways.isEmpty())
        summary += QStringLiteral(" Switched to by %1.").arg(ways.join(QStringLiteral(", ")));
    m_summary->setText(summary);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(shown.entries.size()));
    for (const TableModel::TableEntry& entry : shown.entries)
        items.append(new QTreeWidgetItem({QString::fromStdU16String(entry.code), QString::fromStdU16String(entry.text)}));
    m_list->addTopLevelItems(items);
}

} // namespace tabrix
