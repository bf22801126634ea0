#pragma once
// The main window's files: New, Open, Save, Save As, Reopen and Exit with their questions, the
// options of opening and saving, recent tables, tables dropped on the window, the recovery of
// unsaved changes after a crash, the watch on the file, and the status bar's notes on the file read.

#include "app/settings.h"
#include "document/file_stamp.h"
#include "document/table_model.h"
#include "text/code_page_catalogue.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;

namespace tabrix {

class ElidedLabel;
class GridController;
class KeptLinesDialog;
class TablesDialog;
class OpeningStatus;
class TableDocument;
class TableFileWatcher;
class TabsController;
class WindowMessages;

class FilesController : public QObject, private TableObserver {
    Q_OBJECT

public:
    FilesController(TableDocument& document, WindowMessages& messages, GridController& grid, TabsController& tabs,
                    const TCodePageList& codePages, QWidget* window);
    ~FilesController() override;
    FilesController(const FilesController&) = delete;
    FilesController& operator=(const FilesController&) = delete;

    // How one table is to be read, whatever the options say: a code page (0: as the options
    // say) and a byte order (empty: the one the file shows).
    struct ReadChoice {
        std::uint16_t codePage = 0;
        std::optional<bool> littleEndian;
    };
    // Reads the table from the file, after asking to save changes when `askToSave`; false when
    // it was not read.
    bool OpenTable(const QString& fileName, bool askToSave, std::optional<ReadChoice> choice = std::nullopt);
    // Saves before the window closes; false: do not close.
    [[nodiscard]] bool SaveForClose();
    // The question before unsaved changes are dropped; false: stop the command.
    [[nodiscard]] bool askToSaveChanges();
    // The table the window starts with: the file named (a name that is no file yet stays the
    // table's name), or a table left unsaved by a crash.
    void start(const QStringList& arguments);
    // Opens the first file as Open would; a note in the status bar says when there were more.
    void openDroppedFiles(const QStringList& files);
    // Files dragged anywhere onto the window open as tables; call once its widgets are built.
    void acceptDroppedTables(QWidget* window);

    void applySettings(const Settings& settings);
    void collectSettings(Settings& settings) const;
    [[nodiscard]] const RecentTables& recentTables() const { return m_recentTables; }

public slots:
    void FileNewItemClick();
    void FileOpenItemClick();
    void FileSaveItemClick();
    void FileSaveAsItemClick();
    // Save As, the table written in `dialect` from then on; what the dialect cannot say is named first.
    void saveAsDialect(TableDialect dialect);
    void ReloadClick();
    // "Reopen With Code Page...": asks first when there are unsaved changes, then for the code page
    // and byte order; the file is read so from then on (config.ini keeps it).
    void ReopenWithCodePageClick();
    void RecentTableClick(const QString& fileName);
    void ClearRecentClick();

public: // controls
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* Reload = nullptr;
    QAction* ReopenWithItem = nullptr;   // "Reopen With Code Page..."
    QAction* FileExitItem = nullptr;
    QMenu* RecentTablesMenu = nullptr;   // "Table > Recent Tables"
    QMenu* SaveAsDialectMenu = nullptr;  // "Save As Dialect": the table written in another tool's dialect
    QAction* ClearRecentItem = nullptr;  // "Clear List"
    QAction* KeptLinesItem = nullptr;    // "Kept Lines..."
    QAction* TablesItem = nullptr;       // "Tables in This File...": the tables after the first
    // Options
    QAction* N14 = nullptr;                   // "Use Selected Code Page"
    QAction* LittleEndian1 = nullptr;         // "Code Format - Little-endian"
    QAction* DefaultCodePageItem = nullptr;   // "Default Code Page..."
    QAction* N11 = nullptr;                   // write the code page: "Always"
    QAction* N12 = nullptr;                   // "If There Are Lexmora Codes"
    QAction* N13 = nullptr;                   // "Never"
    QAction* KeepLayoutItem = nullptr;        // "Keep the File's Layout"
    QMenu* DialectMenu = nullptr;             // "Table Dialect": Auto and each dialect
    // the status bar's notes on the file read
    ElidedLabel* IgnoredLinesText = nullptr;   // lines of the file the table does not keep
    QToolButton* KeptLinesButton = nullptr;    // "12 kept lines", which opens them
    QToolButton* TablesButton = nullptr;       // "3 tables", which shows them, when the file holds several
    OpeningStatus* OpeningNote = nullptr;      // how the open table was read

private:
    void buildActions(QWidget* window);
    void buildOptions(QWidget* window);
    void buildStatusNotes();
    [[nodiscard]] bool saveTableAs(const QString& fileName, bool closing);
    [[nodiscard]] QString chooseSaveName();
    // The status bar's notes on the file and the watch on it, after the table read or wrote a file.
    void showFileFacts();
    void showKeptLines();
    void showTables();
    void showTableCount();   // the tables button and item, and the open dialog, after the tables changed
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
    // Reads the open table's file again as chosen, and keeps the choice for the file.
    bool reopenAndRemember(const ReadChoice& choice);
    void updateRecentTablesMenu();
    void rememberTable(const QString& fileName);

    void documentChanged() override;
    void optionsChanged() override;
    void specialCodesChanged() override;
    void mirrorOptions();   // the option items show the document's options

    TableDocument& m_document;
    const TableModel& m_table;
    WindowMessages& m_messages;
    GridController& m_grid;
    TabsController& m_tabs;
    const TCodePageList& m_codePages;
    RecentTables m_recentTables;
    std::vector<TableReading> m_tableReadings;
    // "Code Format - Little-endian": the order of tables whose file shows none. The document's
    // option is the open table's own order.
    bool m_littleEndianOption = false;
    QActionGroup* m_writeCodePageGroup = nullptr;
    QActionGroup* m_dialectGroup = nullptr;
    QTimer* m_journalSync = nullptr;
    QPointer<KeptLinesDialog> m_keptLinesDialog;
    QPointer<TablesDialog> m_tablesDialog;
    TableFileWatcher* m_fileWatcher = nullptr;
    FileStamp m_reloadOffered;   // the file as it was when Reload was last offered and declined
    bool m_keepLayoutShown = true;   // "Keep the File's Layout" as the notes on the file last showed it
};

} // namespace tabrix
