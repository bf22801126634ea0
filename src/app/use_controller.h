#pragma once
// The main window's side of putting the table to work: "Check Table...", "Test on File...",
// "Find in Game Data..." and "Compress Script...", each a dialog that stays open beside the window.

#include "app/settings.h"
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

    // The data file last searched with each table, kept in config.ini.
    void applySettings(const Settings& settings) { m_dataFiles = settings.dataFiles; }
    void collectSettings(Settings& settings) const { settings.dataFiles = m_dataFiles; }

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

    [[nodiscard]] std::string tableKey() const;
    void showDataFileOfTable();

    void specialTextsChanged() override { emit tableChanged(); }
    void cellsChanged(int /*grid*/, const CellSet& /*cells*/) override { emit tableChanged(); }
    void documentChanged() override;

    TableDocument& m_document;
    const TableModel& m_table;
    WindowMessages& m_messages;
    TabsController& m_tabs;
    QString m_programDir;
    QPointer<CheckTableDialog> m_checkDialog;
    QPointer<TestOnFileDialog> m_testDialog;
    QPointer<FindInDataDialog> m_findDataDialog;
    QPointer<CompressScriptDialog> m_compressDialog;
    std::vector<TableDataFile> m_dataFiles;
    std::string m_dataFileTable;   // the table whose data file the dialog was last given
};

} // namespace tabrix
