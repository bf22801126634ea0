#pragma once
// The main window's Undo and Redo, the find bar and Go to Code. The history and the searches live
// in the core; here the window shows where a step or a match is.

#include "commands/table_search.h"
#include "document/table_model.h"

#include <QObject>

class QAction;
class QWidget;

namespace tabrix {

class FindBar;
class GridController;
class TableDocument;
class TabsController;
class WindowMessages;

class HistoryController : public QObject, private TableObserver {
    Q_OBJECT

public:
    HistoryController(TableDocument& document, WindowMessages& messages, GridController& grid, TabsController& tabs,
                      QWidget* window);
    ~HistoryController() override;
    HistoryController(const HistoryController&) = delete;
    HistoryController& operator=(const HistoryController&) = delete;

public slots:
    void UndoClick();
    void RedoClick();
    void FindClick();
    void FindNextClick();
    void FindPreviousClick();
    void GoToCodeClick();

public: // controls
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;
    QAction* FindItem = nullptr;
    QAction* FindNextItem = nullptr;
    QAction* FindPreviousItem = nullptr;
    QAction* GoToCodeItem = nullptr;
    FindBar* FindPanel = nullptr;   // under the tab row

private:
    void applyStep(bool redo);
    void updateUndoActions();
    void searchTable();
    void findStep(int direction);
    void goToCode(const QString& code);

    void cellsChanged(int grid, const CellSet& cells) override;
    void documentChanged() override;

    TableDocument& m_document;
    const TableModel& m_table;
    WindowMessages& m_messages;
    GridController& m_grid;
    TabsController& m_tabs;
    CellMatches m_matches;
    bool m_matchesStale = true;
};

} // namespace tabrix
