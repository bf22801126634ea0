#pragma once
// The main window's tabs: the tab row, the selector and the special tabs' lists mirror the
// document, the controls follow the kind of the current tab, and the "Tabs" group's commands and
// dragging on the tab row run the document's tab commands.

#include "document/table_model.h"

#include <QObject>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tabrix {

class BlocksDialog;
class GridController;
class TableDocument;
class TabRow;
class TabSelectorModel;
class WindowMessages;
struct TabCommandResult;

class TabsController : public QObject, private TableObserver {
    Q_OBJECT

public:
    TabsController(TableDocument& document, WindowMessages& messages, GridController& grid, QWidget* window);
    ~TabsController() override;
    TabsController(const TabsController&) = delete;
    TabsController& operator=(const TabsController&) = delete;

    // Shows the current tab: its block on the grid, or its lists; the controls follow its kind.
    void ShowActiveTab(bool syncSelector);
    // The tab chosen on the tab row (or with Ctrl+PageDown and Ctrl+PageUp).
    void TntPageControlChange(int tab);
    // Tab `tab` (-1: the current one stays) shown, and on a block the cells selected, drawn once.
    void showCells(int tab, const CellSet& cells);
    // Whether `widget` is one of the special tabs' list fields (line breaks, terminators, Extra List).
    [[nodiscard]] bool isListField(const QWidget* widget) const;
    // "Table > Blocks...": the block list, opened or brought forward.
    void BlocksClick();
    [[nodiscard]] BlocksDialog* blocksDialog() const;

signals:
    // The current tab was shown; `block`: it is a block on the grid.
    void tabShown(bool block);

public: // controls
    TabRow* TabControl = nullptr;
    QAction* BlocksItem = nullptr;   // "Blocks...", in the "Table" menu
    // "Tabs"
    QGroupBox* TabsBox = nullptr;
    QLineEdit* FirstValue = nullptr;
    QLineEdit* SecondValue = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lbl3 = nullptr;
    QCheckBox* chkLE = nullptr;
    QPushButton* AddTabButton = nullptr;
    QPushButton* AddLexmoraButton = nullptr;
    QPushButton* AddOthers = nullptr;
    QPushButton* ChangeTabButton = nullptr;
    QPushButton* DeleteActiveButton = nullptr;
    QPushButton* DelAllTabs = nullptr;
    // "Selecting the tab"
    QGroupBox* SelectBox = nullptr;
    QComboBox* SelectTab = nullptr;
    // the special tabs' lists
    QLabel* LOkon = nullptr;
    QPlainTextEdit* Memookon = nullptr;
    QLabel* LRazr = nullptr;
    QPlainTextEdit* Memorazr = nullptr;
    QPlainTextEdit* OtherMemo = nullptr;
    QGroupBox* EmptyCellBox = nullptr;
    QLineEdit* FirstC = nullptr;
    QLineEdit* SecondC = nullptr;
    QPushButton* AddSpace = nullptr;

private:
    void buildTabsBox();
    void buildLists();
    // `pressed`: the button that ran the command, which may keep the focus.
    void finishTabCommand(const TabCommandResult& result, QPushButton* pressed);
    void goToTyped();
    void invertCodeFields();   // "Invert": each "**" stands in front of its field
    void listEdited(QPlainTextEdit* memo);

    // TableObserver: the tab row, the selector and the lists follow the document
    void tabsAppended(int first, int count) override;
    void tabsCleared() override;
    void currentTabChanged(int tab) override;
    void specialTextsChanged() override;
    void tabRemoved(int tab) override;
    void tabRenamed(int tab) override;
    void tabMoved(int from, int to) override;

    TableDocument& m_document;
    const TableModel& m_table;
    WindowMessages& m_messages;
    GridController& m_grid;
    TabSelectorModel* m_selectorModel = nullptr;
    bool m_syncingTexts = false;
    QPointer<BlocksDialog> m_blocksDialog;
};

} // namespace tabrix
