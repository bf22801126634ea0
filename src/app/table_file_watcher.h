#pragma once
// Tells when another program writes the open table's file (an editor, a git checkout), once the
// writing has settled. Saving renames a new file over the old one, which a plain file watch
// loses; this one follows the name.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tabrix {

class TableFileWatcher : public QObject {
    Q_OBJECT

public:
    explicit TableFileWatcher(QObject* parent = nullptr);

    // The file to watch; empty: none.
    void watch(const QString& fileName);

signals:
    // The file was written or replaced; no further write came for a moment.
    void fileChanged();

private:
    void changeSeen();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_fileName;
};

} // namespace tabrix
