#include "app/reopen_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tabrix {

ReopenDialog::ReopenDialog(const TCodePageList& catalogue, std::uint16_t codePage, bool littleEndian, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("ReopenDialog"));
    setWindowTitle(QStringLiteral("Reopen With Code Page"));
    CodePageBox = new QComboBox(this);
    CodePageBox->setObjectName(QStringLiteral("ReopenCodePageBox"));
    for (const TCodePageInfo& info : catalogue)
        CodePageBox->addItem(QString::fromStdU16String(info.CodePageName));
    CodePageBox->setCurrentIndex(std::max(0, codePageIndex(catalogue, codePage)));
    ByteOrderBox = new QComboBox(this);
    ByteOrderBox->setObjectName(QStringLiteral("ReopenByteOrderBox"));
    ByteOrderBox->addItems({QStringLiteral("As the File Shows"), QStringLiteral("Big-endian"), QStringLiteral("Little-endian")});
    // The order it was read in, so that changing only the code page keeps it.
    ByteOrderBox->setCurrentIndex(littleEndian ? 2 : 1);
    ByteOrderBox->setToolTip(QStringLiteral("How codes of two bytes or more are read: with the varying byte last "
                                            "(8140: block 81**) or first (4081: block **81)"));

    auto* form = new QFormLayout;
    auto* codePageLabel = new QLabel(QStringLiteral("&Code page:"), this);
    codePageLabel->setBuddy(CodePageBox);
    auto* byteOrderLabel = new QLabel(QStringLiteral("&Byte order:"), this);
    byteOrderLabel->setBuddy(ByteOrderBox);
    form->addRow(codePageLabel, CodePageBox);
    form->addRow(byteOrderLabel, ByteOrderBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Reopen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Read the table again, and this file from now on, in:"), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::uint16_t ReopenDialog::codePage() const
{
    const int index = CodePageBox->currentIndex();
    return index < 0 ? 0 : m_catalogue[static_cast<std::size_t>(index)].CodePage;
}

std::optional<bool> ReopenDialog::littleEndian() const
{
    switch (ByteOrderBox->currentIndex()) {
    case 1:
        return false;
    case 2:
        return true;
    default:
        return std::nullopt;
    }
}

} // namespace tabrix
