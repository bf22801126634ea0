#include "app/kept_lines_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tabrix {

KeptLinesDialog::KeptLinesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kept Lines"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Text")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 60);
    // The list is named by the summary above it, which a screen reader reads as its label.
    m_summary->setBuddy(m_list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(620, 340);
}

void KeptLinesDialog::setLines(const std::vector<KeptLine>& lines, const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    m_summary->setText(lines.empty()
        ? QStringLiteral("Every line of %1 is a table entry.").arg(name)
        : QStringLiteral("Lines of %1 that are not table entries. Save keeps them as they stand; "
                         "edit them in the file itself.").arg(name));
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const KeptLine& line : lines) {
        auto* item = new QTreeWidgetItem({QString::number(line.line), QString::fromStdU16String(line.text)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
}

} // namespace tabrix
