#include "app/opening_status.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tabrix {

QString codePageFoundText(std::uint16_t codePage, std::optional<CodePageFoundBy> foundBy)
{
    const QString number = QString::number(codePage);
    if (!foundBy)
        return QStringLiteral("Code page %1, as selected").arg(number);
    switch (*foundBy) {
    case CodePageFoundBy::Mark:
        return QStringLiteral("Code page %1, from the byte order mark").arg(number);
    case CodePageFoundBy::Identifier:
        return QStringLiteral("Code page %1, from the cp%1 line").arg(number);
    case CodePageFoundBy::Utf8:
        return QStringLiteral("Code page %1, as UTF-8").arg(number);
    case CodePageFoundBy::Detected:
        return QStringLiteral("Code page %1, detected from the text").arg(number);
    case CodePageFoundBy::Default:
        break;
    }
    return QStringLiteral("Code page %1, the default").arg(number);
}

QString byteOrderFoundText(bool littleEndian, std::optional<ByteOrderFoundBy> foundBy)
{
    const QString order = littleEndian ? QStringLiteral("little-endian") : QStringLiteral("big-endian");
    if (!foundBy)
        return QStringLiteral("%1, as chosen").arg(order);
    switch (*foundBy) {
    case ByteOrderFoundBy::OwnCodes:
        return QStringLiteral("%1, from characters at their own codes").arg(order);
    case ByteOrderFoundBy::Blocks:
        return QStringLiteral("%1, from the blocks its codes fill").arg(order);
    case ByteOrderFoundBy::Default:
        break;
    }
    return QStringLiteral("%1, the Code Format option").arg(order);
}

OpeningStatus::OpeningStatus(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CodePageText = new ElidedLabel(ElidedLabel::Cut::AtEnd, this);
    CodePageText->setObjectName(QStringLiteral("CodePageFoundLabel"));
    UndefinedText = new QLabel(this);
    UndefinedText->setObjectName(QStringLiteral("UndefinedBytesLabel"));
    ReopenButton = new QPushButton(this);
    ReopenButton->setObjectName(QStringLiteral("ReopenByteOrderButton"));
    layout->addWidget(CodePageText);
    layout->addWidget(UndefinedText);
    layout->addWidget(ReopenButton);
    connect(ReopenButton, &QPushButton::clicked, this, &OpeningStatus::reopenInOtherByteOrder);
    clear();
}

void OpeningStatus::showOpened(std::uint16_t codePage, std::optional<CodePageFoundBy> foundBy,
                               std::optional<ByteOrderBlocks> blocks, bool littleEndian,
                               std::optional<ByteOrderFoundBy> byteOrderFoundBy)
{
    // The byte order means something only for codes of two bytes or more.
    QString text = codePageFoundText(codePage, foundBy);
    if (blocks)
        text += QStringLiteral("; ") + byteOrderFoundText(littleEndian, byteOrderFoundBy);
    CodePageText->setFullText(text);
    CodePageText->show();
    // Characters at their own codes are certain and a file that shows nothing suggests nothing;
    // the block count can be fooled, and a choice may have been wrong.
    const bool other = blocks && byteOrderFoundBy != ByteOrderFoundBy::OwnCodes
                    && byteOrderFoundBy != ByteOrderFoundBy::Default;
    if (other) {
        // The window is as wide as the grid: the reason goes into the button's tip.
        const QString why = QStringLiteral("The codes fill %1 blocks; read %2, they would fill %3.")
                                .arg(blocks->asRead)
                                .arg(littleEndian ? QStringLiteral("big-endian") : QStringLiteral("little-endian"))
                                .arg(blocks->otherOrder);
        ReopenButton->setText(littleEndian ? QStringLiteral("Reopen as Big-endian")
                                           : QStringLiteral("Reopen as Little-endian"));
        ReopenButton->setToolTip(why);
        ReopenButton->setAccessibleDescription(why);
    }
    ReopenButton->setVisible(other);
}

void OpeningStatus::showUndefinedBytes(std::size_t count, std::uint16_t codePage)
{
    UndefinedText->setText(count == 1 ? QStringLiteral("1 undefined byte")
                                      : QStringLiteral("%1 undefined bytes").arg(count));
    const QString why = QStringLiteral("Code page %1 has no character for %2 of the file. Each reads as the code "
                                       "page's default character, which Save writes in its place.")
                            .arg(codePage)
                            .arg(count == 1 ? QStringLiteral("1 byte sequence")
                                            : QStringLiteral("%1 byte sequences").arg(count));
    UndefinedText->setToolTip(why);
    UndefinedText->setAccessibleDescription(why);
    UndefinedText->setVisible(count > 0);
}

void OpeningStatus::clear()
{
    CodePageText->hide();
    UndefinedText->hide();
    ReopenButton->hide();
}

} // namespace tabrix
