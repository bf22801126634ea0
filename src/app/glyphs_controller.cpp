#include "app/glyphs_controller.h"

#include "app/grid_controller.h"
#include "app/window_dialogs.h"
#include "app/window_messages.h"
#include "document/hex.h"
#include "document/table_document.h"
#include "glyphs/ui/glyph_images.h"
#include "glyphs/ui/glyph_set_dialog.h"
#include "glyphs/ui/guess_dialog.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace tabrix {

namespace {

constexpr int kReadOutGlyphHeight = 32;

} // namespace

GlyphsController::GlyphsController(TableDocument& document, WindowMessages& messages, GridController& grid,
                                   QString stateDir, QWidget* window)
    : QObject(window), m_document(document), m_messages(messages), m_grid(grid), m_stateDir(std::move(stateDir))
{
    ShowGlyphsItem = new QAction(QStringLiteral("Show Glyphs From Game &Data..."), this);
    GuessItem = new QAction(QStringLiteral("&Guess Characters From Glyphs..."), this);
    GuessItem->setEnabled(false);
    connect(ShowGlyphsItem, &QAction::triggered, this, &GlyphsController::ShowGlyphsClick);
    connect(GuessItem, &QAction::triggered, this, &GlyphsController::GuessClick);

    connect(&m_grid, &GridController::readOutChanged, this, [this] { showReadOut(); });
    m_document.addObserver(this);
    m_tableFile = m_document.fileName();
}

GlyphsController::~GlyphsController()
{
    // The grid outlives this controller (its widget goes with the window) and still paints
    // while the window closes.
    m_grid.GridImage->setGlyphSource({});
    m_document.removeObserver(this);
}

int GlyphsController::extraCellWidth() const
{
    if (!m_sheet)
        return 0;
    const int scale = std::max(1, (TGridImage::kCellHeight - 2) / m_sheet->height());
    return m_sheet->width() * scale + 3;
}

QImage GlyphsController::glyphOfCell(int cell) const
{
    const TableModel& table = m_document.table();
    const int tab = table.currentTab();
    if (!m_sheet || tab < 0 || tab >= table.tabCount() || tab == table.LexmoraTabIndex() || tab == table.ExtraListTabIndex())
        return {};
    const std::u16string code = blockCellCode(table.tabCaption(tab), cell);
    bool ok = false;
    const uint value = QString::fromStdU16String(code).toUInt(&ok, 16);
    if (!ok)
        return {};
    const std::optional<int> glyph = m_sheet->definition().glyphOf(value);
    if (!glyph || *glyph >= static_cast<int>(m_images.size()))
        return {};
    return m_images[static_cast<std::size_t>(*glyph)];
}

void GlyphsController::showGlyphSet(const std::optional<GlyphSetDefinition>& definition)
{
    m_sheet.reset();
    m_images.clear();
    if (definition) {
        std::string error;
        m_sheet = loadGlyphs(*definition, error);
        if (!m_sheet)
            m_messages.note(QString::fromStdString(error), 8000);
    }
    if (m_sheet) {
        for (int g = 0; g < m_sheet->count(); ++g)
            m_images.push_back(glyphImage(*m_sheet, g));
        m_grid.GridImage->setGlyphSource([this](int cell) { return glyphOfCell(cell); });
    } else {
        m_grid.GridImage->setGlyphSource({});
    }
    GuessItem->setEnabled(m_sheet.has_value());
    // The read-out holds the glyph's label only while there are glyphs: a screen reader reads
    // every label of the read-out, hidden or not.
    if (m_sheet && !GlyphLabel) {
        GlyphLabel = new QLabel;
        GlyphLabel->setAccessibleName(QStringLiteral("Glyph of the current cell"));
        if (auto* layout = qobject_cast<QHBoxLayout*>(m_grid.CellBox->layout()))
            layout->insertWidget(layout->count() - 1, GlyphLabel);
    } else if (!m_sheet && GlyphLabel) {
        delete GlyphLabel;
        GlyphLabel = nullptr;
    }
    emit cellSpaceChanged();
    showReadOut();
}

void GlyphsController::showReadOut()
{
    if (!GlyphLabel)
        return;
    const int cell = m_grid.readOutCell();
    const QImage glyph = cell >= 0 ? glyphOfCell(cell) : QImage();
    GlyphLabel->setVisible(!glyph.isNull());
    if (!glyph.isNull())
        GlyphLabel->setPixmap(enlarged(glyph, kReadOutGlyphHeight, GlyphLabel->devicePixelRatioF()));
}

QString GlyphsController::memoryFile() const
{
    if (m_tableFile.empty())
        return {};
    const QString path = QFileInfo(QString::fromStdU16String(m_tableFile)).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return m_stateDir + QStringLiteral("/") + QString::fromLatin1(hash) + QStringLiteral(".glyphs");
}

void GlyphsController::remember() const
{
    const QString file = memoryFile();
    if (file.isEmpty())
        return;
    if (!m_sheet) {
        QFile::remove(file);
        return;
    }
    QDir().mkpath(m_stateDir);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString table = QFileInfo(QString::fromStdU16String(m_tableFile)).absoluteFilePath();
        out.write("table=" + table.toUtf8() + "\n" + QByteArray::fromStdString(glyphSetToText(m_sheet->definition())));
    }
}

void GlyphsController::recall()
{
    const QString file = memoryFile();
    QFile in(file);
    std::optional<GlyphSetDefinition> definition;
    if (!file.isEmpty() && in.open(QIODevice::ReadOnly))
        definition = glyphSetFromText(in.readAll().toStdString());
    if (definition || m_sheet)
        showGlyphSet(definition);
}

void GlyphsController::documentChanged()
{
    const std::u16string file = m_document.fileName();
    if (file == m_tableFile)
        return;
    const bool named = m_tableFile.empty() && m_sheet;   // a new table saved under a name keeps its glyphs
    m_tableFile = file;
    if (named)
        remember();
    else
        recall();
}

void GlyphsController::ShowGlyphsClick()
{
    GlyphSetDialog dialog(m_sheet ? std::optional(m_sheet->definition()) : std::nullopt, [this] {
        return m_messages.dialogs().openFileName(m_messages.window(), QString(), QStringLiteral("All files (*)"));
    }, m_messages.window());
    if (m_messages.dialogs().exec(dialog) != QDialog::Accepted)
        return;
    showGlyphSet(dialog.hideChosen() ? std::nullopt : std::optional(dialog.definition()));
    remember();
}

void GlyphsController::GuessClick()
{
    if (!m_sheet)
        return;
    GuessDialog dialog(m_document, *m_sheet, [this] {
        return m_messages.dialogs().openFileName(m_messages.window(), QString(), QStringLiteral("Text files (*.txt);;All files (*)"));
    }, m_messages.window());
    m_messages.dialogs().exec(dialog);
}

} // namespace tabrix
