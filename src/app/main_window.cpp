// The main window's frame: its controls and layout, start-up, closing and the window routines.

#include "app/main_window.h"

#include "app/about_window.h"
#include "app/default_code_page_dialog.h"
#include "app/fold_handle.h"
#include "app/lost_characters_dialog.h"
#include "app/opening_status.h"
#include "app/table_file_watcher.h"
#include "app/tab_row.h"
#include "app/tab_selector_model.h"
#include "app/window_dialogs.h"
#include "grid/ui/grid_image.h"
#include "text/cp_string_list.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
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
    return QFont(family, 10);
}

int screenWidth(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

QAction* addRadio(QMenu* menu, QActionGroup* group, const char* text)
{
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

QAction* addHeading(QMenu* menu, const char* text)
{
    QAction* heading = menu->addAction(QString::fromUtf8(text));
    heading->setEnabled(false);
    return heading;
}

QLineEdit* hexEdit(QWidget* parent, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TMainForm::TMainForm(MainFormSetup setup)
    : m_arguments(std::move(setup.arguments))
    , m_dialogs(setup.dialogs ? std::move(setup.dialogs) : std::make_unique<QtWindowDialogs>())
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

    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setWindowIcon(QIcon(programEmblem(64)));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(windowFont());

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

    auto* rightColumn = new QWidget(m_body);
    TabControl = new TabRow(rightColumn);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    connect(TabControl, &TabRow::currentChanged, this, &TMainForm::TntPageControlChange);
    buildTabPage();
    CellWidthBox = new QGroupBox(QStringLiteral("Cell width"), rightColumn);
    TrackBar1 = new QSlider(Qt::Horizontal, CellWidthBox);
    TrackBar1->setMinimum(kTrackBarMinimum);
    TrackBar1->setValue(kTrackBarMinimum);
    TrackBar1->setSingleStep(0);
    TrackBar1->setPageStep(0);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    (new QVBoxLayout(CellWidthBox))->addWidget(TrackBar1);
    connect(TrackBar1, &QSlider::valueChanged, this, &TMainForm::TrackBar1Change);

    auto* rightLayout = new QVBoxLayout(rightColumn);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(3);
    rightLayout->addWidget(TabControl);
    rightLayout->addWidget(CellWidthBox);
    rightLayout->addStretch();

    auto* bodyLayout = new QHBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 5, 2, 0);
    bodyLayout->setSpacing(kPanelSpacing);
    bodyLayout->addWidget(HideButton);
    bodyLayout->addWidget(LeftPanel, 0, Qt::AlignTop);
    bodyLayout->addWidget(rightColumn, 0, Qt::AlignTop);
    bodyLayout->addStretch();
    setCentralWidget(m_body);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    m_statusText = new ElidedLabel(ElidedLabel::Cut::Path, StatusBar);
    m_statusText->setObjectName(QStringLiteral("FileNameLabel"));
    StatusBar->addWidget(m_statusText, 1);
    // The notes on the file read share the right half of the bar at most (fitWindowToContents).
    m_readingNotes = new QWidget(StatusBar);
    auto* notes = new QHBoxLayout(m_readingNotes);
    notes->setContentsMargins(0, 0, 0, 0);
    m_ignoredLinesText = new ElidedLabel(ElidedLabel::Cut::AtEnd, m_readingNotes);
    m_ignoredLinesText->setObjectName(QStringLiteral("IgnoredLinesLabel"));
    m_ignoredLinesText->hide();
    notes->addWidget(m_ignoredLinesText);
    KeptLinesButton = new QToolButton(m_readingNotes);
    KeptLinesButton->setObjectName(QStringLiteral("KeptLinesButton"));
    KeptLinesButton->setAutoRaise(true);
    KeptLinesButton->setToolTip(QStringLiteral("Lines of the file that are not table entries: Save keeps them as "
                                               "they stand. Click to see them."));
    KeptLinesButton->hide();
    connect(KeptLinesButton, &QToolButton::clicked, this, &TMainForm::showKeptLines);
    notes->addWidget(KeptLinesButton);
    m_openingStatus = new OpeningStatus(m_readingNotes);
    notes->addWidget(m_openingStatus);
    StatusBar->addPermanentWidget(m_readingNotes);
    connect(m_openingStatus, &OpeningStatus::reopenInOtherByteOrder, this, [this] {
        if (!m_document.modified() || question(QStringLiteral("You will lose your changes, continue?"),
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            LittleEndian1->toggle();
            OpenTable(QString::fromStdU16String(m_table.TableFileName), false);
        }
    });
    setStatusBar(StatusBar);

    // The window takes the size of its contents from ApplyCellWidth, never from the wishes of the
    // tool bar or the status bar (a long file name).
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    m_fileWatcher = new TableFileWatcher(this);
    connect(m_fileWatcher, &TableFileWatcher::fileChanged, this, &TMainForm::offerReload);

    m_document.addObserver(this);
    wireTabCommands();
    acceptDroppedTables();
    wireGrid();
    wireClipboard();
    wireHistory();
    wireFill();
    watchButtonKeys();
    TntFormCreate();
}

TMainForm::~TMainForm()
{
    m_document.removeObserver(this);
    // Children that lose the focus while they are destroyed must not reach a half-destroyed window.
    disconnect(qApp, nullptr, this, nullptr);
    // The selector reads the table's captions in place; it goes before the table does.
    delete takeCentralWidget();
}

void TMainForm::buildMenus()
{
    // Alt and the underlined letter open each menu from the keyboard.
    QMenu* tableMenu = menuBar()->addMenu(QStringLiteral("&Table"));
    FileNewItem = tableMenu->addAction(QStringLiteral("&New"), this, &TMainForm::FileNewItemClick);
    FileNewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    FileNewItem->setToolTip(QStringLiteral("New"));
    FileOpenItem = tableMenu->addAction(QStringLiteral("&Open"), this, &TMainForm::FileOpenItemClick);
    FileOpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpenItem->setToolTip(QStringLiteral("Open"));
    FileSaveItem = tableMenu->addAction(QStringLiteral("&Save"), this, &TMainForm::FileSaveItemClick);
    FileSaveItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveItem->setToolTip(QStringLiteral("Save"));
    FileSaveAsItem = tableMenu->addAction(QStringLiteral("Save &As..."), this, &TMainForm::FileSaveAsItemClick);
    FileSaveAsItem->setToolTip(QStringLiteral("Save As..."));
    Reload = tableMenu->addAction(QStringLiteral("Reopen"), this, &TMainForm::ReloadClick);
    Reload->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Reload->setIconText(QStringLiteral("Reload"));
    Reload->setToolTip(QStringLiteral("Reload (Ctrl+R)"));
    buildRecentTablesMenu(tableMenu);
    tableMenu->addSeparator();
    CheckTableItem = tableMenu->addAction(QStringLiteral("Check Table..."), this, &TMainForm::CheckTableClick);
    TestOnFileItem = tableMenu->addAction(QStringLiteral("Test on File..."), this, &TMainForm::TestOnFileClick);
    FindInDataItem = tableMenu->addAction(QStringLiteral("Find in Game Data..."), this, &TMainForm::FindInDataClick);
    KeptLinesItem = tableMenu->addAction(QStringLiteral("Kept Lines..."), this, &TMainForm::showKeptLines);
    KeptLinesItem->setEnabled(false);
    tableMenu->addSeparator();
    FileExitItem = tableMenu->addAction(QStringLiteral("E&xit"), this, &TMainForm::FileExitItemClick);
    for (QAction* action : {FileNewItem, FileSaveItem, FileSaveAsItem, Reload})
        action->setEnabled(false);

    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    UndoItem = editMenu->addAction(QStringLiteral("Undo"));
    RedoItem = editMenu->addAction(QStringLiteral("Redo"));
    editMenu->addSeparator();
    CutItem = editMenu->addAction(QStringLiteral("Cut"));
    CopyItem = editMenu->addAction(QStringLiteral("Copy"));
    PasteItem = editMenu->addAction(QStringLiteral("Paste"));
    editMenu->addSeparator();
    FindItem = editMenu->addAction(QStringLiteral("Find..."));
    FindNextItem = editMenu->addAction(QStringLiteral("Find Next"));
    FindPreviousItem = editMenu->addAction(QStringLiteral("Find Previous"));
    GoToCodeItem = editMenu->addAction(QStringLiteral("Go to Code..."));

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    addHeading(options, "Table Opening");
    N14 = options->addAction(QStringLiteral("Use Selected Code Page"));
    N14->setCheckable(true);
    connect(N14, &QAction::toggled, this, [this](bool on) { m_document.options().useSelectedCodePage = on; });
    LittleEndian1 = options->addAction(QStringLiteral("Code Format - Little-endian"));
    LittleEndian1->setCheckable(true);
    connect(LittleEndian1, &QAction::toggled, this, [this](bool on) { m_document.options().littleEndian = on; });
    DefaultCodePageItem = options->addAction(QStringLiteral("Default Code Page..."), this, [this] {
        if (const std::uint16_t chosen =
                chooseDefaultCodePage(*m_dialogs, this, CodePages, TCPStringList::DefaultCodePage()))
            TCPStringList::SetDefaultCodePage(chosen);
    });
    options->addSeparator();
    addHeading(options, "Table Saving");
    QMenu* writeCodePage = options->addMenu(QStringLiteral("Write Code Page to File"));
    m_writeCodePageGroup = new QActionGroup(this);
    N11 = addRadio(writeCodePage, m_writeCodePageGroup, "Always");
    N12 = addRadio(writeCodePage, m_writeCodePageGroup, "If There Are Lexmora Codes");
    N13 = addRadio(writeCodePage, m_writeCodePageGroup, "Never");
    N12->setChecked(true);
    connect(m_writeCodePageGroup, &QActionGroup::triggered, this, [this](QAction* chosen) {
        m_document.options().writeCodePage = chosen == N11 ? WriteCodePage::Always
                                      : chosen == N13 ? WriteCodePage::Never : WriteCodePage::IfLexmoraCodes;
    });
    KeepLayoutItem = options->addAction(QStringLiteral("Keep the File's Layout"));
    KeepLayoutItem->setCheckable(true);
    KeepLayoutItem->setChecked(true);
    KeepLayoutItem->setToolTip(QStringLiteral("Save keeps the file's lines, their order and line breaks, and the "
                                              "lines that are not table entries; only what changed is written anew"));
    connect(KeepLayoutItem, &QAction::toggled, this, [this](bool on) {
        m_document.options().keepLayout = on;
        showFileFacts();
    });
    options->addSeparator();
    addHeading(options, "Copy and Paste");
    QMenu* insKeys = options->addMenu(QStringLiteral("Ctrl+Ins, Shift+Ins"));
    m_insKeysGroup = new QActionGroup(this);
    MenuAsArrayIns = addRadio(insKeys, m_insKeysGroup, "As Array");
    MenuAsLinesIns = addRadio(insKeys, m_insKeysGroup, "As Lines");
    MenuWithPositionsIns = addRadio(insKeys, m_insKeysGroup, "With Positions");
    MenuAsArrayIns->setChecked(true);
    QMenu* ctrlKeys = options->addMenu(QStringLiteral("Ctrl+C, Ctrl+V, Ctrl+X"));
    m_ctrlKeysGroup = new QActionGroup(this);
    MenuAsArrayCtrl = addRadio(ctrlKeys, m_ctrlKeysGroup, "As Array");
    MenuAsLinesCtrl = addRadio(ctrlKeys, m_ctrlKeysGroup, "As Lines");
    MenuWithPositionsCtrl = addRadio(ctrlKeys, m_ctrlKeysGroup, "With Positions");
    MenuAsArrayCtrl->setChecked(true);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AboutItem = help->addAction(QStringLiteral("About..."), this, &TMainForm::AboutItemClick);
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
    FileSaveAsItem->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    FileNewItem->setIcon(icon(QStyle::SP_FileIcon));
    FileOpenItem->setIcon(icon(QStyle::SP_DialogOpenButton));
    FileSaveItem->setIcon(icon(QStyle::SP_DialogSaveButton));
    Reload->setIcon(icon(QStyle::SP_BrowserReload));
    CutItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut")));
    CopyItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    PasteItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    UndoItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    RedoItem->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));
    // The menu names the step; the button keeps one short name, the step in its tool tip.
    UndoItem->setIconText(QStringLiteral("Undo"));
    RedoItem->setIconText(QStringLiteral("Redo"));

    ToolBar->addAction(FileNewItem);
    ToolBar->addAction(FileOpenItem);
    ToolBar->addAction(FileSaveItem);
    ToolBar->addAction(FileSaveAsItem);
    ToolBar->addAction(Reload);
    ToolBar->addSeparator();
    ToolBar->addAction(CutItem);
    ToolBar->addAction(CopyItem);
    ToolBar->addAction(PasteItem);
    ToolBar->addSeparator();
    ToolBar->addAction(UndoItem);
    ToolBar->addAction(RedoItem);
    ToolBar->addSeparator();
    const auto move = [&](QStyle::StandardPixmap standard, const char* hint) {
        QAction* action = ToolBar->addAction(icon(standard), QString::fromLatin1(hint));
        action->setEnabled(false);
        return action;
    };
    MoveLeft = move(QStyle::SP_ArrowLeft, "Move Cells To Left");
    MoveRight = move(QStyle::SP_ArrowRight, "Move Cells To Right");
    MoveUp = move(QStyle::SP_ArrowUp, "Move Cells To Up");
    MoveDown = move(QStyle::SP_ArrowDown, "Move Cells To Down");

    const auto button = [this](QAction* action) {
        return qobject_cast<QToolButton*>(ToolBar->widgetForAction(action));
    };
    ToolNewButton = button(FileNewItem);
    ToolSaveButton = button(FileSaveItem);
    ToolSaveAsButton = button(FileSaveAsItem);
    ToolReloadButton = button(Reload);
}

QWidget* TMainForm::buildLeftPanel()
{
    auto* panel = new QWidget(m_body);
    panel->setObjectName(QStringLiteral("LeftPanel"));

    auto* fillBox = new QGroupBox(QStringLiteral("Characters to fill the cells"), panel);
    FillEdit = new QLineEdit(fillBox);
    NumOfCharsEdit = new QLineEdit(QStringLiteral("1"), fillBox);
    NumOfCharsEdit->setMaxLength(2);
    NumOfCharsEdit->setFixedWidth(32);
    Space = new QLineEdit(fillBox);
    Space->setMaxLength(1);
    Space->setFixedWidth(32);
    FinalCellValueLabel = new QLabel(QStringLiteral("-"), fillBox);
    FillButton = new QPushButton(QStringLiteral("Fill Cells"), fillBox);
    FillButton->setEnabled(false);
    auto* fill = new QGridLayout(fillBox);
    fill->addWidget(FillEdit, 0, 0, 1, 3);
    // The fields are named by their labels (the buddy relation), as screen readers read them.
    auto* countLabel = new QLabel(QStringLiteral("Number of characters in a cell:"), fillBox);
    countLabel->setBuddy(NumOfCharsEdit);
    fill->addWidget(countLabel, 1, 0, 1, 2);
    fill->addWidget(NumOfCharsEdit, 1, 2);
    auto* spaceLabel = new QLabel(QStringLiteral("Use this character as an empty one:"), fillBox);
    spaceLabel->setBuddy(Space);
    fill->addWidget(spaceLabel, 2, 0, 1, 2);
    fill->addWidget(Space, 2, 2);
    fill->addWidget(new QLabel(QStringLiteral("Final cell:"), fillBox), 3, 0);
    fill->addWidget(FinalCellValueLabel, 3, 1);
    fill->addWidget(FillButton, 3, 2, Qt::AlignRight);
    fill->setColumnStretch(1, 1);

    TabsBox = new QGroupBox(QStringLiteral("Tabs"), panel);
    FirstValue = hexEdit(TabsBox, 40);
    SecondValue = hexEdit(TabsBox, 40);
    lbl2 = new QLabel(QStringLiteral("**"), TabsBox);
    lbl3 = new QLabel(QStringLiteral("**"), TabsBox);
    chkLE = new QCheckBox(QStringLiteral("Invert"), TabsBox);
    AddTabButton = new QPushButton(QStringLiteral("Add Table Block(s)"), TabsBox);
    AddLexmoraButton = new QPushButton(QStringLiteral("Add Lexmora Codes"), TabsBox);
    AddOthers = new QPushButton(QStringLiteral("Add Extra List"), TabsBox);
    ChangeTabButton = new QPushButton(QStringLiteral("Change Type"), TabsBox);
    DeleteActiveButton = new QPushButton(QStringLiteral("Delete Active"), TabsBox);
    DelAllTabs = new QPushButton(QStringLiteral("Delete All"), TabsBox);
    for (QPushButton* button : {ChangeTabButton, DeleteActiveButton, DelAllTabs})
        button->setEnabled(false);
    auto* codes = new QHBoxLayout;
    codes->addWidget(FirstValue);
    codes->addWidget(lbl2);
    codes->addWidget(new QLabel(QStringLiteral("–"), TabsBox));
    codes->addWidget(SecondValue);
    codes->addWidget(lbl3);
    auto* tabs = new QGridLayout(TabsBox);
    tabs->addWidget(new QLabel(QStringLiteral("Type of the hexadecimal codes:"), TabsBox), 0, 0, 1, 2);
    tabs->addLayout(codes, 1, 0, 1, 2);
    tabs->addWidget(chkLE, 2, 0, 1, 2);
    tabs->addWidget(AddTabButton, 3, 0);
    tabs->addWidget(ChangeTabButton, 3, 1);
    tabs->addWidget(AddLexmoraButton, 4, 0);
    tabs->addWidget(DeleteActiveButton, 4, 1);
    tabs->addWidget(AddOthers, 5, 0);
    tabs->addWidget(DelAllTabs, 5, 1);

    auto* selectBox = new QGroupBox(QStringLiteral("Selecting the tab"), panel);
    SelectTab = new QComboBox(selectBox);
    SelectTab->setObjectName(QStringLiteral("SelectTab"));
    SelectTab->setEditable(true);
    SelectTab->setInsertPolicy(QComboBox::NoInsert);
    SelectTab->setCompleter(nullptr);
    SelectTab->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SelectTab->setMaxVisibleItems(20);
    auto* listView = new QListView(SelectTab);
    listView->setUniformItemSizes(true);
    SelectTab->setView(listView);
    m_selectorModel = new TabSelectorModel(m_table, SelectTab);
    SelectTab->setModel(m_selectorModel);
    connect(SelectTab, &QComboBox::activated, this, &TMainForm::SelectTabSelect);
    connect(SelectTab->lineEdit(), &QLineEdit::textEdited, this, &TMainForm::SelectTabChange);
    (new QVBoxLayout(selectBox))->addWidget(SelectTab);

    auto* codePageBox = new QGroupBox(QStringLiteral("Code page"), panel);
    CodePageButton = new QPushButton(QStringLiteral("Code Page"), codePageBox);
    (new QVBoxLayout(codePageBox))->addWidget(CodePageButton);

    auto* cellBox = new QGroupBox(QStringLiteral("Contents of the current cell"), panel);
    HexValueLabel = new QLabel(cellBox);
    TextValueLabel = new ElidedLabel(ElidedLabel::Cut::AtEnd, cellBox);
    TextValueLabel->setAutoFillBackground(true);
    QPalette tint = TextValueLabel->palette();
    tint.setColor(QPalette::Window, QColor(0xD8, 0xE4, 0xF8));
    TextValueLabel->setPalette(tint);
    TextValueLabel->hide();
    auto* cell = new QHBoxLayout(cellBox);
    cell->setSpacing(1);
    cell->addWidget(HexValueLabel);
    cell->addWidget(TextValueLabel);
    cell->addStretch();

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget* box : {static_cast<QWidget*>(fillBox), static_cast<QWidget*>(TabsBox), static_cast<QWidget*>(selectBox),
                         static_cast<QWidget*>(codePageBox), static_cast<QWidget*>(cellBox)})
        layout->addWidget(box);
    panel->setFixedWidth(std::max(kLeftPanelWidth, panel->sizeHint().width()));
    CodePageButton->setFixedWidth(panel->width() - 2 * codePageBox->layout()->contentsMargins().left() - 4);
    return panel;
}

QWidget* TMainForm::buildTabPage()
{
    QWidget* page = TabControl->page();
    GridImage = new TGridImage(page);
    GridImage->hide();

    LOkon = new QLabel(QStringLiteral("String Terminators"), page);
    Memookon = new QPlainTextEdit(page);
    LRazr = new QLabel(QStringLiteral("CRLF Codes"), page);
    Memorazr = new QPlainTextEdit(page);
    for (QPlainTextEdit* memo : {Memookon, Memorazr}) {
        memo->setFixedHeight(129);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    OtherMemo = new QPlainTextEdit(page);
    OtherMemo->setFixedHeight(273);
    OtherMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    OtherMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OtherMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QPlainTextEdit* memo : {Memookon, Memorazr, OtherMemo})
        connect(memo, &QPlainTextEdit::textChanged, this, &TMainForm::memoEdited);

    EmptyCellBox = new QGroupBox(QStringLiteral("Empty cells"), page);
    FirstC = hexEdit(EmptyCellBox, 4);
    SecondC = hexEdit(EmptyCellBox, 4);
    AddSpace = new QPushButton(QStringLiteral("Create"), EmptyCellBox);
    auto* empty = new QHBoxLayout(EmptyCellBox);
    empty->addWidget(FirstC);
    empty->addWidget(new QLabel(QStringLiteral("–"), EmptyCellBox));
    empty->addWidget(SecondC);
    empty->addWidget(AddSpace);
    for (QLineEdit* edit : {FirstC, SecondC}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_syncingTexts)
                m_document.setEmptyCellsRange(FirstC->text().toStdU16String(), SecondC->text().toStdU16String());
        });
    }

    for (QWidget* special : {static_cast<QWidget*>(LOkon), static_cast<QWidget*>(Memookon),
                             static_cast<QWidget*>(LRazr), static_cast<QWidget*>(Memorazr),
                             static_cast<QWidget*>(OtherMemo), static_cast<QWidget*>(EmptyCellBox)})
        special->hide();

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(GridImage);
    layout->addWidget(LOkon);
    layout->addWidget(Memookon);
    layout->addWidget(LRazr);
    layout->addWidget(Memorazr);
    layout->addWidget(OtherMemo);
    layout->addWidget(EmptyCellBox);
    layout->addStretch();
    return page;
}

void TMainForm::TntFormCreate()
{
    TrackBar1->setMaximum(std::max(kTrackBarMinimum, (screenWidth(this) - 10) / 17));
    fixTabRowHeight();
    FillCodePageList(CodePages);
    UpdateCodePageButton();

    std::error_code ec;
    if (std::filesystem::exists(m_configFile.toStdString(), ec)) {
        Settings settings;
        std::string error;
        if (readSettingsFile(m_configFile.toStdString(), settings, &error))
            applySettings(settings);
        else
            ShowWarning(QStringLiteral("The settings could not be read from \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(m_configFile), QString::fromStdString(error)));
    }

    // The window keeps the height of the unfolded panel, folded or not.
    const auto* bodyMargins = m_body->layout();
    const int bodyHeight = std::max(LeftPanel->sizeHint().height(), TabControl->parentWidget()->sizeHint().height())
                         + bodyMargins->contentsMargins().top() + bodyMargins->contentsMargins().bottom();
    m_body->setMinimumHeight(bodyHeight);
    ApplyCellWidth();   // folded, again: the height has only now been settled
    AssignClipboardShortcuts();

    if (!m_arguments.isEmpty() && !m_arguments.constFirst().isEmpty()) {
        // A name that is no file yet stays the table's name, for its first Save.
        const QString name = QFileInfo(m_arguments.constFirst()).absoluteFilePath();
        m_document.newTable(name.toStdU16String());
        if (QFileInfo::exists(name) || !offerRecovery(name))
            OpenTable(m_arguments.constFirst(), false);
    } else {
        (void)offerRecovery(QString());   // a table never saved
    }
    m_journalSync = new QTimer(this);
    m_journalSync->setSingleShot(true);
    m_journalSync->setInterval(1000);
    connect(m_journalSync, &QTimer::timeout, this, [this] { m_document.syncJournal(); });
}

void TMainForm::applySettings(const Settings& settings)
{
    move(settings.FormLeft, settings.FormTop);
    N14->setChecked(settings.OpenWithChoseCodepage);
    (settings.WriteInfoAboutCodepage == WriteCodePage::Always ? N11
     : settings.WriteInfoAboutCodepage == WriteCodePage::Never ? N13 : N12)->setChecked(true);
    m_document.options().writeCodePage = settings.WriteInfoAboutCodepage;
    LittleEndian1->setChecked(settings.LittleEndian);
    TCPStringList::SetDefaultCodePage(settings.DefaultCodePage);
    KeepLayoutItem->setChecked(settings.KeepLayout);
    {
        const QSignalBlocker quiet(TrackBar1);   // the width is applied once, after the panel is placed
        TrackBar1->setValue(settings.BarPosition);
    }
    const auto radio = [](ClipboardForm form, QAction* array, QAction* lines, QAction* positions) {
        (form == ClipboardForm::WithPositions ? positions : form == ClipboardForm::AsLines ? lines : array)
            ->setChecked(true);
    };
    radio(settings.insKeys, MenuAsArrayIns, MenuAsLinesIns, MenuWithPositionsIns);
    radio(settings.ctrlKeys, MenuAsArrayCtrl, MenuAsLinesCtrl, MenuWithPositionsCtrl);
    if (settings.HideLeftPanel)
        CollapseLeftPanel();
    m_recentTables = settings.recentTables;
    updateRecentTablesMenu();
}

Settings TMainForm::currentSettings() const
{
    Settings s;
    s.FormLeft = x();
    s.FormTop = y();
    s.OpenWithChoseCodepage = N14->isChecked();
    s.WriteInfoAboutCodepage = N11->isChecked() ? WriteCodePage::Always
                             : N13->isChecked() ? WriteCodePage::Never : WriteCodePage::IfLexmoraCodes;
    s.LittleEndian = LittleEndian1->isChecked();
    s.BarPosition = TrackBar1->value();
    const auto form = [](const QAction* lines, const QAction* positions) {
        return positions->isChecked() ? ClipboardForm::WithPositions
             : lines->isChecked() ? ClipboardForm::AsLines : ClipboardForm::AsArray;
    };
    s.insKeys = form(MenuAsLinesIns, MenuWithPositionsIns);
    s.ctrlKeys = form(MenuAsLinesCtrl, MenuWithPositionsCtrl);
    s.HideLeftPanel = m_folded;
    s.DefaultCodePage = TCPStringList::DefaultCodePage();
    s.KeepLayout = KeepLayoutItem->isChecked();
    s.recentTables = m_recentTables;
    return s;
}

bool TMainForm::TntFormClose()
{
    std::string error;
    if (!writeSettingsFile(m_configFile.toStdString(), currentSettings(), &error))
        ShowWarning(QStringLiteral("The settings could not be saved to \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(m_configFile), QString::fromStdString(error)));
    return askToSaveChanges();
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

void TMainForm::TrackBar1Change()
{
    ApplyCellWidth();
}

void TMainForm::ApplyCellWidth()
{
    const int tabLeft = kHandleWidth + kPanelSpacing + (m_folded ? 0 : LeftPanel->width() + kPanelSpacing);
    int w = TrackBar1->value();
    while (w > 1 && screenWidth(this) < 17 * w + 26 + tabLeft)
        --w;
    m_cellWidth = w;
    const int gridWidth = 17 * w + 16;
    TabControl->setFixedWidth(gridWidth + 10);
    for (QPlainTextEdit* memo : {Memookon, Memorazr, OtherMemo})
        memo->setFixedWidth(gridWidth);
    EmptyCellBox->setFixedWidth(gridWidth);
    GridImage->setCellWidth(w);
    fitWindowToContents();
}

// The client area ends at the tab row's right edge (with the body's margin), folded or not; the
// tool bar folds its surplus buttons behind its arrow and the status bar cuts its texts to fit.
void TMainForm::fitWindowToContents()
{
    // Settle the layouts from the inside out now, so the window has its new width on return.
    for (QWidget* level : {TabControl->page(), static_cast<QWidget*>(TabControl), TabControl->parentWidget(), m_body})
        level->layout()->activate();
    const int width = m_body->sizeHint().width();
    m_readingNotes->setMaximumWidth(width / 2);   // the file name keeps at least half the status bar
    setFixedSize(width, layout()->totalSizeHint().height());
}

// The tab row keeps the height of its tallest page whatever it shows, a block, a list or nothing,
// so that it and the "Cell width" group below it stay in place when the tab changes.
void TMainForm::fixTabRowHeight()
{
    QWidget* page = TabControl->page();
    const int spacing = page->layout()->spacing();
    const auto stacked = [spacing](std::initializer_list<const QWidget*> widgets) {
        int height = -spacing;
        for (const QWidget* widget : widgets)
            height += widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize()).height()
                    + spacing;
        return height;
    };
    page->setFixedHeight(std::max({stacked({GridImage}), stacked({LOkon, Memookon, LRazr, Memorazr}),
                                   stacked({OtherMemo, EmptyCellBox})}));
}

void TMainForm::ToCenter(QWidget& form)
{
    const QRect frame = frameGeometry();
    const QSize size = form.frameGeometry().size();
    form.move(frame.left() + (frame.width() - size.width()) / 2, frame.top() + (frame.height() - size.height()) / 2);
}

void TMainForm::UpdateCaption(bool saved)
{
    const QString fileName = QString::fromStdU16String(m_table.TableFileName);
    m_statusText->setFullText(QDir::toNativeSeparators(fileName));
    QString caption = QString::fromLatin1(kApplicationTitle);
    if (!fileName.isEmpty())
        caption += QStringLiteral(" - [%1]%2").arg(QFileInfo(fileName).fileName(),
                                                   saved ? QString() : QStringLiteral("*"));
    setWindowTitle(caption);
}

void TMainForm::UpdateFileCommands(bool modified)
{
    const bool hasTabs = m_table.tabCount() > 0;
    for (QAction* action : {FileNewItem, FileSaveItem, FileSaveAsItem})
        action->setEnabled(hasTabs);
    Reload->setEnabled(!m_table.TableFileName.empty());
    UpdateCaption(!modified);
}

void TMainForm::UpdateCodePageButton()
{
    if (m_table.CodePageIndex >= CodePages.size())
        return;
    const QString name = QString::fromStdU16String(CodePages[m_table.CodePageIndex].CodePageName);
    const QFontMetrics metrics(CodePageButton->font());
    const int room = CodePageButton->width() - 8;
    QString shown = name;
    if (metrics.horizontalAdvance(shown) > room) {
        const QString dots = QStringLiteral("...");
        while (!shown.isEmpty() && metrics.horizontalAdvance(shown + dots) > room)
            shown.chop(1);
        shown += dots;
    }
    CodePageButton->setText(shown);
    // The caption may be cut short; a screen reader gets the whole name.
    CodePageButton->setAccessibleName(QStringLiteral("Code page: ") + name);
}

int TMainForm::question(const QString& text, int buttons)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Confirmation"), text,
                    QMessageBox::StandardButtons(buttons), this);
    return m_dialogs->exec(box);
}

void TMainForm::ShowError(const QString& text)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, this);
    m_dialogs->exec(box);
}

void TMainForm::ShowWarning(const QString& text)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, this);
    m_dialogs->exec(box);
}

void TMainForm::ShowWarningFmt(const QString& format, const QStringList& arguments)
{
    QString text;
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()
            && (format[i + 1] == QLatin1Char('s') || format[i + 1] == QLatin1Char('d'))) {
            text += next < arguments.size() ? arguments[next++] : QString();
            ++i;
        } else {
            text += format[i];
        }
    }
    ShowWarning(text);
}

QString TMainForm::RemoveLineBreaks(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

ModalResult TMainForm::ConfirmLostCharacters(const TLCA& lost, bool closing)
{
    QApplication::beep();
    LostCharactersDialog dialog(lost, closing, this);
    if (const QScreen* screen = this->screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    const int result = m_dialogs->exec(dialog);
    return result == int(ModalResult::Yes) ? ModalResult::Yes
         : result == int(ModalResult::No) ? ModalResult::No : ModalResult::Cancel;
}

void TMainForm::AboutItemClick()
{
    TForm1 about(this);
    m_dialogs->exec(about);
}

} // namespace tabrix
