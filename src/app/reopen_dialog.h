#pragma once
// "Table > Reopen With Code Page...": the open table read again in a code page and byte order the
// user chooses, in one step.

#include "text/code_page_catalogue.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QComboBox;

namespace tabrix {

class ReopenDialog : public QDialog {
    Q_OBJECT
public:
    // `codePage` and `littleEndian` are how the table was read: they are what the dialog starts with.
    ReopenDialog(const TCodePageList& catalogue, std::uint16_t codePage, bool littleEndian, QWidget* parent = nullptr);

    [[nodiscard]] std::uint16_t codePage() const;
    // Empty: the byte order the file shows, as it is opened.
    [[nodiscard]] std::optional<bool> littleEndian() const;

    QComboBox* CodePageBox = nullptr;
    QComboBox* ByteOrderBox = nullptr;   // "As the File Shows", "Big-endian", "Little-endian"

private:
    const TCodePageList& m_catalogue;
};

} // namespace tabrix
