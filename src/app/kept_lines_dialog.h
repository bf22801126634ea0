#pragma once
// "Kept Lines...": the lines of the open table's file that are not table entries (comments,
// other tools' lines), which Save keeps as they stand, by their line numbers. Read-only: they are
// edited in the file itself.

#include "document/table_layout.h"

#include <QDialog>

#include <vector>

class QLabel;
class QTreeWidget;

namespace tabrix {

class KeptLinesDialog : public QDialog {
    Q_OBJECT

public:
    explicit KeptLinesDialog(QWidget* parent = nullptr);

    void setLines(const std::vector<KeptLine>& lines, const QString& fileName);

    [[nodiscard]] QTreeWidget* list() const { return m_list; }
    [[nodiscard]] QLabel* summary() const { return m_summary; }

private:
    QLabel* m_summary = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace tabrix
