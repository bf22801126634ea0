#pragma once
// The editor with game data made from the hand font, and dialogs worked by a callback as a user
// works them.

#include "app/main_window.h"
#include "app/window_dialogs.h"
#include "glyphs/hand_font.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <functional>

namespace tabrix::testing {

class ActingDialogs : public WindowDialogs {
public:
    std::function<void(QDialog&)> act;
    std::deque<QString> openNames;
    int exec(QDialog& dialog) override
    {
        dialog.show();
        if (act)
            act(dialog);
        const int result = dialog.result();
        dialog.hide();
        return result;
    }
    QString openFileName(QWidget*, const QString&, const QString&) override
    {
        if (openNames.empty())
            return {};
        QString name = openNames.front();
        openNames.pop_front();
        return name;
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// The hand font in 2 bpp NES tiles, 8x16, at offset 0x309 of a file of random bytes.
inline QString writeGameData(const QString& path, GameData& data)
{
    data = makeGameData(TileFormat::Bpp2Planar, 8, 16, TileOrder::Rows, 0x309, 3, 0);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(data.bytes.data()), static_cast<qint64>(data.bytes.size()));
    return path;
}

} // namespace tabrix::testing
