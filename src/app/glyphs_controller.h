#pragma once
// The main window's side of the game's own font: "Show Glyphs From Game Data..." ties a glyph set
// to the table and the grid draws each cell's glyph beside its text, the read-out shows the current
// cell's glyph enlarged; "Guess Characters From Glyphs..." proposes the characters. The set is
// remembered per table in a small file of the user's state folder, never in the table file.

#include "document/table_model.h"
#include "glyphs/glyph_set.h"

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QWidget;

namespace tabrix {

class GridController;
class TableDocument;
class WindowMessages;

class GlyphsController : public QObject, private TableObserver {
    Q_OBJECT

public:
    // `stateDir`: the folder the glyph sets of tables are remembered in.
    GlyphsController(TableDocument& document, WindowMessages& messages, GridController& grid, QString stateDir,
                     QWidget* window);
    ~GlyphsController() override;
    GlyphsController(const GlyphsController&) = delete;
    GlyphsController& operator=(const GlyphsController&) = delete;

    // The pixels the grid's cells widen by to hold the glyphs beside the texts (0: no glyphs).
    [[nodiscard]] int extraCellWidth() const;
    [[nodiscard]] const std::optional<GlyphSheet>& sheet() const { return m_sheet; }
    // Shows the set in the grid and remembers it for the table; nothing shows none.
    void showGlyphSet(const std::optional<GlyphSetDefinition>& definition);
    // The file the table's set is remembered in.
    [[nodiscard]] QString memoryFile() const;

public slots:
    void ShowGlyphsClick();
    void GuessClick();

signals:
    // The glyphs came or went: the window sizes the cells again.
    void cellSpaceChanged();

public: // controls
    QAction* ShowGlyphsItem = nullptr;
    QAction* GuessItem = nullptr;
    QPointer<QLabel> GlyphLabel;   // the current cell's glyph in the read-out, while glyphs are shown

private:
    void documentChanged() override;
    void currentTabChanged(int /*tab*/) override { showReadOut(); }
    void showReadOut();
    [[nodiscard]] QImage glyphOfCell(int cell) const;
    void remember() const;
    void recall();

    TableDocument& m_document;
    WindowMessages& m_messages;
    GridController& m_grid;
    QString m_stateDir;
    std::optional<GlyphSheet> m_sheet;
    std::vector<QImage> m_images;
    std::u16string m_tableFile;
};

} // namespace tabrix
