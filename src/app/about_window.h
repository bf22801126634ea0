#pragma once
// The About box: the program's emblem, name and version, and credits.

#include <QDialog>

class QLabel;

namespace tabrix {

// The application title: the window caption starts as this and the About box names it.
inline constexpr char kApplicationTitle[] = "Tabrix";

// The value of a key of the program's version information ("ProductVersion"); empty when unknown.
[[nodiscard]] QString ReadVersionValue(const QString& key);

// The program's emblem, a corner of a code table: the icon the desktop shows, from the same SVG.
[[nodiscard]] QPixmap programEmblem(int size);

class TForm1 : public QDialog {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* TntLabel1 = nullptr;   // title and version
    QLabel* TntLabel2 = nullptr;   // credits
};

} // namespace tabrix
