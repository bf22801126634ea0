#pragma once
// The row of tabs above the page that shows the current tab's controls. A table may have 32,768
// tabs, so the row keeps the running sum of the tab widths: it paints only the tabs in view and
// finds the tab under the pointer by binary search, and a batch of captions is appended in one step.

#include <QWidget>

#include <vector>

class QToolButton;

namespace tabrix {

class TabRow : public QWidget {
    Q_OBJECT

public:
    explicit TabRow(QWidget* parent = nullptr);

public: // tabs
    [[nodiscard]] int count() const { return static_cast<int>(m_captions.size()); }
    [[nodiscard]] const QString& caption(int tab) const { return m_captions.at(tab); }
    void appendTabs(const std::vector<QString>& captions);
    void clear();
    // Each costs at most the number of tabs, whatever their captions.
    void removeTab(int tab);
    void setCaption(int tab, const QString& caption);
    void moveTab(int from, int to);   // the tabs between shift one place toward `from`

    [[nodiscard]] int currentIndex() const { return m_current; }
    // Makes a tab current and scrolls it into view; emits nothing, like any change by the program.
    void setCurrentIndex(int tab);

    [[nodiscard]] bool isDragging() const { return m_dragging; }

public: // geometry
    [[nodiscard]] int tabAt(const QPoint& pos) const;        // -1 off the tabs
    [[nodiscard]] QRect tabRect(int tab) const;              // empty while scrolled out of view
    [[nodiscard]] int firstVisibleTab() const { return m_first; }
    void scrollTabs(int steps);                             // by whole tabs, positive to the right
    [[nodiscard]] int stripHeight() const;
    // The area below the tabs; the window lays the current tab's controls out in it.
    [[nodiscard]] QWidget* page() const { return m_page; }

signals:
    // The user made another tab current by clicking it or with the keyboard.
    void currentChanged(int tab);
    // A drag of the current tab reached the tab `over`; the receiver moves the tab there.
    void dragOver(int over);
    // The drag ended: the button was released, or the tabs changed under it.
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] int stripWidth() const;                    // room for tabs, without the arrows
    [[nodiscard]] int lastFirstTab() const;                  // furthest the row can scroll
    void remeasure();
    void ensureVisible(int tab);
    void updateArrows();
    void userSelect(int tab);
    void measureFrom(int tab);   // offsets of the tabs from `tab` on
    void endDrag();

    std::vector<QString> m_captions;
    std::vector<int> m_offsets{0};   // m_offsets[i] = left edge of tab i counted from tab 0; one more than tabs
    int m_current = -1;
    int m_first = 0;
    QPoint m_pressPos;
    bool m_pressed = false;    // left button went down on the tabs
    bool m_dragging = false;   // ... and has moved past the drag distance
    QToolButton* m_left = nullptr;
    QToolButton* m_right = nullptr;
    QWidget* m_page = nullptr;
};

} // namespace tabrix
