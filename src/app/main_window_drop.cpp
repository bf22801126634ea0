// Tables dropped on the window from a file manager open as Open would open them.

#include "app/main_window.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

namespace tabrix {

namespace {

constexpr int kNoteMilliseconds = 15000;

// The local files among the dragged items, in their order; folders and web addresses do not count.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir())
            files << url.toLocalFile();
    }
    return files;
}

// Takes drags of files wherever they land on the window: the text fields and memos would
// otherwise take a file's address as text to insert.
class TableDropFilter : public QObject {
public:
    explicit TableDropFilter(TMainForm* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedFiles(drag->mimeData()).isEmpty())
                break;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = droppedFiles(drop->mimeData());
            if (files.isEmpty())
                break;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // Opening may ask to save first; the file manager is not kept waiting for the answer.
            QMetaObject::invokeMethod(
                m_window, [window = m_window, files] { window->openDroppedFiles(files); }, Qt::QueuedConnection);
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm* m_window;
};

} // namespace

void TMainForm::acceptDroppedTables()
{
    auto* filter = new TableDropFilter(this);
    setAcceptDrops(true);
    installEventFilter(filter);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(filter);
    }
}

void TMainForm::openDroppedFiles(const QStringList& files)
{
    if (files.isEmpty() || !OpenTable(files.constFirst(), true) || files.size() < 2)
        return;
    const QString note = QStringLiteral("%1 files were dropped; only the first, \"%2\", was opened.")
                             .arg(files.size())
                             .arg(QFileInfo(files.constFirst()).fileName());
    // A note that opening left (about the file's contents) stays in front of this one.
    const QString earlier = StatusBar->currentMessage();
    StatusBar->showMessage(earlier.isEmpty() ? note : earlier + QStringLiteral("  ") + note, kNoteMilliseconds);
}

} // namespace tabrix
