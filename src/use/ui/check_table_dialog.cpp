#include "use/ui/check_table_dialog.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tabrix {

namespace {

QString kindLabel(FindingKind kind)
{
    switch (kind) {
    case FindingKind::IgnoredLine:
        return QStringLiteral("Line not read");
    case FindingKind::DuplicateCode:
        return QStringLiteral("Code defined twice");
    case FindingKind::SharedText:
        return QStringLiteral("Text of several codes");
    case FindingKind::PrefixCode:
        return QStringLiteral("Code begins a longer one");
    case FindingKind::ShadowedCode:
        return QStringLiteral("Code is also a control code");
    case FindingKind::ControlCharacter:
        return QStringLiteral("Control character");
    case FindingKind::BadControlCode:
        return QStringLiteral("Not a code");
    case FindingKind::LongCode:
        return QStringLiteral("Code too long");
    case FindingKind::WrongCodePage:
        return QStringLiteral("Wrong code page");
    case FindingKind::MalformedLine:
        return QStringLiteral("Malformed line");
    }
    return {};
}

} // namespace

// Reads the findings in place, so that a list of 100,000 opens at once.
class FindingsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setFindings(std::vector<Finding> findings)
    {
        beginResetModel();
        m_findings = std::move(findings);
        endResetModel();
    }
    [[nodiscard]] const Finding& finding(int row) const { return m_findings[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_findings.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        const Finding& f = finding(index.row());
        if (role == Qt::ToolTipRole)
            return QString::fromStdU16String(f.message);
        switch (index.column()) {
        case 0:
            return f.line > 0 ? QVariant(f.line) : QVariant();
        case 1:
            return kindLabel(f.kind);
        case 2:
            return QString::fromStdU16String(f.code);
        default:
            return QString::fromStdU16String(f.message);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        static const char* const titles[] = {"Line", "Finding", "Code", "What happens"};
        return QString::fromLatin1(titles[section]);
    }

private:
    std::vector<Finding> m_findings;
};

CheckTableDialog::CheckTableDialog(RunCheck runCheck, QWidget* parent)
    : QDialog(parent), m_runCheck(std::move(runCheck))
{
    setWindowTitle(QStringLiteral("Check Table"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_summary = new QLabel(this);

    m_model = new FindingsModel(this);
    m_list = new QTableView(this);
    m_list->setModel(m_model);
    m_list->setAccessibleName(QStringLiteral("Findings"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 190);
    m_list->setColumnWidth(2, 70);
    // A click, or Enter on the current row, shows where the finding stands.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(m_list, &QTableView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });

    m_checkAgain = new QPushButton(QStringLiteral("Check Again"), this);
    m_checkAgain->setAutoDefault(false);
    connect(m_checkAgain, &QPushButton::clicked, this, &CheckTableDialog::checkAgain);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_checkAgain);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(760, 360);

    checkAgain();
}

void CheckTableDialog::checkAgain()
{
    std::vector<Finding> findings = m_runCheck ? m_runCheck() : std::vector<Finding>{};
    const std::size_t count = findings.size();
    m_model->setFindings(std::move(findings));
    m_summary->setText(count == 0 ? QStringLiteral("Nothing in this table would surprise its user.")
                       : count == 1 ? QStringLiteral("1 finding. Click it to see where it stands.")
                                    : QStringLiteral("%1 findings. Click one to see where it stands.").arg(count));
    if (count > 0)
        m_list->setFocus();
}

void CheckTableDialog::choose(int row)
{
    if (row < 0 || row >= m_model->rowCount({}))
        return;
    const Finding& finding = m_model->finding(row);
    if (finding.tab >= 0)
        emit findingChosen(finding.tab, finding.cell);
}

} // namespace tabrix
