#pragma once
// The main window's side of putting the table to work: "Check Table...", "Test on File...",
// "Find in Game Data..." and "Compress Script...", each a dialog that stays open beside the window.

#include "document/table_model.h"
#include "use/table_check.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAction;
class QWidget;

namespace tabrix {

class CheckTableDialog;
class CompressScriptDialog;
class FindInDataDialog;
class TableDocument;
class TabsController;
class TestOnFileDialog;
class WindowMessages;

class UseController : public QObject, private TableObserver {
    Q_OBJECT

public:
    UseController(TableDocument& document, WindowMessages& messages, TabsController& tabs, QString programDir,
                  QWidget* window);
    ~UseController() override;
    UseController(const UseController&) = delete;
    UseController& operator=(const UseController&) = delete;

public slots:
    void CheckTableClick();
    void TestOnFileClick();
    void FindInDataClick();
    void CompressScriptClick();

signals:
    // The table may have changed: the open dialogs look at it again.
    void tableChanged();

public: // controls
    QAction* CheckTableItem = nullptr;
    QAction* TestOnFileItem = nullptr;
    QAction* FindInDataItem = nullptr;
    QAction* CompressScriptItem = nullptr;

private:
    [[nodiscard]] std::vector<Finding> checkOpenTable() const;
    void showInTestOnFile(const QString& fileName, qulonglong offset);

    void specialTextsChanged() override { emit tableChanged(); }
    void cellsChanged(int /*grid*/, const CellSet& /*cells*/) override { emit tableChanged(); }
    void documentChanged() override { emit tableChanged(); }

    TableDocument& m_document;
    const TableModel& m_table;
    WindowMessages& m_messages;
    TabsController& m_tabs;
    QString m_programDir;
    QPointer<CheckTableDialog> m_checkDialog;
    QPointer<TestOnFileDialog> m_testDialog;
    QPointer<FindInDataDialog> m_findDataDialog;
    QPointer<CompressScriptDialog> m_compressDialog;
};

} // namespace tabrix
