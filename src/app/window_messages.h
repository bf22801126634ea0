#pragma once
// The main window's questions, errors, warnings and status-bar notes, for every part of the
// window. They go through the window's dialogs, which tests script.

#include "document/tab_commands.h"
#include "document/table_writer.h"

#include <QString>

class QStatusBar;
class QWidget;

namespace tabrix {

class WindowDialogs;

class WindowMessages {
public:
    WindowMessages(WindowDialogs& dialogs, QWidget* window);

    [[nodiscard]] WindowDialogs& dialogs() { return m_dialogs; }
    // The window the dialogs belong to.
    [[nodiscard]] QWidget* window() const { return m_window; }
    void setStatusBar(QStatusBar* bar) { m_statusBar = bar; }

    // A "Confirmation" with the given QMessageBox buttons; the button chosen.
    [[nodiscard]] int question(const QString& text, int buttons);
    void error(const QString& text);
    void warning(const QString& text);
    // A tab command's message, its %s and %d filled in order from its arguments.
    void warning(const Message& message);
    // The lost-characters question before a save.
    // The user's choices of best fit go back into `lost`.
    [[nodiscard]] ModalResult confirmLostCharacters(TLCA& lost, bool closing, std::uint16_t codePage);

    // A note in the status bar for `milliseconds`, and the note shown now.
    void note(const QString& text, int milliseconds);
    [[nodiscard]] QString currentNote() const;
    void clearNote();

private:
    WindowDialogs& m_dialogs;
    QWidget* m_window;
    QStatusBar* m_statusBar = nullptr;
};

} // namespace tabrix
