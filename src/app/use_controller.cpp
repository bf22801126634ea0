#include "app/use_controller.h"

#include "app/tabs_controller.h"
#include "app/window_dialogs.h"
#include "app/window_messages.h"
#include "document/table_document.h"
#include "use/table_file.h"
#include "use/ui/check_table_dialog.h"
#include "use/ui/compress_script_dialog.h"
#include "use/ui/find_in_data_dialog.h"
#include "use/ui/test_on_file_dialog.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <utility>

namespace tabrix {

UseController::UseController(TableDocument& document, WindowMessages& messages, TabsController& tabs,
                             QString programDir, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_table(document.table())
    , m_messages(messages)
    , m_tabs(tabs)
    , m_programDir(std::move(programDir))
{
    CheckTableItem = new QAction(QStringLiteral("Check Table..."), this);
    TestOnFileItem = new QAction(QStringLiteral("Test on File..."), this);
    FindInDataItem = new QAction(QStringLiteral("Find in Game Data..."), this);
    CompressScriptItem = new QAction(QStringLiteral("Compress Script..."), this);
    connect(CheckTableItem, &QAction::triggered, this, &UseController::CheckTableClick);
    connect(TestOnFileItem, &QAction::triggered, this, &UseController::TestOnFileClick);
    connect(FindInDataItem, &QAction::triggered, this, &UseController::FindInDataClick);
    connect(CompressScriptItem, &QAction::triggered, this, &UseController::CompressScriptClick);
    m_document.addObserver(this);
}

UseController::~UseController()
{
    m_document.removeObserver(this);
    // The dialogs work on the document (a search may be running): they go with their controller.
    delete m_findDataDialog;
    delete m_compressDialog;
    delete m_testDialog;
    delete m_checkDialog;
}

// An unchanged table is checked together with its file's lines, so that the lines the reader left
// out are listed and every finding names its line.
std::vector<Finding> UseController::checkOpenTable() const
{
    TableFile file;
    return m_document.fileLines(file) ? checkTable(m_table, &file) : checkTable(m_table);
}

void UseController::CheckTableClick()
{
    if (m_checkDialog) {
        m_checkDialog->checkAgain();
    } else {
        m_checkDialog = new CheckTableDialog([this] { return checkOpenTable(); }, m_messages.window());
        connect(m_checkDialog, &CheckTableDialog::findingChosen, this, [this](int tab, int cell) {
            if (tab < 0 || tab >= m_table.tabCount())
                return;
            CellSet chosen;
            if (cell >= 0 && m_table.isBlockTab(tab))
                chosen.set(static_cast<std::size_t>(cell));
            m_tabs.showCells(tab, chosen);
        });
    }
    m_messages.dialogs().show(*m_checkDialog);
}

void UseController::TestOnFileClick()
{
    if (!m_testDialog) {
        m_testDialog = new TestOnFileDialog(m_table, [this] {
            return m_messages.dialogs().openFileName(m_testDialog, QString(), QStringLiteral("All files (*)"));
        }, m_messages.window());
        connect(this, &UseController::tableChanged, m_testDialog, &TestOnFileDialog::refresh);
    }
    m_messages.dialogs().show(*m_testDialog);
}

void UseController::FindInDataClick()
{
    if (!m_findDataDialog) {
        const auto allFiles = [this] {
            return m_messages.dialogs().openFileName(m_findDataDialog, QString(), QStringLiteral("All files (*)"));
        };
        const auto orderFiles = [this] {
            return m_messages.dialogs().openFileName(m_findDataDialog, QString(), QStringLiteral("Text files (*.txt);;All files (*)"));
        };
        const auto confirm = [this](const std::vector<FillConflict>& conflicts) {
            constexpr std::size_t kListed = 12;
            QString text = QStringLiteral("These cells hold other texts than the hit gives them:\n");
            for (std::size_t i = 0; i < conflicts.size() && i < kListed; ++i)
                text += QStringLiteral("\n%1: %2 \u2192 %3")
                            .arg(QString::fromStdU16String(conflicts[i].code), QString::fromStdU16String(conflicts[i].has),
                                 QString::fromStdU16String(conflicts[i].wants));
            if (conflicts.size() > kListed)
                text += QStringLiteral("\n... and %1 more").arg(conflicts.size() - kListed);
            text += QStringLiteral("\n\nReplace them?");
            return m_messages.question(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
        m_findDataDialog = new FindInDataDialog(m_document, m_programDir.toStdString(), allFiles, orderFiles, confirm,
                                                m_messages.window());
        connect(m_findDataDialog, &FindInDataDialog::tableFilled, this, [this](int tab) { m_tabs.showCells(tab, {}); });
        connect(m_findDataDialog, &FindInDataDialog::showInTestOnFile, this, &UseController::showInTestOnFile);
        connect(m_findDataDialog, &FindInDataDialog::dataFileOpened, this, [this](const QString& fileName) {
            if (!m_dataFileTable.empty())
                rememberDataFile(m_dataFiles, {m_dataFileTable, fileName.toStdString()});
        });
    }
    showDataFileOfTable();
    m_messages.dialogs().show(*m_findDataDialog);
}

void UseController::CompressScriptClick()
{
    if (!m_compressDialog) {
        const auto scripts = [this] {
            return m_messages.dialogs().openFileNames(m_compressDialog, QString(),
                                                      QStringLiteral("Text files (*.txt);;All files (*)"));
        };
        m_compressDialog = new CompressScriptDialog(m_document, scripts, m_messages.window());
        connect(m_compressDialog, &CompressScriptDialog::entriesAdded, this,
                [this](int tab, const CellSet& cells) { m_tabs.showCells(tab, cells); });
    }
    m_messages.dialogs().show(*m_compressDialog);
}

std::string UseController::tableKey() const
{
    const QString fileName = QString::fromStdU16String(m_document.fileName());
    return fileName.isEmpty() ? std::string() : QFileInfo(fileName).absoluteFilePath().toStdString();
}

// Another table open: the dialog takes the data file last searched with it.
void UseController::showDataFileOfTable()
{
    const std::string table = tableKey();
    if (!m_findDataDialog || table == m_dataFileTable)
        return;
    const bool firstName = m_dataFileTable.empty();
    m_dataFileTable = table;
    const auto remembered = std::find_if(m_dataFiles.begin(), m_dataFiles.end(),
                                         [&](const TableDataFile& f) { return f.table == table; });
    if (remembered != m_dataFiles.end()) {
        m_findDataDialog->fileField()->setText(QString::fromStdString(remembered->data));
        (void)m_findDataDialog->useTypedFile();
    } else if (firstName && !table.empty() && !m_findDataDialog->dataFileName().isEmpty()) {
        // A new table saved for the first time keeps the data file searched with it.
        rememberDataFile(m_dataFiles, {table, m_findDataDialog->dataFileName().toStdString()});
    }
}

void UseController::documentChanged()
{
    showDataFileOfTable();
    emit tableChanged();
}

void UseController::showInTestOnFile(const QString& fileName, qulonglong offset)
{
    TestOnFileClick();
    if (m_testDialog->fileField()->text() != fileName && !m_testDialog->openFile(fileName))
        return;
    m_testDialog->offsetField()->setText(QString::fromStdString(offsetText(offset)));
}

} // namespace tabrix
