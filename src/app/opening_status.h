#pragma once
// The status bar's word on how the open table was read: in which code page and byte order, and how
// each was found; for a table of codes of two bytes or more whose file did not show the order for
// certain, a button that reopens it in the other order.

#include "app/elided_label.h"
#include "document/byte_order_evidence.h"
#include "text/encoding_detection.h"
#include "use/byte_order.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <optional>

class QPushButton;

namespace tabrix {

// "Code page 932, detected from the text" and the like; foundBy empty: the code page was selected.
[[nodiscard]] QString codePageFoundText(std::uint16_t codePage, std::optional<CodePageFoundBy> foundBy);
// "little-endian, from the blocks its codes fill" and the like; foundBy empty: the order was chosen.
[[nodiscard]] QString byteOrderFoundText(bool littleEndian, std::optional<ByteOrderFoundBy> foundBy);

class OpeningStatus : public QWidget {
    Q_OBJECT
public:
    explicit OpeningStatus(QWidget* parent = nullptr);

    void showOpened(std::uint16_t codePage, std::optional<CodePageFoundBy> foundBy,
                    std::optional<ByteOrderBlocks> blocks, bool littleEndian,
                    std::optional<ByteOrderFoundBy> byteOrderFoundBy);
    // Byte sequences of the file that the code page does not define; 0 hides the note.
    void showUndefinedBytes(std::size_t count, std::uint16_t codePage);
    void clear();

    ElidedLabel* CodePageText = nullptr;   // cut at its end in a narrow window
    QLabel* UndefinedText = nullptr;       // "3 undefined bytes"; what that means in its tip
    QPushButton* ReopenButton = nullptr;   // "Reopen as Little-endian" or "Reopen as Big-endian"; why in its tip

signals:
    void reopenInOtherByteOrder();
};

} // namespace tabrix
