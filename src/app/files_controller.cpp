#include "app/files_controller.h"

#include "app/default_code_page_dialog.h"
#include "app/elided_label.h"
#include "app/grid_controller.h"
#include "app/kept_lines_dialog.h"
#include "app/tables_dialog.h"
#include "app/opening_status.h"
#include "app/reopen_dialog.h"
#include "app/table_file_watcher.h"
#include "app/tabs_controller.h"
#include "app/window_dialogs.h"
#include "app/window_messages.h"
#include "document/table_document.h"
#include "text/cp_string_list.h"
#include "use/byte_order.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <utility>

namespace tabrix {

namespace {

const QString kTableFilter = QStringLiteral("Tables (*.tbl);;All files (*)");

// The file layer reports "cannot read 'x': reason"; a message box shows it as a sentence.
QString sentence(const std::string& error)
{
    QString text = QString::fromStdString(error);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

constexpr int kLongestShownPath = 480;   // pixels; longer paths lose their middle

// "~/games/font.tbl" for a table in the home folder; the whole path otherwise.
QString shownPath(const QString& file)
{
    QString shown = QDir::toNativeSeparators(file);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (home.size() > 1 && shown.startsWith(home + QDir::separator()))
        shown = QLatin1Char('~') + shown.mid(home.size());
    return shown;
}

constexpr int kNoteMilliseconds = 15000;

// The local files among the dragged items, in their order; folders and web addresses do not count.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir())
            files << url.toLocalFile();
    }
    return files;
}

// Takes drags of files wherever they land on the window: the text fields and memos would
// otherwise take a file's address as text to insert.
class TableDropFilter : public QObject {
public:
    explicit TableDropFilter(FilesController* files, QObject* parent)
        : QObject(parent)
        , m_files(files)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedFiles(drag->mimeData()).isEmpty())
                break;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = droppedFiles(drop->mimeData());
            if (files.isEmpty())
                break;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // Opening may ask to save first; the file manager is not kept waiting for the answer.
            QMetaObject::invokeMethod(
                m_files, [owner = m_files, files] { owner->openDroppedFiles(files); }, Qt::QueuedConnection);
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FilesController* m_files;
};

} // namespace

FilesController::FilesController(TableDocument& document, WindowMessages& messages, GridController& grid,
                                 TabsController& tabs, const TCodePageList& codePages, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_table(document.table())
    , m_messages(messages)
    , m_grid(grid)
    , m_tabs(tabs)
    , m_codePages(codePages)
{
    buildActions(window);
    buildOptions(window);
    buildStatusNotes();
    m_fileWatcher = new TableFileWatcher(this);
    connect(m_fileWatcher, &TableFileWatcher::fileChanged, this, &FilesController::offerReload);
    m_journalSync = new QTimer(this);
    m_journalSync->setSingleShot(true);
    m_journalSync->setInterval(1000);
    connect(m_journalSync, &QTimer::timeout, this, [this] { m_document.syncJournal(); });
    m_document.addObserver(this);
}

FilesController::~FilesController()
{
    m_document.removeObserver(this);
}

void FilesController::buildActions(QWidget* window)
{
    const auto action = [this](const QString& text, const QString& tip, void (FilesController::*run)()) {
        auto* item = new QAction(text, this);
        item->setToolTip(tip);
        connect(item, &QAction::triggered, this, run);
        return item;
    };
    // Alt and the underlined letter reach each command from the keyboard.
    FileNewItem = action(QStringLiteral("&New"), QStringLiteral("New"), &FilesController::FileNewItemClick);
    FileNewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    FileOpenItem = action(QStringLiteral("&Open"), QStringLiteral("Open"), &FilesController::FileOpenItemClick);
    FileOpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSaveItem = action(QStringLiteral("&Save"), QStringLiteral("Save"), &FilesController::FileSaveItemClick);
    FileSaveItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAsItem =
        action(QStringLiteral("Save &As..."), QStringLiteral("Save As..."), &FilesController::FileSaveAsItemClick);
    Reload = action(QStringLiteral("Reopen"), QStringLiteral("Reload (Ctrl+R)"), &FilesController::ReloadClick);
    Reload->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Reload->setIconText(QStringLiteral("Reload"));
    ReopenWithItem = action(QStringLiteral("Reopen With Code Page..."),
                            QStringLiteral("Read the table again in a code page and byte order you choose"),
                            &FilesController::ReopenWithCodePageClick);
    for (QAction* item : {FileNewItem, FileSaveItem, FileSaveAsItem, Reload, ReopenWithItem})
        item->setEnabled(false);
    FileExitItem = new QAction(QStringLiteral("E&xit"), this);
    connect(FileExitItem, &QAction::triggered, window, &QWidget::close);
    KeptLinesItem = new QAction(QStringLiteral("Kept Lines..."), this);
    KeptLinesItem->setEnabled(false);
    connect(KeptLinesItem, &QAction::triggered, this, &FilesController::showKeptLines);
    TablesItem = new QAction(QStringLiteral("Tables in This File..."), this);
    TablesItem->setEnabled(false);
    connect(TablesItem, &QAction::triggered, this, &FilesController::showTables);

    SaveAsDialectMenu = new QMenu(QStringLiteral("Save As Dialect"), window);
    for (const TableDialect dialect : kTableDialects) {
        QAction* item = SaveAsDialectMenu->addAction(QString::fromStdU16String(std::u16string(dialectTitle(dialect))) + QStringLiteral("..."));
        connect(item, &QAction::triggered, this, [this, dialect] { saveAsDialect(dialect); });
    }
    SaveAsDialectMenu->setEnabled(false);

    RecentTablesMenu = new QMenu(QStringLiteral("Recent Tables"), window);
    RecentTablesMenu->setToolTipsVisible(true);
    ClearRecentItem = new QAction(QStringLiteral("Clear List"), this);
    connect(ClearRecentItem, &QAction::triggered, this, &FilesController::ClearRecentClick);
    updateRecentTablesMenu();
}

void FilesController::buildOptions(QWidget* window)
{
    const auto option = [this](const char* text) {
        auto* item = new QAction(QString::fromUtf8(text), this);
        item->setCheckable(true);
        return item;
    };
    // The items change the document's options; they show them as the document tells (optionsChanged).
    const auto setOption = [this](auto change) {
        TableOptions options = m_document.options();
        change(options);
        m_document.setOptions(options);
    };
    N14 = option("Use Selected Code Page");
    connect(N14, &QAction::toggled, this,
            [setOption](bool on) { setOption([on](TableOptions& o) { o.useSelectedCodePage = on; }); });
    LittleEndian1 = option("Code Format - Little-endian");
    // The order of the tables whose file shows none. A table read from a file keeps the order its
    // file showed (the document's option is the open table's order); a new table takes this one.
    LittleEndian1->setToolTip(QStringLiteral("The byte order of codes of two bytes or more when the table's file "
                                             "does not show it"));
    connect(LittleEndian1, &QAction::toggled, this, [this, setOption](bool on) {
        m_littleEndianOption = on;
        if (m_document.readCodePage() == 0)
            setOption([on](TableOptions& o) { o.littleEndian = on; });
    });
    DefaultCodePageItem = new QAction(QStringLiteral("Default Code Page..."), this);
    connect(DefaultCodePageItem, &QAction::triggered, this, [this] {
        if (const std::uint16_t chosen = chooseDefaultCodePage(m_messages.dialogs(), m_messages.window(), m_codePages,
                                                               TCPStringList::DefaultCodePage()))
            TCPStringList::SetDefaultCodePage(chosen);
    });
    m_writeCodePageGroup = new QActionGroup(this);
    N11 = option("Always");
    N12 = option("If There Are Lexmora Codes");
    N13 = option("Never");
    for (QAction* item : {N11, N12, N13})
        m_writeCodePageGroup->addAction(item);
    connect(m_writeCodePageGroup, &QActionGroup::triggered, this, [this, setOption](QAction* chosen) {
        const WriteCodePage when = chosen == N11 ? WriteCodePage::Always
                                 : chosen == N13 ? WriteCodePage::Never : WriteCodePage::IfLexmoraCodes;
        setOption([when](TableOptions& o) { o.writeCodePage = when; });
    });
    KeepLayoutItem = option("Keep the File's Layout");
    KeepLayoutItem->setToolTip(QStringLiteral("Save keeps the file's lines, their order and line breaks, and the "
                                              "lines that are not table entries; only what changed is written anew"));
    connect(KeepLayoutItem, &QAction::toggled, this,
            [setOption](bool on) { setOption([on](TableOptions& o) { o.keepLayout = on; }); });
    // "Table Dialect": Auto finds each file's from its lines; a dialect chosen reads every file in it.
    DialectMenu = new QMenu(QStringLiteral("Table Dialect"), window);
    m_dialectGroup = new QActionGroup(this);
    const auto dialectItem = [&](const QString& text, std::optional<TableDialect> dialect) {
        QAction* item = option(text.toUtf8().constData());
        item->setData(dialect ? QString::fromLatin1(dialectName(*dialect).data()) : QString());
        m_dialectGroup->addAction(item);
        DialectMenu->addAction(item);
        connect(item, &QAction::triggered, this, [setOption, dialect] {
            setOption([dialect](TableOptions& o) { o.dialect = dialect; });
        });
    };
    dialectItem(QStringLiteral("Auto"), std::nullopt);
    for (const TableDialect dialect : kTableDialects)
        dialectItem(QString::fromStdU16String(std::u16string(dialectTitle(dialect))), dialect);
    mirrorOptions();
}

void FilesController::optionsChanged()
{
    mirrorOptions();
    // Only with the layout kept does Save keep the lines that are not entries: the notes say it anew.
    if (std::exchange(m_keepLayoutShown, m_document.options().keepLayout) != m_document.options().keepLayout)
        showFileFacts();
}

void FilesController::mirrorOptions()
{
    const TableOptions& options = m_document.options();
    for (const auto& [item, on] : {std::pair{N14, options.useSelectedCodePage}, std::pair{LittleEndian1, m_littleEndianOption},
                                   std::pair{KeepLayoutItem, options.keepLayout}}) {
        const QSignalBlocker quiet(item);
        item->setChecked(on);
    }
    (options.writeCodePage == WriteCodePage::Always  ? N11
     : options.writeCodePage == WriteCodePage::Never ? N13 : N12)->setChecked(true);
    const QString dialect = options.dialect ? QString::fromLatin1(dialectName(*options.dialect).data()) : QString();
    for (QAction* item : m_dialectGroup->actions())
        item->setChecked(item->data().toString() == dialect);
}

void FilesController::buildStatusNotes()
{
    IgnoredLinesText = new ElidedLabel(ElidedLabel::Cut::AtEnd);
    IgnoredLinesText->setObjectName(QStringLiteral("IgnoredLinesLabel"));
    IgnoredLinesText->hide();
    KeptLinesButton = new QToolButton;
    KeptLinesButton->setObjectName(QStringLiteral("KeptLinesButton"));
    KeptLinesButton->setAutoRaise(true);
    KeptLinesButton->setToolTip(QStringLiteral("Lines of the file that are not table entries: Save keeps them as "
                                               "they stand. Click to see them."));
    KeptLinesButton->hide();
    connect(KeptLinesButton, &QToolButton::clicked, this, &FilesController::showKeptLines);
    TablesButton = new QToolButton;
    TablesButton->setObjectName(QStringLiteral("TablesButton"));
    TablesButton->setAutoRaise(true);
    TablesButton->setToolTip(QStringLiteral("The file holds several tables: the grid shows the first. "
                                            "Click to see the others."));
    TablesButton->hide();
    connect(TablesButton, &QToolButton::clicked, this, &FilesController::showTables);
    OpeningNote = new OpeningStatus;
    connect(OpeningNote, &OpeningStatus::reopenInOtherByteOrder, this, [this] {
        if (!m_document.modified() || m_messages.question(QStringLiteral("You will lose your changes, continue?"),
                                                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            // This table only: the option stays for the tables whose file shows no order.
            reopenAndRemember({m_document.readCodePage(), !m_document.readLittleEndian()});
        }
    });
}

void FilesController::applySettings(const Settings& settings)
{
    TableOptions options = m_document.options();
    options.useSelectedCodePage = settings.OpenWithChoseCodepage;
    options.writeCodePage = settings.WriteInfoAboutCodepage;
    m_littleEndianOption = settings.LittleEndian;
    if (m_document.readCodePage() == 0)
        options.littleEndian = settings.LittleEndian;
    options.keepLayout = settings.KeepLayout;
    options.dialect = dialectNamed(settings.Dialect);
    m_document.setOptions(options);
    TCPStringList::SetDefaultCodePage(settings.DefaultCodePage);
    m_recentTables = settings.recentTables;
    m_tableReadings = settings.tableReadings;
    updateRecentTablesMenu();
}

void FilesController::collectSettings(Settings& settings) const
{
    const TableOptions& options = m_document.options();
    settings.OpenWithChoseCodepage = options.useSelectedCodePage;
    settings.WriteInfoAboutCodepage = options.writeCodePage;
    settings.LittleEndian = m_littleEndianOption;
    settings.DefaultCodePage = TCPStringList::DefaultCodePage();
    settings.KeepLayout = options.keepLayout;
    settings.Dialect = options.dialect ? std::string(dialectName(*options.dialect)) : std::string("auto");
    settings.recentTables = m_recentTables;
    settings.tableReadings = m_tableReadings;
}

void FilesController::start(const QStringList& arguments)
{
    if (!arguments.isEmpty() && !arguments.constFirst().isEmpty()) {
        // A name that is no file yet stays the table's name, for its first Save.
        const QString name = QFileInfo(arguments.constFirst()).absoluteFilePath();
        m_document.newTable(name.toStdU16String());
        if (QFileInfo::exists(name) || !offerRecovery(name))
            OpenTable(arguments.constFirst(), false);
    } else {
        (void)offerRecovery(QString());   // a table never saved
    }
}

// The file, the code page, the saved mark or the history changed.
void FilesController::documentChanged()
{
    const bool hasTabs = m_table.tabCount() > 0;
    for (QAction* item : {FileNewItem, FileSaveItem, FileSaveAsItem})
        item->setEnabled(hasTabs);
    SaveAsDialectMenu->setEnabled(hasTabs);
    Reload->setEnabled(!m_table.TableFileName.empty());
    ReopenWithItem->setEnabled(!m_table.TableFileName.empty() && std::filesystem::exists(m_table.TableFileName));
    // What was journaled reaches the disk within a second, however long the typing goes on.
    if (!m_journalSync->isActive() && m_document.journaling())
        m_journalSync->start();
}

bool FilesController::askToSaveChanges()
{
    if (!m_document.modified())
        return true;
    switch (m_messages.question(QStringLiteral("Save table before closing?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveForClose();
    case QMessageBox::No: return true;
    default: return false;
    }
}

void FilesController::showFileFacts()
{
    // Lines the layout keeps as they stand need no warning; the button shows them.
    const std::size_t count = m_document.ignoredLinesSaveRemoves();
    IgnoredLinesText->setFullText(
        count == 1 ? QStringLiteral("1 line of the file is not a table entry and is not kept")
                   : QStringLiteral("%1 lines of the file are not table entries and are not kept").arg(count));
    IgnoredLinesText->setVisible(count > 0);

    const std::vector<KeptLine> kept = m_document.keptLines();
    KeptLinesButton->setText(kept.size() == 1 ? QStringLiteral("1 kept line")
                                              : QStringLiteral("%1 kept lines").arg(kept.size()));
    KeptLinesButton->setVisible(!kept.empty());
    KeptLinesItem->setEnabled(!kept.empty());
    if (m_keptLinesDialog)
        m_keptLinesDialog->setLines(kept, QString::fromStdU16String(m_table.TableFileName));

    showTableCount();
    OpeningNote->showUndefinedBytes(m_document.undefinedBytes(), m_document.readCodePage());
    m_fileWatcher->watch(QString::fromStdU16String(m_table.TableFileName));
    m_reloadOffered = {};
}

void FilesController::showTableCount()
{
    const std::size_t count = m_table.furtherTables().size() + 1;
    TablesButton->setText(QStringLiteral("%1 tables").arg(count));
    TablesButton->setVisible(count > 1);
    TablesItem->setEnabled(count > 1);
    if (m_tablesDialog)
        m_tablesDialog->setTables(m_table);
}

void FilesController::specialCodesChanged()
{
    showTableCount();
}

void FilesController::showTables()
{
    if (!m_tablesDialog)
        m_tablesDialog = new TablesDialog(m_messages.window());
    m_tablesDialog->setTables(m_table);
    m_messages.dialogs().show(*m_tablesDialog);
}

void FilesController::showKeptLines()
{
    if (!m_keptLinesDialog)
        m_keptLinesDialog = new KeptLinesDialog(m_messages.window());
    m_keptLinesDialog->setLines(m_document.keptLines(), QString::fromStdU16String(m_table.TableFileName));
    m_messages.dialogs().show(*m_keptLinesDialog);
}

bool FilesController::confirmWritingUndefinedBytes()
{
    const std::size_t count = m_document.undefinedBytes();
    if (count == 0)
        return true;
    const QString codePage = QString::number(m_document.readCodePage());
    const QString text = count == 1
        ? QStringLiteral("The file has 1 byte sequence that code page %1 does not define. Saving will write a "
                         "replacement character in its place.").arg(codePage)
        : QStringLiteral("The file has %1 byte sequences that code page %2 does not define. Saving will write "
                         "replacement characters in their place.").arg(QString::number(count), codePage);
    return m_messages.question(text, QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
}

bool FilesController::confirmOverwritingChangedFile(const QString& fileName)
{
    if (QFileInfo(fileName) != QFileInfo(QString::fromStdU16String(m_table.TableFileName))
        || !m_document.changedOnDisk())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirmation"),
                    QStringLiteral("The file has changed on disk since it was opened. Overwrite it?"),
                    QMessageBox::NoButton, m_messages.window());
    QPushButton* overwrite = box.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton(QStringLiteral("Reload"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    m_messages.dialogs().exec(box);
    if (box.clickedButton() == reload)
        OpenTable(fileName, false);
    return box.clickedButton() == overwrite;
}

void FilesController::offerReload()
{
    // Our own saves leave the stamp as the document took it; changes with unsaved work wait for Save.
    const QString fileName = QString::fromStdU16String(m_table.TableFileName);
    if (fileName.isEmpty() || m_document.modified() || !m_document.changedOnDisk())
        return;
    if (QApplication::activeModalWidget() != nullptr) {   // not on top of another question
        QTimer::singleShot(500, this, &FilesController::offerReload);
        return;
    }
    const FileStamp now = FileStamp::of(fileName.toStdU16String());
    if (now == m_reloadOffered)
        return;
    m_reloadOffered = now;
    if (m_messages.question(QStringLiteral("%1 has changed on disk. Reload it?").arg(QFileInfo(fileName).fileName()),
                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        OpenTable(fileName, false);
}

bool FilesController::confirmRemovingIgnoredLines(const QString& fileName)
{
    const std::size_t count = m_document.ignoredLinesSaveRemoves();
    if (count == 0 || QFileInfo(fileName) != QFileInfo(QString::fromStdU16String(m_document.ignoredLinesFile())))
        return true;
    const QString text = count == 1
        ? QStringLiteral("The file has 1 line that is not a table entry. Saving will remove it from the file.")
        : QStringLiteral("The file has %1 lines that are not table entries. Saving will remove them from the file.")
              .arg(count);
    return m_messages.question(text, QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
}

bool FilesController::confirmLeavingOutExtraLines()
{
    // Lines typed or pasted into the Extra List that are no table lines cannot go into the file.
    const std::size_t leftOut = m_table.ExtraListTabIndex() == -1 ? 0 : ExtraListLinesLeftOut(m_table.OtherMemo());
    if (leftOut == 0)
        return true;
    const QString text = leftOut == 1
        ? QStringLiteral("The Extra List has 1 line that is not a table entry. Saving will leave it out of the file.")
        : QStringLiteral("The Extra List has %1 lines that are not table entries. Saving will leave them out of the file.")
              .arg(leftOut);
    return m_messages.question(text, QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
}

bool FilesController::OpenTable(const QString& fileName, bool askToSave, std::optional<ReadChoice> choice)
{
    const std::filesystem::path path(fileName.toStdU16String());
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        m_messages.error(QStringLiteral("File not found."));
        return false;
    }
    if (askToSave && !askToSaveChanges())
        return false;
    if (offerRecovery(fileName))
        return true;

    // A file the user chose a reading for is read so until another is chosen.
    if (!choice) {
        const std::string absolute = QFileInfo(fileName).absoluteFilePath().toStdString();
        const auto remembered = std::find_if(m_tableReadings.begin(), m_tableReadings.end(),
                                             [&](const TableReading& r) { return r.file == absolute; });
        if (remembered != m_tableReadings.end())
            choice = ReadChoice{remembered->codePage, remembered->littleEndian};
    }
    const bool selected = m_table.options.useSelectedCodePage && m_table.CodePageIndex < m_codePages.size();
    OpenOptions options{selected ? m_codePages[m_table.CodePageIndex].CodePage : std::uint16_t(0),
                        m_littleEndianOption, m_table.options.dialect};
    if (choice) {
        if (choice->codePage != 0)
            options.codePage = choice->codePage;
        if (choice->littleEndian) {
            options.littleEndian = *choice->littleEndian;
            options.forceByteOrder = true;
        }
    }
    std::string error;
    if (!m_document.open(path, options, &error)) {
        m_messages.error(sentence(error));
        return false;
    }
    if (options.codePage == 0 || (choice && choice->codePage != 0)) {
        if (const int index = codePageIndex(m_codePages, m_document.readCodePage()); index >= 0)
            m_document.setCodePageIndexQuietly(static_cast<std::uint16_t>(index));
    }
    showOpenedTable();
    return true;
}

void FilesController::showOpenedTable()
{
    showFileFacts();
    OpeningNote->showOpened(m_document.readCodePage(), m_document.readCodePageFoundBy(), byteOrderBlocks(m_table),
                            m_document.readLittleEndian(), m_document.readByteOrderFoundBy());
    m_tabs.ShowActiveTab(true);
    m_grid.UpdateCellInfo(m_grid.currentCell());
    rememberTable(QString::fromStdU16String(m_table.TableFileName));
}

bool FilesController::offerRecovery(const QString& fileName)
{
    const std::u16string name = fileName.isEmpty() ? std::u16string() : QFileInfo(fileName).absoluteFilePath().toStdU16String();
    const std::optional<FoundJournal> found = findJournal(m_document.journalFolder(), name);
    if (!found)
        return false;
    const QString shown = fileName.isEmpty() ? QStringLiteral("an untitled table") : QFileInfo(fileName).fileName();
    QString text = QStringLiteral("Tabrix was closed without saving %1. Recover the unsaved changes?").arg(shown);
    if (found->fileChanged)
        text += found->base.bytes
            ? QStringLiteral("\n\nThe file has changed on disk since. The changes are recovered onto the file as it "
                             "was when they were made; Save then asks before overwriting the new one.")
            : QStringLiteral("\n\nThe file has changed on disk since, and the unsaved changes cannot be matched to it.");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text, QMessageBox::NoButton, m_messages.window());
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    m_messages.dialogs().exec(box);
    if (box.clickedButton() == discard) {
        std::error_code ec;
        std::filesystem::remove(found->path, ec);
        return false;
    }
    if (box.clickedButton() != recover)
        return false;   // closed: asked again at the next start

    TableDocument::Recovered result;
    std::string error;
    if (!m_document.recover(*found, result, &error)) {
        m_messages.error(sentence(error));
        return false;
    }
    showOpenedTable();
    if (result.lost > 0)
        m_messages.warning(result.lost == 1
                        ? QStringLiteral("The last change could not be recovered: the journal was cut short or damaged.")
                        : QStringLiteral("The last %1 changes could not be recovered: the journal was cut short or "
                                         "damaged.").arg(result.lost));
    return true;
}

bool FilesController::saveTableAs(const QString& fileName, bool closing)
{
    if (m_table.CodePageIndex >= m_codePages.size())
        return false;
    if (!confirmOverwritingChangedFile(fileName) || !confirmRemovingIgnoredLines(fileName)
        || !confirmLeavingOutExtraLines() || !confirmWritingUndefinedBytes())
        return false;
    std::string error;
    const std::uint16_t codePage = m_codePages[m_table.CodePageIndex].CodePage;
    const SaveOutcome outcome = m_document.save(
        fileName.toStdU16String(), codePage, closing,
        [this, codePage](TLCA& lost, bool asClosing) { return m_messages.confirmLostCharacters(lost, asClosing, codePage); },
        &error);
    if (outcome == SaveOutcome::Failed)
        m_messages.error(sentence(error));
    if (outcome == SaveOutcome::Saved)
        rememberTable(QString::fromStdU16String(m_table.TableFileName));
    showFileFacts();
    return outcome == SaveOutcome::Saved || outcome == SaveOutcome::Declined;
}

QString FilesController::chooseSaveName()
{
    const QString current = QString::fromStdU16String(m_table.TableFileName);
    return m_messages.dialogs().saveFileName(m_messages.window(), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                                   kTableFilter, QStringLiteral("tbl"));
}

bool FilesController::SaveForClose()
{
    if (!m_table.TableFileName.empty())
        return saveTableAs(QString::fromStdU16String(m_table.TableFileName), true);
    const QString fileName = chooseSaveName();
    if (fileName.isEmpty())
        return false;
    return saveTableAs(fileName, true);
}

void FilesController::FileNewItemClick()
{
    if (!askToSaveChanges())
        return;
    m_document.newTable();
    if (m_document.options().littleEndian != m_littleEndianOption) {
        TableOptions options = m_document.options();
        options.littleEndian = m_littleEndianOption;
        m_document.setOptions(options);
    }
    showFileFacts();
    OpeningNote->clear();
    m_grid.UpdateCellInfo(-1);
    m_tabs.ShowActiveTab(true);
}

void FilesController::FileOpenItemClick()
{
    const QString current = QString::fromStdU16String(m_table.TableFileName);
    const QString fileName = m_messages.dialogs().openFileName(
        m_messages.window(), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(), kTableFilter);
    if (!fileName.isEmpty())
        OpenTable(fileName, true);
}

void FilesController::FileSaveItemClick()
{
    QString fileName = QString::fromStdU16String(m_table.TableFileName);
    if (fileName.isEmpty())
        fileName = chooseSaveName();
    if (!fileName.isEmpty())
        (void)saveTableAs(fileName, false);
}

void FilesController::FileSaveAsItemClick()
{
    const QString fileName = chooseSaveName();
    if (!fileName.isEmpty())
        (void)saveTableAs(fileName, false);
}

void FilesController::saveAsDialect(TableDialect dialect)
{
    const QString fileName = chooseSaveName();
    if (fileName.isEmpty())
        return;
    const std::vector<DialectLoss> losses = m_document.dialectLosses(dialect);
    if (!losses.empty()) {
        // Nothing is left out unasked: the translator sees what goes, by line, before anything changes.
        constexpr std::size_t kShown = 10;
        QString list;
        for (std::size_t k = 0; k < losses.size() && k < kShown; ++k) {
            list += QStringLiteral("\n");
            if (losses[k].line > 0)
                list += QStringLiteral("Line %1: ").arg(losses[k].line);
            list += QString::fromStdU16String(losses[k].what);
        }
        if (losses.size() > kShown)
            list += QStringLiteral("\n... and %1 more").arg(losses.size() - kShown);
        const QString title = QString::fromStdU16String(std::u16string(dialectTitle(dialect)));
        const QString intro =
            losses.size() == 1 ? QStringLiteral("The %1 dialect cannot say this of the table:").arg(title)
                               : QStringLiteral("The %1 dialect cannot say these %2 things of the table:").arg(title).arg(losses.size());
        const QString text = intro + list + QStringLiteral("\n\nSave without them?");
        if (m_messages.question(text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    m_document.setDialect(dialect);
    (void)saveTableAs(fileName, false);
}

void FilesController::ReopenWithCodePageClick()
{
    if (m_table.TableFileName.empty())
        return;
    if (m_document.modified()
        && m_messages.question(QStringLiteral("You will lose your changes, continue?"), QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const std::uint16_t current = m_document.readCodePage() != 0 ? m_document.readCodePage()
                                : m_table.CodePageIndex < m_codePages.size() ? m_codePages[m_table.CodePageIndex].CodePage
                                                                             : TCPStringList::DefaultCodePage();
    ReopenDialog dialog(m_codePages, current, m_document.readLittleEndian(), m_messages.window());
    if (m_messages.dialogs().exec(dialog) != QDialog::Accepted)
        return;
    reopenAndRemember({dialog.codePage(), dialog.littleEndian()});
}

bool FilesController::reopenAndRemember(const ReadChoice& choice)
{
    const QString fileName = QString::fromStdU16String(m_table.TableFileName);
    if (!OpenTable(fileName, false, choice))
        return false;
    rememberTableReading(m_tableReadings,
                         {QFileInfo(fileName).absoluteFilePath().toStdString(), choice.codePage, choice.littleEndian});
    return true;
}

void FilesController::ReloadClick()
{
    if (!m_document.modified())
        return;
    if (m_messages.question(QStringLiteral("You will lose your changes, continue?"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        OpenTable(QString::fromStdU16String(m_table.TableFileName), false);
}


void FilesController::updateRecentTablesMenu()
{
    // The entry being chosen may be the caller: the old entries go once its signal is over.
    for (QAction* old : RecentTablesMenu->actions()) {
        RecentTablesMenu->removeAction(old);
        if (old != ClearRecentItem)
            old->deleteLater();
    }
    const QFontMetrics metrics(RecentTablesMenu->font());
    int number = 0;
    for (const std::string& file : m_recentTables.files()) {
        const QString path = QString::fromStdString(file);
        QString text = metrics.elidedText(shownPath(path), Qt::ElideMiddle, kLongestShownPath);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++number;
        // The first nine get a mnemonic digit, as is usual for such lists.
        QAction* item = RecentTablesMenu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(text)
                                                                : QStringLiteral("%1 %2").arg(number).arg(text));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { RecentTableClick(path); });
    }
    RecentTablesMenu->addSeparator();
    RecentTablesMenu->addAction(ClearRecentItem);
    ClearRecentItem->setEnabled(!m_recentTables.empty());
    RecentTablesMenu->menuAction()->setEnabled(!m_recentTables.empty());
}

void FilesController::rememberTable(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    m_recentTables.add(QFileInfo(fileName).absoluteFilePath().toStdString());
    updateRecentTablesMenu();
}

void FilesController::RecentTableClick(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        m_recentTables.remove(fileName.toStdString());
        updateRecentTablesMenu();
        m_messages.warning(QStringLiteral("The table \"%1\" no longer exists; it has been removed from the recent tables.")
                        .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    OpenTable(fileName, true);
}

void FilesController::ClearRecentClick()
{
    m_recentTables.clear();
    updateRecentTablesMenu();
}

void FilesController::acceptDroppedTables(QWidget* window)
{
    auto* filter = new TableDropFilter(this, this);
    window->setAcceptDrops(true);
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(filter);
    }
}

void FilesController::openDroppedFiles(const QStringList& files)
{
    if (files.isEmpty() || !OpenTable(files.constFirst(), true) || files.size() < 2)
        return;
    const QString note = QStringLiteral("%1 files were dropped; only the first, \"%2\", was opened.")
                             .arg(files.size())
                             .arg(QFileInfo(files.constFirst()).fileName());
    // A note that opening left (about the file's contents) stays in front of this one.
    const QString earlier = m_messages.currentNote();
    m_messages.note(earlier.isEmpty() ? note : earlier + QStringLiteral("  ") + note, kNoteMilliseconds);
}

} // namespace tabrix
