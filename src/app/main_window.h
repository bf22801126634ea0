#pragma once
// The editor's main window: the frame around the table (tool bar, menus, left panel, tab row,
// status bar), its start-up and closing with config.ini, the routines every command uses, the
// switching between tabs and the file commands.

#include "app/elided_label.h"
#include "app/settings.h"
#include "app/window_dialogs.h"
#include "commands/edit_history.h"
#include "commands/tab_commands.h"
#include "commands/table_search.h"
#include "document/table_document.h"
#include "document/table_model.h"
#include "document/table_writer.h"
#include "grid/ui/grid_image.h"
#include "text/code_page_catalogue.h"
#include "use/table_check.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStatusBar;
class QToolBar;
class QTimer;
class QToolButton;

namespace tabrix {

class OpeningStatus;

class CheckTableDialog;
class FindInDataDialog;
class FindBar;
class KeptLinesDialog;
class TableFileWatcher;
class TSetCodePageForm;
class TabRow;
class TabSelectorModel;
class TestOnFileDialog;

// What the window is started with; tests give their own folder, config file and dialogs.
struct MainFormSetup {
    QString programDir;                        // empty: the executable's folder
    QString configFile;                        // empty: found from programDir (settingsFilePath)
    QStringList arguments;                     // the command line without the program name
    std::unique_ptr<WindowDialogs> dialogs;    // null: the real dialogs
};

class TMainForm : public QMainWindow, private TableObserver {
    Q_OBJECT

public:
    explicit TMainForm(MainFormSetup setup = {});
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

public: // the document
    [[nodiscard]] TableDocument& document() { return m_document; }
    [[nodiscard]] const TableModel& table() const { return m_document.table(); }
    [[nodiscard]] const TCodePageList& codePages() const { return CodePages; }
    [[nodiscard]] QString configFile() const { return m_configFile; }
    [[nodiscard]] int cellWidth() const { return m_cellWidth; }
    [[nodiscard]] bool leftPanelFolded() const { return m_folded; }
    [[nodiscard]] Settings currentSettings() const;
    [[nodiscard]] const EditHistory& history() const { return m_document.history(); }

public: // window routines used by every command
    void UpdateCaption(bool saved);
    void UpdateFileCommands(bool modified);
    void UpdateCodePageButton();
    void ShowError(const QString& text);
    void ShowWarning(const QString& text);
    // Formats %s and %d in order from the arguments, then warns.
    void ShowWarningFmt(const QString& format, const QStringList& arguments);
    [[nodiscard]] static QString RemoveLineBreaks(const QString& text);
    void ToCenter(QWidget& form);
    void ApplyCellWidth();
    void CollapseLeftPanel();
    void ShowActiveTab(bool syncSelector);
    void UpdateCellInfo(int cell);
    [[nodiscard]] ModalResult ConfirmLostCharacters(const TLCA& lost, bool closing);

public: // file commands
    bool OpenTable(const QString& fileName, bool askToSave);
    [[nodiscard]] bool SaveForClose();

public: // the desktop: recent tables, dropped files, the user's folders (main_window_recent.cpp, main_window_drop.cpp)
    [[nodiscard]] const RecentTables& recentTables() const { return m_recentTables; }
    [[nodiscard]] QString stringsFolder() const { return m_stringsFolder; }
    void RecentTableClick(const QString& fileName);
    void ClearRecentClick();
    // Opens the first file as Open would; a note in the status bar says when there were more.
    void openDroppedFiles(const QStringList& files);
    QMenu* RecentTablesMenu = nullptr;        // "Table > Recent Tables"
    QAction* ClearRecentItem = nullptr;       // "Clear List"

public slots: // handlers
    void HideButtonClick();
    void TrackBar1Change();
    void TntPageControlChange(int tab);
    void SelectTabSelect(int index);
    void SelectTabChange(const QString& text);
    // the "Tabs" group and dragging on the tab row (main_window_tabs.cpp)
    void AddTabButtonClick();
    void AddLexmoraButtonClick();
    void AddOthersClick();
    void ChangeTabButtonClick();
    void DeleteActiveButtonClick();
    void DelAllTabsClick();
    void chkLEClick();
    void TabControlDragOver(int over);
    void FileNewItemClick();
    void FileOpenItemClick();
    void FileSaveItemClick();
    void FileSaveAsItemClick();
    void ReloadClick();
    void FileExitItemClick();
    void AboutItemClick();
    void CheckTableClick();     // main_window_use.cpp
    void TestOnFileClick();
    void FindInDataClick();

    // the grid's events and the Move buttons (main_window_grid.cpp)
    void GridImageMouseDown();
    void GridImageMouseMove();
    void GridImageTextChanged();
    void GridImageSetEditText(int cell, const QString& value);
    void MoveLeftClick();
    void MoveRightClick();
    void MoveUpClick();
    void MoveDownClick();

    // the grid menu, the clipboard and the list memos' menus (main_window_clipboard.cpp)
    void ExtractToClick();
    void ExtractToStrClick();
    void CopyPosClick();
    void CutArClick();
    void CutStrClick();
    void CutPosClick();
    void mniN19Click();
    void mniN16Click();
    void PastePosClick();
    void NewClearButtonClick();
    void ExtractButtonClick();
    void GridPopupPopup();
    void PasteClick(QWidget* field);
    void EditPaste1Update();
    void AssignClipboardShortcuts();
    void EditPopupPopup();
    void OtherPopupPopup();
    void N22Click();
    void N33Click();
    void N34Click();

    // undo, redo, find and go to code (main_window_history.cpp)
    void UndoClick();
    void RedoClick();
    void FindClick();
    void FindNextClick();
    void FindPreviousClick();
    void GoToCodeClick();

    // the fills and the code page dialog (main_window_fill.cpp)
    void FillButtonClick();
    void CodePageButtonClick();
    void CodePageFillClick();
    void AddSpaceClick();
    void N7Click();   // "Load From File"
    void N9Click();   // "Save To File"
    void FillPopupPopup();

public: // the fills (main_window_fill.cpp)
    // Fills the shown block from `source` as "Fill Cells" does, marks the table modified and
    // records the change as one step named `step`.
    void FillFromText(const QString& emptyChar, const QString& count, const QString& source,
                      std::u16string_view step = u"Fill Cells");

signals:
    // The table may have changed (an edit, an open, a save): views of it refresh.
    void tableChanged();

public: // controls, named as the commands and tests refer to them
    QToolBar* ToolBar = nullptr;
    QToolButton* HideButton = nullptr;
    QWidget* LeftPanel = nullptr;
    TabRow* TabControl = nullptr;
    QGroupBox* CellWidthBox = nullptr;
    QSlider* TrackBar1 = nullptr;
    QStatusBar* StatusBar = nullptr;

    // the page of the tab row
    TGridImage* GridImage = nullptr;
    QLabel* LOkon = nullptr;
    QPlainTextEdit* Memookon = nullptr;
    QLabel* LRazr = nullptr;
    QPlainTextEdit* Memorazr = nullptr;
    QPlainTextEdit* OtherMemo = nullptr;
    QGroupBox* EmptyCellBox = nullptr;
    QLineEdit* FirstC = nullptr;
    QLineEdit* SecondC = nullptr;
    QPushButton* AddSpace = nullptr;

    // "Characters to fill the cells"
    QLineEdit* FillEdit = nullptr;
    QLineEdit* NumOfCharsEdit = nullptr;
    QLineEdit* Space = nullptr;
    QLabel* FinalCellValueLabel = nullptr;
    QPushButton* FillButton = nullptr;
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
    // "Selecting the tab", "Code page", "Contents of the current cell"
    QComboBox* SelectTab = nullptr;
    QPushButton* CodePageButton = nullptr;
    QLabel* HexValueLabel = nullptr;
    ElidedLabel* TextValueLabel = nullptr;   // a long text is cut at its end, whole in its tool tip

    // menu items and their tool buttons
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* Reload = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* FindItem = nullptr;
    QAction* FindNextItem = nullptr;
    QAction* FindPreviousItem = nullptr;
    QAction* GoToCodeItem = nullptr;
    FindBar* FindPanel = nullptr;
    QAction* N14 = nullptr;                   // "Use Selected Code Page"
    QAction* LittleEndian1 = nullptr;         // "Code Format - Little-endian"
    QAction* DefaultCodePageItem = nullptr;   // "Default Code Page..."
    QAction* N11 = nullptr;                   // write the code page: "Always"
    QAction* N12 = nullptr;                   // "If There Are Lexmora Codes"
    QAction* N13 = nullptr;                   // "Never"
    QAction* KeepLayoutItem = nullptr;        // "Keep the File's Layout"
    QAction* MenuAsArrayIns = nullptr;
    QAction* MenuAsLinesIns = nullptr;
    QAction* MenuWithPositionsIns = nullptr;
    QAction* MenuAsArrayCtrl = nullptr;
    QAction* MenuAsLinesCtrl = nullptr;
    QAction* MenuWithPositionsCtrl = nullptr;
    QAction* AboutItem = nullptr;
    QAction* CheckTableItem = nullptr;
    QAction* TestOnFileItem = nullptr;
    QAction* KeptLinesItem = nullptr;         // "Kept Lines..."
    QToolButton* KeptLinesButton = nullptr;   // the status bar's "12 kept lines", which opens them
    QAction* FindInDataItem = nullptr;
    QAction* MoveLeft = nullptr;
    QAction* MoveRight = nullptr;
    QAction* MoveUp = nullptr;
    QAction* MoveDown = nullptr;
    QToolButton* ToolNewButton = nullptr;
    QToolButton* ToolSaveButton = nullptr;
    QToolButton* ToolSaveAsButton = nullptr;
    QToolButton* ToolReloadButton = nullptr;

    // the grid menu GridPopup and its actions
    QAction* ExtractButton = nullptr;         // "Extract To String"
    QAction* CodePageFill = nullptr;          // "Code Page Fill..."
    QAction* AsArrayCut = nullptr;
    QAction* AsArrayCopy = nullptr;
    QAction* AsArrayPaste = nullptr;
    QAction* AsLinesCut = nullptr;
    QAction* AsLinesCopy = nullptr;
    QAction* AsLinesPaste = nullptr;
    QAction* WithPositionsCut = nullptr;
    QAction* WithPositionsCopy = nullptr;
    QAction* WithPositionsPaste = nullptr;
    QAction* NewClearButton = nullptr;        // "Clear" (Delete)
    // the field menu EditPopup and the Extra List's menu OtherPopup
    QMenu* EditPopup = nullptr;
    QAction* N19 = nullptr;                   // "Cancel"
    QAction* N16 = nullptr;                   // "Cut"
    QAction* N17 = nullptr;                   // "Copy"
    QAction* N18 = nullptr;                   // "Paste"
    QAction* N22 = nullptr;                   // "Clear"
    QMenu* OtherPopup = nullptr;
    QAction* N36 = nullptr;                   // "Cancel"
    QAction* N24 = nullptr;                   // "Cut"
    QAction* N31 = nullptr;                   // "Copy"
    QAction* N32 = nullptr;                   // "Paste"
    QAction* N33 = nullptr;                   // "Sort"
    QAction* N34 = nullptr;                   // "Clear"
    // the fill string's menu FillPopup and the code page dialog
    QMenu* FillPopup = nullptr;
    QAction* N3 = nullptr;                    // "Cancel"
    QMenu* N4 = nullptr;                      // "Add Symbols": "Load From File", then the presets
    QAction* N7 = nullptr;                    // "Load From File"
    QAction* N9 = nullptr;                    // "Save To File"
    QAction* mniClear1 = nullptr;             // "Clear"
    QAction* mniCut1 = nullptr;
    QAction* mniCopy1 = nullptr;
    QAction* mniPaste1 = nullptr;
    TSetCodePageForm* SetCodePageForm = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private: // start-up and closing
    void buildMenus();
    void buildToolBar();
    QWidget* buildLeftPanel();
    QWidget* buildTabPage();
    void TntFormCreate();
    [[nodiscard]] bool TntFormClose();
    void applySettings(const Settings& settings);
    void fixTabRowHeight();
    void fitWindowToContents();
    void watchButtonKeys();   // arrow keys and Enter on the buttons (eventFilter)
    void wireGrid();
    void nameFieldsForAccessibility();
    void moveCells(int direction);

private: // the desktop
    void buildRecentTablesMenu(QMenu* tableMenu);
    void updateRecentTablesMenu();
    void rememberTable(const QString& fileName);
    void acceptDroppedTables();

private: // clipboard (main_window_clipboard.cpp)
    void wireClipboard();
    [[nodiscard]] std::array<QAction*, 10> gridClipboardActions() const;
    [[nodiscard]] int shownGrid() const;   // the block shown, or -1
    void copyCells(ClipboardForm form);
    void cutCells(ClipboardForm form);
    void pasteCells(ClipboardForm form);
    void clearCells(std::u16string_view step);
    void finishCellCommand();
    QWidget* m_popupField = nullptr;   // the field whose menu is open
    QMetaObject::Connection m_selectionWatch;   // the focused field's selection, for Cut and Copy

private: // the history of changes, find and go to (main_window_history.cpp)
    void wireHistory();
    void applyStep(bool redo);
    void showCells(int tab, const CellSet& cells);
    void updateUndoActions();
    void searchTable();
    void findStep(int direction);
    void goToCode(const QString& code);
    int m_shownGrid = -1;         // the block shown when the last command ended: another ends a run of typing
    CellMatches m_matches;
    bool m_matchesStale = true;

private: // fills (main_window_fill.cpp)
    void wireFill();
    [[nodiscard]] std::uint16_t tableCodePage() const;

private: // file commands
    [[nodiscard]] bool askToSaveChanges();   // false: stop the command
    [[nodiscard]] bool saveTableAs(const QString& fileName, bool closing);
    [[nodiscard]] QString chooseSaveName();
    [[nodiscard]] int question(const QString& text, int buttons);
    // The status bar's notes on the file (lines not kept or kept, undefined bytes) and the watch
    // on it, after the table read or wrote a file.
    void showFileFacts();
    void showKeptLines();
    [[nodiscard]] bool confirmRemovingIgnoredLines(const QString& fileName);   // false: do not save
    [[nodiscard]] bool confirmLeavingOutExtraLines();                           // false: do not save
    [[nodiscard]] bool confirmWritingUndefinedBytes();                          // false: do not save
    // Saving over a file another program wrote since: false when the user chose not to (Cancel,
    // or Reload, which reads the file again).
    [[nodiscard]] bool confirmOverwritingChangedFile(const QString& fileName);
    void offerReload();   // the watched file changed while the table has no unsaved changes
    // A journal of unsaved changes left by a crash, for this table (empty: one never saved): asks
    // whether to recover them. True when the table was recovered.
    [[nodiscard]] bool offerRecovery(const QString& fileName);
    void showOpenedTable();   // after a table was read: the status bar, the tabs, the recent list
    QTimer* m_journalSync = nullptr;
    QPointer<KeptLinesDialog> m_keptLinesDialog;
    TableFileWatcher* m_fileWatcher = nullptr;
    FileStamp m_reloadOffered;   // the file as it was when Reload was last offered and declined

private: // putting the table to work (main_window_use.cpp)
    [[nodiscard]] std::vector<Finding> checkOpenTable() const;
    void showFinding(int tab, int cell);
    QPointer<CheckTableDialog> m_checkDialog;
    QPointer<TestOnFileDialog> m_testDialog;
    QPointer<FindInDataDialog> m_findDataDialog;
    void showInTestOnFile(const QString& fileName, qulonglong offset);

private: // TableObserver: the tab row, the selector and the memos follow the model
    void tabsAppended(int first, int count) override;
    void tabsCleared() override;
    void currentTabChanged(int tab) override;
    void specialTextsChanged() override;
    void cellsChanged(int grid, const CellSet& cells) override;
    void documentChanged() override;
    void tabRemoved(int tab) override;
    void tabRenamed(int tab) override;
    void tabMoved(int from, int to) override;
    void memoEdited();

private: // the tab commands
    void wireTabCommands();
    void finishTabCommand(const TabCommandResult& result);
    void ShowMessage(const Message& message);

    TableDocument m_document;
    const TableModel& m_table = m_document.table();
    TCodePageList CodePages;
    QString ProgramDir;
    QString m_configFile;
    QString m_stringsFolder;
    RecentTables m_recentTables;
    QStringList m_arguments;
    std::unique_ptr<WindowDialogs> m_dialogs;
    TabSelectorModel* m_selectorModel = nullptr;
    ElidedLabel* m_statusText = nullptr;   // the file name, a long one cut in the middle
    OpeningStatus* m_openingStatus = nullptr;   // how the open table was read
    // Lines of the opened file that the table does not keep; the first save over that file asks.
    ElidedLabel* m_ignoredLinesText = nullptr;
    QWidget* m_readingNotes = nullptr;   // holds the two notes above in the status bar
    QWidget* m_body = nullptr;
    QActionGroup* m_writeCodePageGroup = nullptr;
    QActionGroup* m_insKeysGroup = nullptr;
    QActionGroup* m_ctrlKeysGroup = nullptr;
    int m_cellWidth = 18;
    int CurGrid = -1;
    bool m_folded = false;
    bool m_syncingTexts = false;
};

} // namespace tabrix
