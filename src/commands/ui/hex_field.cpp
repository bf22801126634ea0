#include "commands/ui/hex_field.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <string>

namespace tabrix {

namespace {

#if defined(Q_OS_LINUX)
// Linux reports the physical key as its evdev code + 8, the same on every layout.
std::uint16_t keyCodeOfScanCode(quint32 scanCode)
{
    static constexpr struct {
        quint32 evdev;
        char16_t key;
    } kKeys[] = {
        {2, u'1'}, {3, u'2'}, {4, u'3'}, {5, u'4'}, {6, u'5'}, {7, u'6'}, {8, u'7'}, {9, u'8'}, {10, u'9'},
        {11, u'0'}, {16, u'Q'}, {17, u'W'}, {18, u'E'}, {19, u'R'}, {20, u'T'}, {21, u'Y'}, {22, u'U'},
        {23, u'I'}, {24, u'O'}, {25, u'P'}, {30, u'A'}, {31, u'S'}, {32, u'D'}, {33, u'F'}, {34, u'G'},
        {35, u'H'}, {36, u'J'}, {37, u'K'}, {38, u'L'}, {44, u'Z'}, {45, u'X'}, {46, u'C'}, {47, u'V'},
        {48, u'B'}, {49, u'N'}, {50, u'M'}, {13, 187},
        {71, 103}, {72, 104}, {73, 105}, {75, 100}, {76, 101}, {77, 102}, {79, 97}, {80, 98}, {81, 99}, {82, 96},
    };
    if (scanCode < 8)
        return 0;
    for (const auto& key : kKeys) {
        if (key.evdev == scanCode - 8)
            return key.key;
    }
    return 0;
}
#endif

} // namespace

std::uint16_t keyCodeOf(const QKeyEvent& event)
{
#if defined(Q_OS_WIN)
    return static_cast<std::uint16_t>(event.nativeVirtualKey());   // Windows names the key itself
#else
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>(event.modifiers() & Qt::KeypadModifier ? kKeyPad0 + (key - Qt::Key_0) : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint16_t>(key);   // a Latin layout names its letter keys as printed
#if defined(Q_OS_LINUX)
    // Anything else (Shift+1 giving "!", the key A giving "ф" on a Cyrillic layout): the key's
    // place on the keyboard decides.
    return keyCodeOfScanCode(event.nativeScanCode());
#else
    return 0;
#endif
#endif
}

bool HexKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_forwarding)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    m_lastKeyCode = recordedKeyCode(keyCodeOf(*key));
    const QString text = key->text();
    // Keys that type nothing (arrows, Delete) and shortcuts (Ctrl+V, Ctrl+Z) are the field's own.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const char16_t typed = text.at(0).unicode();
    const char16_t received = FilterHexKey(m_lastKeyCode, typed);
    if (received == typed && text.size() == 1)
        return false;
    if (received == 0)
        return true;
    const int qtKey = received <= u'9' ? Qt::Key_0 + (received - u'0') : Qt::Key_A + (received - u'A');
    QKeyEvent replaced(QEvent::KeyPress, qtKey, key->modifiers() & Qt::KeypadModifier, QString(QChar(received)),
                       key->isAutoRepeat());
    m_forwarding = true;
    QCoreApplication::sendEvent(watched, &replaced);
    m_forwarding = false;
    return true;
}

FilteredTextValidator::FilteredTextValidator(PasteFilter mode, int maxLength, QObject* parent)
    : QValidator(parent), m_mode(mode), m_maxLength(maxLength)
{
}

QValidator::State FilteredTextValidator::validate(QString& input, int& pos) const
{
    const std::u16string text = input.toStdU16String();
    const auto caret = static_cast<std::size_t>(std::clamp(pos, 0, static_cast<int>(text.size())));
    std::u16string before = FilterPastedText(std::u16string_view(text).substr(0, caret), m_mode);
    std::u16string after = FilterPastedText(std::u16string_view(text).substr(caret), m_mode);
    const auto limit = static_cast<std::size_t>(m_maxLength);
    after.resize(std::min(after.size(), limit));
    if (before.size() + after.size() > limit)
        before.resize(limit - after.size());
    const QString filtered = QString::fromStdU16String(before + after);
    if (filtered != input) {
        input = filtered;
        pos = static_cast<int>(before.size());
    }
    return Acceptable;
}

void makeHexField(QLineEdit* edit, int maxLength)
{
    // The validator keeps the length after filtering; the field's own limit would cut a pasted
    // text before its spaces and line breaks are dropped.
    edit->setMaxLength(32767);
    edit->setValidator(new FilteredTextValidator(PasteFilter::Hexadecimal, maxLength, edit));
    edit->installEventFilter(new HexKeyFilter(edit));
    // Composed input would bypass the key filter.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

} // namespace tabrix
