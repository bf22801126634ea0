#pragma once
// Hexadecimal fields: keys type the digit or letter printed on them, whatever the layout, Shift
// or Caps Lock would make of them, other printable keys are refused, and pasted or dropped text
// keeps only its digits, in upper case.

#include "commands/key_filters.h"

#include <QObject>
#include <QValidator>

#include <cstdint>

class QKeyEvent;
class QLineEdit;

namespace tabrix {

// The key code of the physical key of a key press (see key_filters.h), 0 when it is none of
// the keys the filters know.
[[nodiscard]] std::uint16_t keyCodeOf(const QKeyEvent& event);

// Replaces or refuses the characters typed into the fields it watches.
class HexKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] std::uint16_t LastKeyCode() const { return m_lastKeyCode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::uint16_t m_lastKeyCode = 0;
    bool m_forwarding = false;
};

// Filters whatever reaches the field's text (a paste, a drop) and keeps it within the field's
// length after filtering, cutting what was just inserted before the caret.
class FilteredTextValidator : public QValidator {
    Q_OBJECT

public:
    FilteredTextValidator(PasteFilter mode, int maxLength, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    PasteFilter m_mode;
    int m_maxLength;
};

// Makes a line edit a hexadecimal field of at most maxLength digits.
void makeHexField(QLineEdit* edit, int maxLength);

} // namespace tabrix
