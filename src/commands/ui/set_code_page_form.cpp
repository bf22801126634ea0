#include "commands/ui/set_code_page_form.h"

#include "commands/code_page_fill.h"
#include "text/codepage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tabrix {

namespace {

constexpr int kWidth = 358;
constexpr int kFillHeight = 632;
constexpr int kSetHeight = 602;

} // namespace

TSetCodePageForm::TSetCodePageForm(const TCodePageList& codePages, std::function<void(const QString&)> warn,
                                   QWidget* parent)
    : QDialog(parent), m_codePages(codePages), m_warn(std::move(warn))
{
    CPBox = new QListWidget(this);
    CPBox->setObjectName(QStringLiteral("CPBox"));
    CPBox->setAccessibleName(QStringLiteral("Code pages"));
    CPBox->setUniformItemSizes(true);
    connect(CPBox, &QListWidget::itemDoubleClicked, this, &TSetCodePageForm::OkButtonClick);

    StartFromLabel = new QLabel(
        QStringLiteral("Fill from (\"#d\" -decimal code >= 32,\n\"#$d\" - hexadecimal >=$20, \"s\" - character):"),
        this);
    // Wider fonts than the dialog was drawn for would cut the second line.
    StartFromLabel->setWordWrap(true);
    StartFromEdit = new QLineEdit(QStringLiteral("#$20"), this);
    StartFromEdit->setMaxLength(6);
    StartFromEdit->setFixedWidth(80);
    StartFromEdit->setAccessibleName(QStringLiteral("Fill from"));
    StartFromLabel->setBuddy(StartFromEdit);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OkButton, &QPushButton::clicked, this, &TSetCodePageForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* start = new QHBoxLayout;
    start->addWidget(StartFromLabel, 1);
    start->addWidget(StartFromEdit, 0, Qt::AlignBottom);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CPBox, 1);
    layout->addLayout(start);
    layout->addLayout(buttons);
    setUse(Use::CodePageFill);
}

void TSetCodePageForm::setUse(Use use)
{
    m_use = use;
    const bool fill = use == Use::CodePageFill;
    setWindowTitle(fill ? QStringLiteral("Code Page Fill") : QStringLiteral("Set Code Page"));
    StartFromLabel->setVisible(fill);
    StartFromEdit->setVisible(fill);
    setFixedSize(kWidth, fill ? kFillHeight : kSetHeight);
}

void TSetCodePageForm::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect frame = owner->frameGeometry();
        move(frame.left() + (frame.width() - frameGeometry().width()) / 2,
             frame.top() + (frame.height() - frameGeometry().height()) / 2);
    }
    // The list has its final height before it is scrolled to the middle.
    layout()->activate();
    CPBox->setUpdatesEnabled(false);
    CPBox->clear();
    for (const TCodePageInfo& info : m_codePages)
        CPBox->addItem(QString::fromStdU16String(info.CodePageName));
    CPBox->setUpdatesEnabled(true);
    int row = -1;
    if (FormIndex >= 0 && FormIndex < CPBox->count()) {
        row = FormIndex;
    } else if (FormCodePage >= 0 && FormCodePage <= 0xFFFF) {
        row = codePageIndex(m_codePages, static_cast<std::uint16_t>(FormCodePage));
    }
    if (row >= 0) {
        CPBox->setCurrentRow(row);
        // The chosen entry about in the middle: half a list's height of entries above it.
        const int rowHeight = std::max(1, CPBox->sizeHintForRow(row));
        const int top = std::max(0, row - CPBox->viewport()->height() / (2 * rowHeight));
        CPBox->scrollToItem(CPBox->item(top), QAbstractItemView::PositionAtTop);
    }
    CPBox->setFocus();
    QDialog::showEvent(event);
}

void TSetCodePageForm::hideEvent(QHideEvent* event)
{
    CPBox->clear();
    QDialog::hideEvent(event);
}

void TSetCodePageForm::OkButtonClick()
{
    const int row = CPBox->currentRow();
    if (row < 0 || row >= static_cast<int>(m_codePages.size()))
        return;
    const std::uint16_t codePage = m_codePages[static_cast<std::size_t>(row)].CodePage;
    // Choosing the table's code page does not read the hidden start field.
    if (m_use == Use::CodePageFill) {
        const StartCode start =
            StartCodeFromText(StartFromEdit->text().toStdU16String(), !IsUnicodeCodePage(codePage), codePage);
        if (start.code < 0) {
            if (m_warn)
                m_warn(QString::fromStdU16String(start.warning));
            return;
        }
        m_startCode = start.code;
    }
    FormIndex = row;
    FormCodePage = codePage;
    accept();
}

} // namespace tabrix
