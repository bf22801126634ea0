#include "commands/ui/code_list_keys.h"

#include "commands/code_lists.h"
#include "commands/key_filters.h"
#include "commands/ui/hex_field.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace tabrix {

CodeListKeyFilter::CodeListKeyFilter(Kind kind, QObject* memo) : QObject(memo), m_kind(kind)
{
    memo->installEventFilter(this);
    // Composed input would bypass the filter.
    if (auto* widget = qobject_cast<QWidget*>(memo))
        widget->setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool CodeListKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_forwarding)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const std::uint16_t keyCode = keyCodeOf(*key);
    if (m_kind == Kind::Hexadecimal) {
        m_lastKeyCode = recordedKeyCode(keyCode);
    } else {
        const auto* memo = qobject_cast<const QPlainTextEdit*>(watched);
        const QTextCursor caret = memo ? memo->textCursor() : QTextCursor();
        m_lastKeyCode = OtherMemoKeyDown(keyCode, caret.block().text().toStdU16String(), caret.positionInBlock());
    }
    const QString text = key->text();
    // Keys that type nothing (arrows, Delete) and shortcuts (Ctrl+V, Ctrl+Z) are the memo's own.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const char16_t typed = text.at(0).unicode();
    const char16_t received = m_kind == Kind::Hexadecimal ? FilterHexKey(m_lastKeyCode, typed)
                                                          : OtherMemoKeyPress(m_lastKeyCode, typed);
    if (received == typed && text.size() == 1)
        return false;
    if (received == 0)
        return true;
    int qtKey = Qt::Key_Equal;
    if (received >= u'0' && received <= u'9')
        qtKey = Qt::Key_0 + (received - u'0');
    else if (received >= u'A' && received <= u'F')
        qtKey = Qt::Key_A + (received - u'A');
    QKeyEvent replaced(QEvent::KeyPress, qtKey, key->modifiers() & Qt::KeypadModifier, QString(QChar(received)),
                       key->isAutoRepeat());
    m_forwarding = true;
    QCoreApplication::sendEvent(watched, &replaced);
    m_forwarding = false;
    return true;
}

} // namespace tabrix
