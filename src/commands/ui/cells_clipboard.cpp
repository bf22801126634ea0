#include "commands/ui/cells_clipboard.h"

#include <QClipboard>
#include <QMimeData>

namespace tabrix {

void putClipboardText(QClipboard& clipboard, const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    clipboard.setMimeData(data);
}

void putClipboardCells(QClipboard& clipboard, const CellsWithPositions& cells)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(cells.text));
    data->setData(QString::fromLatin1(kCellsMimeType),
                  QByteArray(reinterpret_cast<const char*>(cells.record.data()),
                             static_cast<qsizetype>(cells.record.size())));
    clipboard.setMimeData(data);
}

bool clipboardHasText(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData();
    return data && data->hasText();
}

QString clipboardText(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData();
    if (!data)
        return {};
    // Clipboard text ends at its first NUL, as it does for the other programs that read it: a NUL
    // in a cell or a list would end the table file there when it is next read.
    QString text = data->text();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

std::optional<QByteArray> clipboardCellsRecord(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData();
    const QString type = QString::fromLatin1(kCellsMimeType);
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    return data->data(type);
}

} // namespace tabrix
