#pragma once
// The Help menu: "Tabrix Manual" (F1) opens the manual that comes with the program in the
// desktop's browser, "About..." shows the About box.

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace tabrix {

class WindowMessages;

// The manual of the program whose executable is in `programDir`: share/doc/tabrix/index.html beside
// its bin folder, installed or in the build tree.
[[nodiscard]] QString manualFile(const QString& programDir);

class HelpController : public QObject {
    Q_OBJECT

public:
    HelpController(WindowMessages& messages, QString programDir, QWidget* window);

public slots:
    void ManualClick();
    void AboutClick();

public: // controls
    QAction* ManualItem = nullptr;
    QAction* AboutItem = nullptr;

private:
    WindowMessages& m_messages;
    QString m_programDir;
    QWidget* m_window;
};

} // namespace tabrix
