#include "glyphs/ui/glyph_set_dialog.h"

#include "glyphs/ui/glyph_images.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tabrix {

namespace {

constexpr int kPreviewScale = 2;

struct SizeChoice {
    int width, height;
};
constexpr SizeChoice kSizes[] = {{8, 8}, {8, 16}, {16, 16}, {16, 8}, {16, 32}};

QLabel* buddyLabel(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    return label;
}

} // namespace

GlyphSetDialog::GlyphSetDialog(const std::optional<GlyphSetDefinition>& current, ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent), m_chooseFile(std::move(chooseFile))
{
    setWindowTitle(QStringLiteral("Show Glyphs From Game Data"));
    FileEdit = new QLineEdit(this);
    FileEdit->setReadOnly(true);
    auto* browse = BrowseButton = new QPushButton(QStringLiteral("Browse..."), this);
    OffsetEdit = new QLineEdit(QStringLiteral("0"), this);
    OffsetEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,12}")), this));
    OffsetEdit->setToolTip(QStringLiteral("Up and Down step by a byte, Ctrl+Up and Ctrl+Down by a tile, Page Up and Page Down by a row of glyphs"));
    FormatBox = new QComboBox(this);
    for (const TileFormatInfo& info : tileFormats())
        FormatBox->addItem(QString::fromUtf8(info.label.data(), static_cast<qsizetype>(info.label.size())));
    SizeBox = new QComboBox(this);
    for (const SizeChoice& size : kSizes)
        SizeBox->addItem(QStringLiteral("%1 × %2").arg(size.width).arg(size.height));
    OrderBox = new QComboBox(this);
    OrderBox->addItems({QStringLiteral("Rows of tiles"), QStringLiteral("Columns of tiles")});
    FirstCodeEdit = new QLineEdit(QStringLiteral("00"), this);
    FirstCodeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,8}")), this));
    CountBox = new QSpinBox(this);
    CountBox->setRange(1, 65536);
    CountBox->setValue(256);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(buddyLabel("&Data file:", FileEdit, this), fileRow);
    form->addRow(buddyLabel("&Offset (hex):", OffsetEdit, this), OffsetEdit);
    form->addRow(buddyLabel("&Format:", FormatBox, this), FormatBox);
    form->addRow(buddyLabel("Glyph &size:", SizeBox, this), SizeBox);
    form->addRow(buddyLabel("&Tiles in a glyph:", OrderBox, this), OrderBox);
    form->addRow(buddyLabel("Code of the first &glyph (hex):", FirstCodeEdit, this), FirstCodeEdit);
    form->addRow(buddyLabel("&Number of glyphs:", CountBox, this), CountBox);
    browse->setAccessibleName(QStringLiteral("Browse for the data file"));

    Preview = new QLabel(this);
    Preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Preview->setFocusPolicy(Qt::StrongFocus);
    Preview->setAccessibleName(QStringLiteral("Glyphs"));
    Preview->setToolTip(QStringLiteral("Left and Right step by a byte, Ctrl+Left and Ctrl+Right by a tile, Up and Down by a row of glyphs"));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(Preview);
    m_scroll->setWidgetResizable(false);
    m_scroll->setMinimumSize(16 * (16 * kPreviewScale + 4) + 24, 360);
    StatusLabel = new QLabel(this);

    auto* buttons = new QDialogButtonBox(this);
    ShowButton = buttons->addButton(QStringLiteral("Show in Grid"), QDialogButtonBox::AcceptRole);
    HideButton = buttons->addButton(QStringLiteral("Hide Glyphs"), QDialogButtonBox::DestructiveRole);
    HideButton->setVisible(current.has_value());
    buttons->addButton(QDialogButtonBox::Cancel);
    ShowButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(HideButton, &QPushButton::clicked, this, [this] {
        m_hide = true;
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(StatusLabel);
    layout->addWidget(buttons);

    if (current) {
        FileEdit->setText(QString::fromStdString(current->dataFile));
        m_fileSize = QFileInfo(FileEdit->text()).size();
        OffsetEdit->setText(QString::number(current->offset, 16).toUpper());
        FormatBox->setCurrentIndex(static_cast<int>(current->format));
        for (int i = 0; i < static_cast<int>(std::size(kSizes)); ++i) {
            if (kSizes[i].width == current->width && kSizes[i].height == current->height)
                SizeBox->setCurrentIndex(i);
        }
        OrderBox->setCurrentIndex(current->order == TileOrder::Rows ? 0 : 1);
        FirstCodeEdit->setText(QString::number(current->firstCode, 16).toUpper());
        CountBox->setValue(current->glyphCount());
    }

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString fileName = m_chooseFile ? m_chooseFile() : QString();
        if (!fileName.isEmpty())
            openFile(fileName);
    });
    for (QLineEdit* edit : {OffsetEdit, FirstCodeEdit})
        connect(edit, &QLineEdit::textChanged, this, &GlyphSetDialog::refresh);
    for (QComboBox* box : {FormatBox, SizeBox, OrderBox})
        connect(box, &QComboBox::currentIndexChanged, this, &GlyphSetDialog::refresh);
    connect(CountBox, &QSpinBox::valueChanged, this, &GlyphSetDialog::refresh);
    OffsetEdit->installEventFilter(this);
    Preview->installEventFilter(this);
    refresh();
}

GlyphSetDefinition GlyphSetDialog::definition() const
{
    GlyphSetDefinition definition;
    definition.dataFile = FileEdit->text().toStdString();
    definition.offset = OffsetEdit->text().toULongLong(nullptr, 16);
    definition.format = tileFormats()[static_cast<std::size_t>(std::max(FormatBox->currentIndex(), 0))].format;
    const SizeChoice size = kSizes[std::max(SizeBox->currentIndex(), 0)];
    definition.width = size.width;
    definition.height = size.height;
    definition.order = OrderBox->currentIndex() == 1 ? TileOrder::Columns : TileOrder::Rows;
    definition.firstCode = FirstCodeEdit->text().toUInt(nullptr, 16);
    definition.count = CountBox->value();
    return definition;
}

bool GlyphSetDialog::openFile(const QString& fileName)
{
    FileEdit->setText(fileName);
    m_fileSize = QFileInfo(fileName).size();
    refresh();
    return m_sheet.has_value();
}

long long GlyphSetDialog::rowBytes() const
{
    return 16 * static_cast<long long>(definition().glyphBytes());
}

void GlyphSetDialog::stepOffset(long long bytes)
{
    const long long now = static_cast<long long>(definition().offset);
    const long long next = std::clamp(now + bytes, 0LL, std::max(0LL, static_cast<long long>(m_fileSize) - 1));
    OffsetEdit->setText(QString::number(next, 16).toUpper());
}

bool GlyphSetDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const long long tile = tileFormatInfo(definition().format).bytesPerTile;
    long long step = 0;
    if (watched == Preview) {
        switch (key->key()) {
        case Qt::Key_Left: step = ctrl ? -tile : -1; break;
        case Qt::Key_Right: step = ctrl ? tile : 1; break;
        case Qt::Key_Up: step = -rowBytes(); break;
        case Qt::Key_Down: step = rowBytes(); break;
        default: break;
        }
    } else {
        switch (key->key()) {
        case Qt::Key_Up: step = ctrl ? tile : 1; break;
        case Qt::Key_Down: step = ctrl ? -tile : -1; break;
        case Qt::Key_PageUp: step = rowBytes(); break;
        case Qt::Key_PageDown: step = -rowBytes(); break;
        default: break;
        }
    }
    if (step == 0)
        return QDialog::eventFilter(watched, event);
    stepOffset(step);
    return true;
}

void GlyphSetDialog::refresh()
{
    m_sheet.reset();
    ShowButton->setEnabled(false);
    if (FileEdit->text().isEmpty()) {
        Preview->clear();
        StatusLabel->setText(QStringLiteral("Choose the game's data file."));
        return;
    }
    std::string error;
    m_sheet = loadGlyphs(definition(), error);
    if (!m_sheet) {
        Preview->clear();
        Preview->adjustSize();
        StatusLabel->setText(QString::fromStdString(error));
        return;
    }
    // Drawn at the screen's own pixels, so each glyph pixel stays a sharp square.
    const int ratio = std::max(1, static_cast<int>(std::ceil(devicePixelRatioF())));
    QPixmap pixmap = QPixmap::fromImage(sheetImage(*m_sheet, kPreviewScale * ratio));
    pixmap.setDevicePixelRatio(ratio);
    Preview->setPixmap(pixmap);
    Preview->adjustSize();
    const int asked = definition().glyphCount();
    StatusLabel->setText(m_sheet->count() < asked
                             ? QStringLiteral("The file ends after %1 of %2 glyphs.").arg(m_sheet->count()).arg(asked)
                             : QStringLiteral("%1 glyphs from offset %2.").arg(m_sheet->count()).arg(OffsetEdit->text().toUpper()));
    ShowButton->setEnabled(true);
}

} // namespace tabrix
