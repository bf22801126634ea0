#include "app/window_dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>

namespace tabrix {

void WindowDialogs::show(QDialog& dialog)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

bool WindowDialogs::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

int QtWindowDialogs::exec(QDialog& dialog)
{
    return dialog.exec();
}

QStringList WindowDialogs::openFileNames(QWidget* parent, const QString& directory, const QString& filter)
{
    const QString file = openFileName(parent, directory, filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QStringList QtWindowDialogs::openFileNames(QWidget* parent, const QString& directory, const QString& filter)
{
    QFileDialog dialog(parent, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtWindowDialogs::openFileName(QWidget* parent, const QString& directory, const QString& filter)
{
    QFileDialog dialog(parent, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtWindowDialogs::saveFileName(QWidget* parent, const QString& directory, const QString& filter,
                                      const QString& defaultSuffix)
{
    QFileDialog dialog(parent, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace tabrix
