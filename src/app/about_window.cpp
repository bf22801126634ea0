#include "app/about_window.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#ifndef TABRIX_VERSION
#define TABRIX_VERSION ""
#endif

namespace tabrix {

namespace {
// A reserved example domain until the project has a home page of its own.
constexpr char kHomePage[] = "https://tabrix.example/";
constexpr char kCredits[] = "An editor of character tables\nfor translators of games.";
}

QString ReadVersionValue(const QString& key)
{
    if (key == QLatin1String("ProductVersion"))
        return QStringLiteral(TABRIX_VERSION);
    return {};
}

QPixmap programEmblem(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal cell = size / 4.0;
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), size / 48.0));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool header = row == 0 || column == 0;
            const bool chosen = row == 2 && column == 2;
            painter.setBrush(header ? QColor(0xE8, 0xE8, 0xE8) : chosen ? QColor(0x3D, 0x95, 0xFF) : Qt::white);
            painter.drawRect(QRectF(column * cell, row * cell, cell, cell).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    QFont font = painter.font();
    font.setPixelSize(int(cell * 0.6));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2 * cell, 2 * cell, cell, cell), Qt::AlignCenter, QStringLiteral("A"));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(1 * cell, 2 * cell, cell, cell), Qt::AlignCenter, QStringLiteral("Ж"));
    painter.drawText(QRectF(2 * cell, 1 * cell, cell, cell), Qt::AlignCenter, QStringLiteral("あ"));
    return pixmap;
}

TForm1::TForm1(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* picture = new QLabel(panel);
    picture->setPixmap(programEmblem(96));
    picture->setFixedSize(96, 96);

    TntLabel1 = new QLabel(QString::fromLatin1(kApplicationTitle) + QStringLiteral(", v")
                           + ReadVersionValue(QStringLiteral("ProductVersion")), panel);
    QPalette hotLight = TntLabel1->palette();
    hotLight.setColor(QPalette::WindowText, hotLight.color(QPalette::Link));
    TntLabel1->setPalette(hotLight);
    TntLabel2 = new QLabel(QString::fromUtf8(kCredits), panel);
    TntLabel3 = new QLabel(QString::fromLatin1(kHomePage), panel);
    QPalette purple = TntLabel3->palette();
    purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80));
    TntLabel3->setPalette(purple);
    TntLabel3->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* labels = new QVBoxLayout;
    labels->addWidget(TntLabel1);
    labels->addWidget(TntLabel2);
    labels->addWidget(TntLabel3);
    labels->addStretch();
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture, 0, Qt::AlignTop);
    panelLayout->addLayout(labels);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(256, 172)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace tabrix
