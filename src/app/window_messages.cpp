#include "app/window_messages.h"

#include "app/lost_characters_dialog.h"
#include "app/window_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

namespace tabrix {

WindowMessages::WindowMessages(WindowDialogs& dialogs, QWidget* window)
    : m_dialogs(dialogs)
    , m_window(window)
{
}

int WindowMessages::question(const QString& text, int buttons)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Confirmation"), text, QMessageBox::StandardButtons(buttons),
                    m_window);
    return m_dialogs.exec(box);
}

void WindowMessages::error(const QString& text)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, m_window);
    m_dialogs.exec(box);
}

void WindowMessages::warning(const QString& text)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, m_window);
    m_dialogs.exec(box);
}

void WindowMessages::warning(const Message& message)
{
    warning(QString::fromStdU16String(message.text()));
}

ModalResult WindowMessages::confirmLostCharacters(TLCA& lost, bool closing, std::uint16_t codePage)
{
    QApplication::beep();
    LostCharactersDialog dialog(lost, closing, codePage, m_window);
    if (const QScreen* screen = m_window->screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    const int result = m_dialogs.exec(dialog);
    lost = dialog.records();
    return result == int(ModalResult::Yes) ? ModalResult::Yes
         : result == int(ModalResult::No)  ? ModalResult::No
                                           : ModalResult::Cancel;
}

void WindowMessages::note(const QString& text, int milliseconds)
{
    if (m_statusBar)
        m_statusBar->showMessage(text, milliseconds);
}

QString WindowMessages::currentNote() const
{
    return m_statusBar ? m_statusBar->currentMessage() : QString();
}

void WindowMessages::clearNote()
{
    if (m_statusBar)
        m_statusBar->clearMessage();
}

} // namespace tabrix
