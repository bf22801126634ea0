#pragma once
// The key filters of the code list memos: the two Lexmora lists take only hexadecimal digits, the
// Extra List only in the code part of a line (left of its first "=").

#include <QObject>

#include <cstdint>

namespace tabrix {

class CodeListKeyFilter : public QObject {
    Q_OBJECT

public:
    enum class Kind { Hexadecimal, ExtraList };

    // Watches `memo`, a QPlainTextEdit, and is owned by it.
    CodeListKeyFilter(Kind kind, QObject* memo);

    [[nodiscard]] std::uint16_t LastKeyCode() const { return m_lastKeyCode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind m_kind;
    std::uint16_t m_lastKeyCode = 0;
    bool m_forwarding = false;
};

} // namespace tabrix
