#pragma once
// Every modal dialog the main window opens goes through this interface, so that tests can
// look at what would be shown and answer it without a nested event loop.

#include <QString>
#include <QStringList>

class QUrl;

class QDialog;
class QWidget;

namespace tabrix {

class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;

    // Runs a message box, the lost-characters question or the About box; returns its result.
    virtual int exec(QDialog& dialog) = 0;
    // Shows a dialog that stays open beside the window (Check Table, Test on File).
    virtual void show(QDialog& dialog);
    // Opens a page in the desktop's browser; false when nothing could open it.
    virtual bool openUrl(const QUrl& url);
    // A table file to open or to save to; empty when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& directory, const QString& filter) = 0;
    // Files to open, one or more; none when cancelled. By default the one openFileName gives.
    virtual QStringList openFileNames(QWidget* parent, const QString& directory, const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& directory, const QString& filter,
                                 const QString& defaultSuffix) = 0;
};

// The real dialogs.
class QtWindowDialogs : public WindowDialogs {
public:
    int exec(QDialog& dialog) override;
    QString openFileName(QWidget* parent, const QString& directory, const QString& filter) override;
    QStringList openFileNames(QWidget* parent, const QString& directory, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& directory, const QString& filter,
                         const QString& defaultSuffix) override;
};

} // namespace tabrix
