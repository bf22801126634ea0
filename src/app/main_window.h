#pragma once
// The editor's main window composes the parts of the editor around one document: it lays out the
// frame (tool bar, menus, left panel, tab row, status bar), connects its feature controllers, and
// starts and closes with config.ini. The controllers wire their own widgets to the document:
// files, grid and cells, tabs, fill, clipboard, history and find, and putting the table to work.

#include "app/clipboard_controller.h"
#include "app/elided_label.h"
#include "app/files_controller.h"
#include "app/fill_controller.h"
#include "app/grid_controller.h"
#include "app/history_controller.h"
#include "app/settings.h"
#include "app/tabs_controller.h"
#include "app/use_controller.h"
#include "app/window_dialogs.h"
#include "document/table_document.h"
#include "document/table_model.h"
#include "grid/ui/grid_image.h"
#include "text/code_page_catalogue.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QGroupBox;
class QSlider;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace tabrix {

class ElidedLabel;
class WindowMessages;
class GlyphsController;
class HelpController;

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
    [[nodiscard]] QString stringsFolder() const { return m_stringsFolder; }
    [[nodiscard]] int cellWidth() const { return m_cellWidth; }
    [[nodiscard]] bool leftPanelFolded() const { return m_folded; }
    [[nodiscard]] Settings currentSettings() const;

public: // the parts of the window
    [[nodiscard]] FilesController& files() const { return *m_files; }
    [[nodiscard]] GridController& grid() const { return *m_grid; }
    [[nodiscard]] TabsController& tabs() const { return *m_tabs; }
    [[nodiscard]] FillController& fill() const { return *m_fill; }
    [[nodiscard]] ClipboardController& clipboard() const { return *m_clipboard; }
    [[nodiscard]] HistoryController& history() const { return *m_history; }
    [[nodiscard]] UseController& use() const { return *m_use; }
    [[nodiscard]] GlyphsController& glyphs() const { return *m_glyphs; }
    [[nodiscard]] HelpController& help() const { return *m_help; }

public slots:
    void HideButtonClick();
    void CollapseLeftPanel();
    void ApplyCellWidth();

public: // the frame's controls
    QToolBar* ToolBar = nullptr;
    QToolButton* HideButton = nullptr;
    QWidget* LeftPanel = nullptr;
    QGroupBox* CellWidthBox = nullptr;
    QSlider* TrackBar1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QToolButton* ToolNewButton = nullptr;
    QToolButton* ToolSaveButton = nullptr;
    QToolButton* ToolSaveAsButton = nullptr;
    QToolButton* ToolReloadButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    QWidget* buildLeftPanel();
    QWidget* buildRightColumn();
    void buildTabPage();
    void buildStatusBar();
    void connectParts();
    void TntFormCreate();
    [[nodiscard]] bool TntFormClose();
    void applySettings(const Settings& settings);
    void fixTabRowHeight();
    void fitWindowToContents();
    void shareStatusBar();
    void watchButtonKeys();   // arrow keys and Enter on the buttons (eventFilter)
    // The title and the status bar name the file, with the mark while the table is not saved.
    void UpdateCaption(bool saved);
    void documentChanged() override;

    TableDocument m_document;
    TCodePageList CodePages;
    QString ProgramDir;
    QString m_configFile;
    QString m_stringsFolder;
    QStringList m_arguments;
    std::unique_ptr<WindowDialogs> m_dialogs;
    std::unique_ptr<WindowMessages> m_messages;
    // The controllers watch the document and go before it, the last made first; each one takes
    // its widgets off the document as it goes.
    std::unique_ptr<GridController> m_grid;
    std::unique_ptr<TabsController> m_tabs;
    std::unique_ptr<FillController> m_fill;
    std::unique_ptr<ClipboardController> m_clipboard;
    std::unique_ptr<HistoryController> m_history;
    std::unique_ptr<FilesController> m_files;
    std::unique_ptr<UseController> m_use;
    std::unique_ptr<GlyphsController> m_glyphs;
    std::unique_ptr<HelpController> m_help;
    ElidedLabel* m_statusText = nullptr;   // the file name, a long one cut in the middle
    QWidget* m_readingNotes = nullptr;     // the notes on the file read, in the status bar
    QWidget* m_body = nullptr;
    int m_cellWidth = 18;
    bool m_folded = false;
};

} // namespace tabrix
