#include "app/about_window.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

#ifndef TABRIX_VERSION
#define TABRIX_VERSION ""
#endif

namespace tabrix {

namespace {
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
    // Drawn sharp for the screen's pixels, not scaled up from a small picture.
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer emblem(QStringLiteral(":/tabrix/emblem.svg"));
    QPainter painter(&pixmap);
    emblem.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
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

    auto* labels = new QVBoxLayout;
    labels->addWidget(TntLabel1);
    labels->addWidget(TntLabel2);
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
