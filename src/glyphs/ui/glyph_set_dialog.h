#pragma once
// "Show Glyphs From Game Data...": a data file, the offset, format and size of its font, and a
// sheet of the glyphs that moves as the offset changes (the arrow keys step by a byte, a tile, a
// row of glyphs). "Show in Grid" gives the set to the grid.

#include "glyphs/glyph_set.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace tabrix {

class GlyphSetDialog : public QDialog {
    Q_OBJECT

public:
    using ChooseFile = std::function<QString()>;   // a data file; empty when cancelled
    // `current`: the set the grid shows now, to start from.
    GlyphSetDialog(const std::optional<GlyphSetDefinition>& current, ChooseFile chooseFile, QWidget* parent = nullptr);

    [[nodiscard]] GlyphSetDefinition definition() const;
    // The glyphs the fields give now; nothing while the file cannot be read or the offset is past its end.
    [[nodiscard]] const std::optional<GlyphSheet>& sheet() const { return m_sheet; }
    // "Hide Glyphs" closed the dialog.
    [[nodiscard]] bool hideChosen() const { return m_hide; }
    bool openFile(const QString& fileName);
    // Moves the offset by `bytes` (clamped to the file), as the arrow keys do.
    void stepOffset(long long bytes);

    QLineEdit* FileEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLineEdit* OffsetEdit = nullptr;
    QComboBox* FormatBox = nullptr;
    QComboBox* SizeBox = nullptr;
    QComboBox* OrderBox = nullptr;
    QLineEdit* FirstCodeEdit = nullptr;
    QSpinBox* CountBox = nullptr;
    QLabel* Preview = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* ShowButton = nullptr;
    QPushButton* HideButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    [[nodiscard]] long long rowBytes() const;

    ChooseFile m_chooseFile;
    qint64 m_fileSize = 0;
    std::optional<GlyphSheet> m_sheet;
    QScrollArea* m_scroll = nullptr;
    bool m_hide = false;
};

} // namespace tabrix
