#pragma once
// The find bar under the grid: the text to find, "Match whole cell", previous and next, the count
// of matches, and the code to go to. It only asks; the window searches and shows.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tabrix {

class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    // Shows the bar with the focus in the text to find (or in the code), all of it selected.
    void showFind();
    void showGoTo();
    // "n of m"; "No matches" for none; nothing while there is no text to find.
    void setCount(int current, int count);

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool wholeCell() const;

public: // controls
    QLineEdit* FindEdit = nullptr;
    QCheckBox* WholeCellBox = nullptr;
    QToolButton* PreviousButton = nullptr;
    QToolButton* NextButton = nullptr;
    QLabel* CountLabel = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QToolButton* CloseButton = nullptr;

signals:
    void searchChanged();           // the text or "Match whole cell" changed
    void nextRequested();
    void previousRequested();
    void goToRequested(const QString& code);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void close();
};

} // namespace tabrix
