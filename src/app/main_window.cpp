// The main window's frame: it lays out the controllers' widgets, connects the controllers, and
// starts and closes with config.ini.

#include "app/main_window.h"

#include "app/about_window.h"
#include "app/clipboard_controller.h"
#include "app/elided_label.h"
#include "app/files_controller.h"
#include "app/fill_controller.h"
#include "app/fold_handle.h"
#include "app/font_fallback.h"
#include "app/grid_controller.h"
#include "app/help_controller.h"
#include "app/history_controller.h"
#include "app/opening_status.h"
#include "app/tab_row.h"
#include "app/tabs_controller.h"
#include "app/glyphs_controller.h"
#include "app/use_controller.h"
#include "app/window_messages.h"
#include "commands/ui/find_bar.h"
#include "grid/ui/grid_image.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <initializer_list>

namespace tabrix {

namespace {

constexpr int kTrackBarMinimum = 18;
constexpr int kHandleWidth = 7;
constexpr int kPanelSpacing = 1;
constexpr int kLeftPanelWidth = 294;

QFont windowFont()
{
    const QString family = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                         ? QStringLiteral("Tahoma")
                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return withCoverageFallbacks(QFont(family, 10));
}

int screenWidth(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

QAction* addHeading(QMenu* menu, const char* text)
{
    QAction* heading = menu->addAction(QString::fromUtf8(text));
    heading->setEnabled(false);
    return heading;
}

} // namespace

TMainForm::TMainForm(MainFormSetup setup)
    : m_arguments(std::move(setup.arguments))
    , m_dialogs(setup.dialogs ? std::move(setup.dialogs) : std::make_unique<QtWindowDialogs>())
    , m_messages(std::make_unique<WindowMessages>(*m_dialogs, this))
{
    ProgramDir = setup.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : setup.programDir;
    if (!ProgramDir.endsWith(QLatin1Char('/')))
        ProgramDir += QLatin1Char('/');
    m_configFile = setup.configFile;
    if (m_configFile.isEmpty()) {
        const QString userDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                              + QStringLiteral("/tabrix");
        m_configFile = QString::fromStdString(
            settingsFilePath(ProgramDir.toStdString(), userDir.toStdString(), TABRIX_APP_ID).string());
    }
    const QString userDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                              + QStringLiteral("/tabrix");
    m_stringsFolder = QString::fromStdString(
        stringsFolderPath(m_configFile.toStdString(), ProgramDir.toStdString(), userDataDir.toStdString()).string());
    // Unsaved changes are journaled where a crash cannot take them: beside config.ini for a copy
    // run from its own folder, else in the user's state folder.
    const QString configDir = QFileInfo(m_configFile).absolutePath();
    QString stateDir = qEnvironmentVariable("XDG_STATE_HOME");
    if (stateDir.isEmpty())
        stateDir = QDir::homePath() + QStringLiteral("/.local/state");
    const QString recoveryDir = QDir(configDir) == QDir(ProgramDir) ? configDir + QStringLiteral("/recovery")
                                                                    : stateDir + QStringLiteral("/tabrix/recovery");
    m_document.keepJournalIn(recoveryDir.toStdU16String());
    FillCodePageList(CodePages);

    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setWindowIcon(QIcon(programEmblem(64)));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(windowFont());

    // The controllers make their widgets without a parent; the window's layouts take them in the
    // order they stand, which is the order Tab goes through them.
    m_grid = std::make_unique<GridController>(m_document, *m_messages, this);
    m_tabs = std::make_unique<TabsController>(m_document, *m_messages, *m_grid, this);
    m_fill = std::make_unique<FillController>(m_document, *m_messages, *m_grid, CodePages, m_stringsFolder, this);
    m_clipboard = std::make_unique<ClipboardController>(m_document, *m_grid, m_grid->GridImage->GridPopup, m_fill->CodePageFill, this);
    m_grid->GridImage->GridPopup->addSeparator();
    m_grid->GridImage->GridPopup->addAction(m_grid->SpecialCodeItem);
    m_history = std::make_unique<HistoryController>(m_document, *m_messages, *m_grid, *m_tabs, this);
    m_files = std::make_unique<FilesController>(m_document, *m_messages, *m_grid, *m_tabs, CodePages, this);
    m_use = std::make_unique<UseController>(m_document, *m_messages, *m_tabs, ProgramDir, this);
    const QString glyphsDir = QDir(configDir) == QDir(ProgramDir) ? configDir + QStringLiteral("/glyphs")
                                                                  : stateDir + QStringLiteral("/tabrix/glyphs");
    m_glyphs = std::make_unique<GlyphsController>(m_document, *m_messages, *m_grid, glyphsDir, this);
    connect(m_glyphs.get(), &GlyphsController::cellSpaceChanged, this, &TMainForm::ApplyCellWidth);
    m_help = std::make_unique<HelpController>(*m_messages, ProgramDir, this);

    buildMenus();
    buildToolBar();

    m_body = new QWidget(this);
    HideButton = new FoldHandle(m_body);
    HideButton->setObjectName(QStringLiteral("HideButton"));
    HideButton->setText(QStringLiteral("◄"));
    // The arrow is no word: a screen reader says what the handle does.
    HideButton->setAccessibleName(QStringLiteral("Fold the left panel away"));
    HideButton->setCursor(Qt::PointingHandCursor);
    // Reached with Tab, not taken by a click: the grid keeps the focus while the panel folds.
    HideButton->setFocusPolicy(Qt::TabFocus);
    HideButton->setFixedWidth(kHandleWidth);
    HideButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(HideButton, &QToolButton::clicked, this, &TMainForm::HideButtonClick);

    LeftPanel = buildLeftPanel();
    QWidget* rightColumn = buildRightColumn();
    auto* bodyLayout = new QHBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 5, 2, 0);
    bodyLayout->setSpacing(kPanelSpacing);
    bodyLayout->addWidget(HideButton);
    bodyLayout->addWidget(LeftPanel, 0, Qt::AlignTop);
    bodyLayout->addWidget(rightColumn, 0, Qt::AlignTop);
    bodyLayout->addStretch();
    setCentralWidget(m_body);
    buildStatusBar();

    // The window takes the size of its contents from ApplyCellWidth, never from the wishes of the
    // tool bar or the status bar (a long file name).
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    connectParts();
    m_files->acceptDroppedTables(this);
    watchButtonKeys();
    m_document.addObserver(this);
    TntFormCreate();
}

TMainForm::~TMainForm()
{
    m_document.removeObserver(this);
    // Children that lose the focus while they are destroyed must not reach a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
}

void TMainForm::buildMenus()
{
    // Alt and the underlined letter open each menu from the keyboard.
    QMenu* tableMenu = menuBar()->addMenu(QStringLiteral("&Table"));
    tableMenu->addActions({m_files->FileNewItem, m_files->FileOpenItem, m_files->FileSaveItem,
                           m_files->FileSaveAsItem});
    tableMenu->addMenu(m_files->SaveAsDialectMenu);
    tableMenu->addActions({m_files->Reload, m_files->ReopenWithItem});
    tableMenu->addMenu(m_files->RecentTablesMenu);
    tableMenu->addSeparator();
    tableMenu->addActions({m_tabs->BlocksItem, m_use->CheckTableItem, m_use->TestOnFileItem, m_use->FindInDataItem,
                           m_use->CompressScriptItem, m_files->KeptLinesItem, m_files->TablesItem});
    tableMenu->addActions({m_glyphs->ShowGlyphsItem, m_glyphs->GuessItem});
    tableMenu->addSeparator();
    tableMenu->addAction(m_files->FileExitItem);

    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    editMenu->addActions({m_history->UndoItem, m_history->RedoItem});
    editMenu->addSeparator();
    editMenu->addActions({m_clipboard->CutItem, m_clipboard->CopyItem, m_clipboard->PasteItem});
    editMenu->addSeparator();
    editMenu->addActions({m_history->FindItem, m_history->FindNextItem, m_history->FindPreviousItem,
                          m_history->GoToCodeItem});

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    addHeading(options, "Table Opening");
    options->addActions({m_files->N14, m_files->LittleEndian1, m_files->DefaultCodePageItem});
    options->addSeparator();
    addHeading(options, "Table Saving");
    options->addMenu(QStringLiteral("Write Code Page to File"))->addActions({m_files->N11, m_files->N12, m_files->N13});
    options->addAction(m_files->KeepLayoutItem);
    options->addMenu(m_files->DialectMenu);
    options->addSeparator();
    addHeading(options, "Copy and Paste");
    options->addMenu(QStringLiteral("Ctrl+Ins, Shift+Ins"))
        ->addActions({m_clipboard->MenuAsArrayIns, m_clipboard->MenuAsLinesIns, m_clipboard->MenuWithPositionsIns});
    options->addMenu(QStringLiteral("Ctrl+C, Ctrl+V, Ctrl+X"))
        ->addActions({m_clipboard->MenuAsArrayCtrl, m_clipboard->MenuAsLinesCtrl, m_clipboard->MenuWithPositionsCtrl});

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(m_help->ManualItem);
    help->addSeparator();
    help->addAction(m_help->AboutItem);
}

void TMainForm::buildToolBar()
{
    ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto icon = [this](QStyle::StandardPixmap standard) { return style()->standardIcon(standard); };
    // Without a desktop's icon theme (a bare X server, a window manager alone) the edit icons come
    // from Adwaita's, which the program's dependencies install; a desktop's own theme comes first.
    if (QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    m_files->FileSaveAsItem->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    m_files->FileNewItem->setIcon(icon(QStyle::SP_FileIcon));
    m_files->FileOpenItem->setIcon(icon(QStyle::SP_DialogOpenButton));
    m_files->FileSaveItem->setIcon(icon(QStyle::SP_DialogSaveButton));
    m_files->Reload->setIcon(icon(QStyle::SP_BrowserReload));
    m_clipboard->CutItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut")));
    m_clipboard->CopyItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    m_clipboard->PasteItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    m_history->UndoItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    m_history->RedoItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));

    ToolBar->addActions({m_files->FileNewItem, m_files->FileOpenItem, m_files->FileSaveItem, m_files->FileSaveAsItem,
                         m_files->Reload});
    ToolBar->addSeparator();
    ToolBar->addActions({m_clipboard->CutItem, m_clipboard->CopyItem, m_clipboard->PasteItem});
    ToolBar->addSeparator();
    ToolBar->addActions({m_history->UndoItem, m_history->RedoItem});
    ToolBar->addSeparator();
    ToolBar->addActions({m_grid->MoveLeft, m_grid->MoveRight, m_grid->MoveUp, m_grid->MoveDown});

    const auto button = [this](QAction* action) {
        return qobject_cast<QToolButton*>(ToolBar->widgetForAction(action));
    };
    ToolNewButton = button(m_files->FileNewItem);
    ToolSaveButton = button(m_files->FileSaveItem);
    ToolSaveAsButton = button(m_files->FileSaveAsItem);
    ToolReloadButton = button(m_files->Reload);
}

QWidget* TMainForm::buildLeftPanel()
{
    auto* panel = new QWidget(m_body);
    panel->setObjectName(QStringLiteral("LeftPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget* box : {static_cast<QWidget*>(m_fill->FillBox), static_cast<QWidget*>(m_tabs->TabsBox),
                         static_cast<QWidget*>(m_tabs->SelectBox), static_cast<QWidget*>(m_fill->CodePageBox),
                         static_cast<QWidget*>(m_grid->CellBox)})
        layout->addWidget(box);
    panel->setFixedWidth(std::max(kLeftPanelWidth, panel->sizeHint().width()));
    m_fill->CodePageButton->setFixedWidth(panel->width() - 2 * m_fill->CodePageBox->layout()->contentsMargins().left()
                                          - 4);
    return panel;
}

// The tab row with its page, the find bar under it, and "Cell width".
QWidget* TMainForm::buildRightColumn()
{
    auto* column = new QWidget(m_body);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    buildTabPage();
    layout->addWidget(m_tabs->TabControl);
    CellWidthBox = new QGroupBox(QStringLiteral("Cell width"), column);
    TrackBar1 = new QSlider(Qt::Horizontal, CellWidthBox);
    TrackBar1->setMinimum(kTrackBarMinimum);
    TrackBar1->setValue(kTrackBarMinimum);
    TrackBar1->setSingleStep(0);
    TrackBar1->setPageStep(0);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setAccessibleName(QStringLiteral("Cell width"));
    (new QVBoxLayout(CellWidthBox))->addWidget(TrackBar1);
    connect(TrackBar1, &QSlider::valueChanged, this, &TMainForm::ApplyCellWidth);
    layout->addWidget(CellWidthBox);
    layout->addStretch();
    // The find bar stands under the grid, in the column of the tab row, as wide as the tab row;
    // Tab reaches it after the cell width.
    layout->insertWidget(1, m_history->FindPanel);
    return column;
}

// The page of the tab row shows the current tab: the grid for a block, the lists for a special tab.
void TMainForm::buildTabPage()
{
    QWidget* page = m_tabs->TabControl->page();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* widget : {static_cast<QWidget*>(m_grid->GridImage), static_cast<QWidget*>(m_tabs->LOkon),
                            static_cast<QWidget*>(m_tabs->Memookon), static_cast<QWidget*>(m_tabs->LRazr),
                            static_cast<QWidget*>(m_tabs->Memorazr), static_cast<QWidget*>(m_tabs->OtherMemo),
                            static_cast<QWidget*>(m_tabs->EmptyCellBox)})
        layout->addWidget(widget);
    layout->addStretch();
}

void TMainForm::buildStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    m_statusText = new ElidedLabel(ElidedLabel::Cut::Path, StatusBar);
    m_statusText->setObjectName(QStringLiteral("FileNameLabel"));
    StatusBar->addWidget(m_statusText, 1);
    // The notes on the file read share the right half of the bar at most (fitWindowToContents).
    m_readingNotes = new QWidget(StatusBar);
    auto* notes = new QHBoxLayout(m_readingNotes);
    notes->setContentsMargins(0, 0, 0, 0);
    for (QWidget* note : {static_cast<QWidget*>(m_files->IgnoredLinesText),
                          static_cast<QWidget*>(m_files->KeptLinesButton), static_cast<QWidget*>(m_files->TablesButton),
                          static_cast<QWidget*>(m_files->OpeningNote)})
        notes->addWidget(note);
    StatusBar->addPermanentWidget(m_readingNotes);
    // A note that grows or shrinks shares the bar anew.
    m_readingNotes->installEventFilter(this);
    setStatusBar(StatusBar);
    m_messages->setStatusBar(StatusBar);
}

void TMainForm::connectParts()
{
    // The text fields the clipboard serves, with the filter of their paste and their menu.
    using Menu = ClipboardController::FieldMenu;
    const std::optional<PasteFilter> text;
    m_clipboard->serveField(m_fill->FillEdit, text, Menu::None);   // the fill string has its own menu
    m_clipboard->serveField(m_fill->NumOfCharsEdit, PasteFilter::Digits, Menu::Edit);
    m_clipboard->serveField(m_fill->Space, text, Menu::None);
    for (QWidget* field : {m_tabs->FirstValue, m_tabs->SecondValue})
        m_clipboard->serveField(field, PasteFilter::Hexadecimal, Menu::Edit);
    for (QWidget* field : {m_tabs->FirstC, m_tabs->SecondC})
        m_clipboard->serveField(field, PasteFilter::Hexadecimal, Menu::None);
    for (QWidget* field : {m_tabs->Memookon, m_tabs->Memorazr})
        m_clipboard->serveField(field, PasteFilter::Hexadecimal, Menu::Edit);
    m_clipboard->serveField(m_tabs->OtherMemo, text, Menu::ExtraList);
    m_clipboard->serveField(m_tabs->SelectTab, text, Menu::None);   // the combo box hands keys to its edit part

    connect(m_fill.get(), &FillController::pasteRequested, m_clipboard.get(), &ClipboardController::PasteClick);
    connect(m_clipboard.get(), &ClipboardController::fillTextExtracted, m_fill.get(), &FillController::setFillText);
    connect(m_tabs.get(), &TabsController::tabShown, this, [this](bool block) {
        m_fill->FillButton->setEnabled(block);
        m_clipboard->EditPaste1Update();
    });
    // Until the in-place editor closes, the caption shows the mark while it holds another text than the cell.
    connect(m_grid.get(), &GridController::editorTextChanged, this,
            [this] { UpdateCaption(!m_document.modified() && !m_grid->GridImage->editorChangesCell()); });
    connect(m_grid.get(), &GridController::editorClosed, this, [this] { UpdateCaption(!m_document.modified()); });
}

void TMainForm::TntFormCreate()
{
    TrackBar1->setMaximum(std::max(kTrackBarMinimum, (screenWidth(this) - 10) / 17));
    fixTabRowHeight();
    m_fill->UpdateCodePageButton();

    std::error_code ec;
    if (std::filesystem::exists(m_configFile.toStdString(), ec)) {
        Settings settings;
        std::string error;
        if (readSettingsFile(m_configFile.toStdString(), settings, &error))
            applySettings(settings);
        else
            m_messages->warning(QStringLiteral("The settings could not be read from \"%1\": %2.")
                                    .arg(QDir::toNativeSeparators(m_configFile), QString::fromStdString(error)));
    }

    // The window keeps the height of the unfolded panel, folded or not.
    const auto* bodyMargins = m_body->layout();
    const int bodyHeight =
        std::max(LeftPanel->sizeHint().height(), m_tabs->TabControl->parentWidget()->sizeHint().height())
        + bodyMargins->contentsMargins().top() + bodyMargins->contentsMargins().bottom();
    m_body->setMinimumHeight(bodyHeight);
    ApplyCellWidth();   // folded, again: the height has only now been settled
    m_clipboard->AssignClipboardShortcuts();
    m_files->start(m_arguments);
}

// The file, the saved mark or the history changed.
void TMainForm::documentChanged()
{
    UpdateCaption(!m_document.modified());
}

void TMainForm::applySettings(const Settings& settings)
{
    move(settings.FormLeft, settings.FormTop);
    m_files->applySettings(settings);
    m_clipboard->applySettings(settings);
    m_use->applySettings(settings);
    {
        const QSignalBlocker quiet(TrackBar1);   // the width is applied once, after the panel is placed
        TrackBar1->setValue(settings.BarPosition);
    }
    if (settings.HideLeftPanel)
        CollapseLeftPanel();
}

Settings TMainForm::currentSettings() const
{
    Settings s;
    s.FormLeft = x();
    s.FormTop = y();
    m_files->collectSettings(s);
    m_clipboard->collectSettings(s);
    m_use->collectSettings(s);
    s.BarPosition = TrackBar1->value();
    s.HideLeftPanel = m_folded;
    return s;
}

bool TMainForm::TntFormClose()
{
    std::string error;
    if (!writeSettingsFile(m_configFile.toStdString(), currentSettings(), &error))
        m_messages->warning(QStringLiteral("The settings could not be saved to \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(m_configFile), QString::fromStdString(error)));
    return m_files->askToSaveChanges();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (TntFormClose())
        event->accept();
    else
        event->ignore();
}

void TMainForm::watchButtonKeys()
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->installEventFilter(this);
}

// Buttons would pass the arrow keys on as focus moves; here they stay with the focused control,
// as the grid needs them for moving between cells. Enter presses a focused push button or the
// fold handle, as Space does: outside a dialog Qt's buttons would let it fall through.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_readingNotes && event->type() == QEvent::LayoutRequest)
        shareStatusBar();
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (key->modifiers() & ~Qt::KeypadModifier)
                break;
            if (auto* button = qobject_cast<QAbstractButton*>(watched);
                (qobject_cast<QPushButton*>(button) || button == HideButton) && button->isEnabled()) {
                if (!key->isAutoRepeat())
                    button->click();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::HideButtonClick()
{
    if (!m_folded) {
        CollapseLeftPanel();
        return;
    }
    LeftPanel->show();
    m_folded = false;
    HideButton->setText(QStringLiteral("◄"));
    HideButton->setAccessibleName(QStringLiteral("Fold the left panel away"));
    ApplyCellWidth();
}

void TMainForm::CollapseLeftPanel()
{
    LeftPanel->hide();
    m_folded = true;
    HideButton->setText(QStringLiteral("►"));
    HideButton->setAccessibleName(QStringLiteral("Show the left panel"));
    ApplyCellWidth();
}

void TMainForm::ApplyCellWidth()
{
    const int tabLeft = kHandleWidth + kPanelSpacing + (m_folded ? 0 : LeftPanel->width() + kPanelSpacing);
    // The game's glyphs, when shown, stand beside the texts.
    int w = TrackBar1->value() + (m_glyphs ? m_glyphs->extraCellWidth() : 0);
    while (w > 1 && screenWidth(this) < 17 * w + 26 + tabLeft)
        --w;
    m_cellWidth = w;
    const int gridWidth = 17 * w + 16;
    m_tabs->TabControl->setFixedWidth(gridWidth + 10);
    for (QPlainTextEdit* memo : {m_tabs->Memookon, m_tabs->Memorazr, m_tabs->OtherMemo})
        memo->setFixedWidth(gridWidth);
    m_tabs->EmptyCellBox->setFixedWidth(gridWidth);
    m_grid->GridImage->setCellWidth(w);
    fitWindowToContents();
}

// The client area ends at the tab row's right edge (with the body's margin), folded or not; the
// tool bar folds its surplus buttons behind its arrow and the status bar cuts its texts to fit.
void TMainForm::fitWindowToContents()
{
    // Settle the layouts from the inside out now, so the window has its new width on return.
    for (QWidget* level : {m_tabs->TabControl->page(), static_cast<QWidget*>(m_tabs->TabControl), m_tabs->TabControl->parentWidget(), m_body})
        level->layout()->activate();
    const int width = m_body->sizeHint().width();
    setFixedSize(width, layout()->totalSizeHint().height());
    shareStatusBar();
}

// The file name and the notes on the file read share the status bar by need: the notes take all
// the room the name leaves, and when both are long the name keeps half the bar. What is cut shows
// whole in its tool tip and to screen readers (ElidedLabel).
void TMainForm::shareStatusBar()
{
    constexpr int kSpacing = 16;   // the bar's margins and the gap between its widgets
    const int width = this->width();
    const int nameNeeds = m_statusText->text().isEmpty() ? 0 : m_statusText->sizeHint().width() + kSpacing;
    m_readingNotes->setMaximumWidth(std::max(width / 2, width - nameNeeds - kSpacing));
}

// The tab row keeps the height of its tallest page whatever it shows, a block, a list or nothing,
// so that it and the "Cell width" group below it stay in place when the tab changes.
void TMainForm::fixTabRowHeight()
{
    QWidget* page = m_tabs->TabControl->page();
    const int spacing = page->layout()->spacing();
    const auto stacked = [spacing](std::initializer_list<const QWidget*> widgets) {
        int height = -spacing;
        for (const QWidget* widget : widgets)
            height += widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize()).height()
                    + spacing;
        return height;
    };
    page->setFixedHeight(std::max({stacked({m_grid->GridImage}),
                                   stacked({m_tabs->LOkon, m_tabs->Memookon, m_tabs->LRazr, m_tabs->Memorazr}),
                                   stacked({m_tabs->OtherMemo, m_tabs->EmptyCellBox})}));
}

void TMainForm::UpdateCaption(bool saved)
{
    const QString fileName = QString::fromStdU16String(m_document.fileName());
    m_statusText->setFullText(QDir::toNativeSeparators(fileName));
    shareStatusBar();
    QString caption = QString::fromLatin1(kApplicationTitle);
    if (!fileName.isEmpty())
        caption += QStringLiteral(" - [%1]%2").arg(QFileInfo(fileName).fileName(),
                                                   saved ? QString() : QStringLiteral("*"));
    setWindowTitle(caption);
}

} // namespace tabrix
