#pragma once
// "Check Table...": the findings of the open table in a list; choosing one shows its cell.

#include "use/table_check.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace tabrix {

class FindingsModel;

class CheckTableDialog : public QDialog {
    Q_OBJECT

public:
    using RunCheck = std::function<std::vector<Finding>()>;

    // runCheck gives the findings of the table as it is now; it runs at once and on "Check Again".
    explicit CheckTableDialog(RunCheck runCheck, QWidget* parent = nullptr);

    [[nodiscard]] QTableView* list() const { return m_list; }
    [[nodiscard]] QLabel* summary() const { return m_summary; }
    [[nodiscard]] QPushButton* checkAgainButton() const { return m_checkAgain; }
    [[nodiscard]] QPushButton* closeButton() const { return m_close; }

public slots:
    void checkAgain();

signals:
    // The user chose a finding that stands in the table: show this tab and select this cell
    // (cell -1: the tab has no cell for it, as for the code lists).
    void findingChosen(int tab, int cell);

private:
    void choose(int row);

    RunCheck m_runCheck;
    FindingsModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_checkAgain = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace tabrix
