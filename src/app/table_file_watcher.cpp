#include "app/table_file_watcher.h"

#include <QFileInfo>

namespace tabrix {

namespace {
constexpr int kSettleMs = 300;   // a program that writes in pieces is done by then
}

TableFileWatcher::TableFileWatcher(QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TableFileWatcher::changeSeen);
    // A file replaced by a rename drops out of the watch; its folder tells when it is back.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!m_fileName.isEmpty() && !m_watcher.files().contains(m_fileName) && QFileInfo::exists(m_fileName))
            changeSeen();
    });
    connect(&m_settle, &QTimer::timeout, this, &TableFileWatcher::fileChanged);
}

void TableFileWatcher::watch(const QString& fileName)
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_settle.stop();
    m_fileName = fileName;
    if (fileName.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(fileName).absolutePath());
    if (QFileInfo::exists(fileName))
        m_watcher.addPath(fileName);
}

void TableFileWatcher::changeSeen()
{
    if (!m_watcher.files().contains(m_fileName) && QFileInfo::exists(m_fileName))
        m_watcher.addPath(m_fileName);
    m_settle.start();
}

} // namespace tabrix
