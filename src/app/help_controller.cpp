#include "app/help_controller.h"

#include "app/about_window.h"
#include "app/window_dialogs.h"
#include "app/window_messages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace tabrix {

QString manualFile(const QString& programDir)
{
    return QDir::cleanPath(programDir + QStringLiteral("/../share/doc/tabrix/index.html"));
}

HelpController::HelpController(WindowMessages& messages, QString programDir, QWidget* window)
    : QObject(window), m_messages(messages), m_programDir(std::move(programDir)), m_window(window)
{
    ManualItem = new QAction(QStringLiteral("Tabrix &Manual"), this);
    ManualItem->setObjectName(QStringLiteral("ManualItem"));
    ManualItem->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works wherever the focus is in the window, the grid and the fields included.
    ManualItem->setShortcutContext(Qt::WindowShortcut);
    ManualItem->setStatusTip(QStringLiteral("Open the manual in the browser"));
    connect(ManualItem, &QAction::triggered, this, &HelpController::ManualClick);

    AboutItem = new QAction(QStringLiteral("&About..."), this);
    AboutItem->setObjectName(QStringLiteral("AboutItem"));
    connect(AboutItem, &QAction::triggered, this, &HelpController::AboutClick);
}

void HelpController::ManualClick()
{
    const QString file = manualFile(m_programDir);
    if (!QFileInfo(file).isFile()) {
        m_messages.error(QStringLiteral("The manual cannot be found: %1 is missing.").arg(QDir::toNativeSeparators(file)));
        return;
    }
    if (!m_messages.dialogs().openUrl(QUrl::fromLocalFile(file)))
        m_messages.error(QStringLiteral("No browser could open the manual. Open %1 in a browser.").arg(QDir::toNativeSeparators(file)));
}

void HelpController::AboutClick()
{
    TForm1 about(m_window);
    m_messages.dialogs().exec(about);
}

} // namespace tabrix
