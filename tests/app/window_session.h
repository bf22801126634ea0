#pragma once
// The main window in tests: a fresh folder for its files, and dialogs answered from a script.

#include "app/main_window.h"
#include "app/window_dialogs.h"

#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>
#include <memory>

namespace tabrix::testing {

// Answers each dialog by clicking the button with the next scripted caption, and remembers
// what was shown: "title: text" for message boxes, "lost characters" for the lost-characters list.
class ScriptedDialogs : public WindowDialogs {
public:
    std::deque<QString> clicks;
    std::deque<QString> openNames;
    std::deque<QString> saveNames;
    QStringList shown;
    QStringList lostButtons;   // the captions the lost-characters dialog offered
    int fileDialogs = 0;
    QList<QUrl> opened;        // the pages given to the browser, which is never started
    bool browserOpens = true;

    int exec(QDialog& dialog) override
    {
        QStringList buttons;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            buttons << button->text().remove(QLatin1Char('&'));
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            shown << box->windowTitle() + QStringLiteral(": ") + box->text();
        } else {
            shown << QStringLiteral("lost characters");
            lostButtons = buttons;
        }
        if (clicks.empty())
            return -1;
        const QString caption = clicks.front();
        clicks.pop_front();
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text().remove(QLatin1Char('&')) == caption) {
                button->click();
                return dialog.result();
            }
        }
        return -1;
    }
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return browserOpens;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override { return next(openNames); }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return next(saveNames); }

private:
    QString next(std::deque<QString>& names)
    {
        ++fileDialogs;
        if (names.empty())
            return {};
        QString name = names.front();
        names.pop_front();
        return name;
    }
};

// Answers no dialog (as if each were closed) and remembers their titles.
class SilentDialogs : public WindowDialogs {
public:
    QStringList shown;
    int exec(QDialog& dialog) override
    {
        shown << dialog.windowTitle();
        return -1;
    }
    bool openUrl(const QUrl&) override { return false; }
    QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// A shown window whose program folder is `folder`, which holds its config.ini, with its dialogs
// replaced.
inline std::unique_ptr<TMainForm> showWindow(const QTemporaryDir& folder, std::unique_ptr<WindowDialogs> dialogs,
                                             const QStringList& arguments = {})
{
    MainFormSetup setup;
    setup.programDir = folder.path();
    setup.configFile = folder.filePath(QStringLiteral("config.ini"));
    setup.arguments = arguments;
    setup.dialogs = std::move(dialogs);
    auto window = std::make_unique<TMainForm>(std::move(setup));
    window->show();
    return window;
}

// One window over a temporary folder that stands for the program's folder and holds config.ini.
struct Session {
    QTemporaryDir dir;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TMainForm> window;

    QString path(const QString& name) const { return dir.filePath(name); }
    QString config() const { return path(QStringLiteral("config.ini")); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    TMainForm& start(const QStringList& arguments = {}, std::deque<QString> clicks = {})
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        dialogs->clicks = std::move(clicks);
        window = showWindow(dir, std::move(scripted), arguments);
        return *window;
    }
};

inline QByteArray readFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace tabrix::testing
