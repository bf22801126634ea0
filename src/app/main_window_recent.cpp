// "Table > Recent Tables": the tables last opened or saved, kept in config.ini.

#include "app/main_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>

namespace tabrix {

namespace {

constexpr int kLongestShownPath = 480;   // pixels; longer paths lose their middle

// "~/games/font.tbl" for a table in the home folder; the whole path otherwise.
QString shownPath(const QString& file)
{
    QString shown = QDir::toNativeSeparators(file);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (home.size() > 1 && shown.startsWith(home + QDir::separator()))
        shown = QLatin1Char('~') + shown.mid(home.size());
    return shown;
}

} // namespace

void TMainForm::buildRecentTablesMenu(QMenu* tableMenu)
{
    RecentTablesMenu = tableMenu->addMenu(QStringLiteral("Recent Tables"));
    RecentTablesMenu->setToolTipsVisible(true);
    ClearRecentItem = new QAction(QStringLiteral("Clear List"), this);
    connect(ClearRecentItem, &QAction::triggered, this, &TMainForm::ClearRecentClick);
    updateRecentTablesMenu();
}

void TMainForm::updateRecentTablesMenu()
{
    // The entry being chosen may be the caller: the old entries go once its signal is over.
    for (QAction* old : RecentTablesMenu->actions()) {
        RecentTablesMenu->removeAction(old);
        if (old != ClearRecentItem)
            old->deleteLater();
    }
    const QFontMetrics metrics(RecentTablesMenu->font());
    int number = 0;
    for (const std::string& file : m_recentTables.files()) {
        const QString path = QString::fromStdString(file);
        QString text = metrics.elidedText(shownPath(path), Qt::ElideMiddle, kLongestShownPath);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++number;
        // The first nine get a mnemonic digit, as is usual for such lists.
        QAction* item = RecentTablesMenu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(text)
                                                                : QStringLiteral("%1 %2").arg(number).arg(text));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { RecentTableClick(path); });
    }
    RecentTablesMenu->addSeparator();
    RecentTablesMenu->addAction(ClearRecentItem);
    ClearRecentItem->setEnabled(!m_recentTables.empty());
    RecentTablesMenu->menuAction()->setEnabled(!m_recentTables.empty());
}

void TMainForm::rememberTable(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    m_recentTables.add(QFileInfo(fileName).absoluteFilePath().toStdString());
    updateRecentTablesMenu();
}

void TMainForm::RecentTableClick(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        m_recentTables.remove(fileName.toStdString());
        updateRecentTablesMenu();
        ShowWarning(QStringLiteral("The table \"%1\" no longer exists; it has been removed from the recent tables.")
                        .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    OpenTable(fileName, true);
}

void TMainForm::ClearRecentClick()
{
    m_recentTables.clear();
    updateRecentTablesMenu();
}

} // namespace tabrix
