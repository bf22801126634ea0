#pragma once
// The system clipboard as the grid uses it: Unicode text, and beside it for "With Positions" the
// record of the copied cells' places under a private type, so two running editors exchange shapes.

#include "commands/clipboard.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QClipboard;

namespace tabrix {

// On Windows the registered clipboard format keeps its name; elsewhere a private MIME type.
#if defined(Q_OS_WIN)
inline constexpr char kCellsMimeType[] = "application/x-qt-windows-mime;value=\"CF_TABRIXCELLS\"";
#else
inline constexpr char kCellsMimeType[] = "application/x-tabrix-cells";
#endif

// Replaces the clipboard's contents with the text alone.
void putClipboardText(QClipboard& clipboard, const QString& text);
// Replaces them with the text and the record together, in one change of the clipboard.
void putClipboardCells(QClipboard& clipboard, const CellsWithPositions& cells);

[[nodiscard]] bool clipboardHasText(const QClipboard& clipboard);   // text offered, empty or not
[[nodiscard]] QString clipboardText(const QClipboard& clipboard);
// The position record, when the clipboard holds one.
[[nodiscard]] std::optional<QByteArray> clipboardCellsRecord(const QClipboard& clipboard);

} // namespace tabrix
