#pragma once
// A label that keeps its whole text (which screen readers read and the tool tip shows) and draws
// as much of it as fits, with "…" where it is cut. It asks for the whole text's width but makes do
// with the ellipsis, so a long text is never cut mid-letter and never forces its window wider.

#include <QLabel>

namespace tabrix {

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    enum class Cut {
        AtEnd,   // a text: its start is kept
        Path,    // a file's path: the file name is kept, the folders are cut
    };

    explicit ElidedLabel(Cut cut, QWidget* parent = nullptr);

    // Sets the whole text, and the tool tip to it while it does not fit.
    void setFullText(const QString& text);
    // What is drawn at the label's present width.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();

    Cut m_cut;
};

// `path` cut to `width` pixels: the folders cut at their end ("/home/u…/font.tbl"); when not even
// the file name fits, the whole path in its middle.
[[nodiscard]] QString elidedPath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace tabrix
