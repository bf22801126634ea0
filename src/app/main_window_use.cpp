// The main window's side of putting the table to work: "Check Table...", "Test on File..." and
// "Find in Game Data...".

#include "app/main_window.h"

#include "grid/ui/grid_image.h"
#include "use/ui/check_table_dialog.h"
#include "use/ui/find_in_data_dialog.h"
#include "use/ui/test_on_file_dialog.h"

#include <QLineEdit>
#include <QMessageBox>

namespace tabrix {

// An unchanged table is checked together with its file, so that the lines the reader left out are
// listed and every finding names its line.
std::vector<Finding> TMainForm::checkOpenTable() const
{
    if (!m_document.modified()) {
        TableModel fromFile;
        TableFile file;
        if (m_document.readFileAgain(file, fromFile) && fromFile.tabCaptions() == m_table.tabCaptions())
            return checkTable(fromFile, &file);
    }
    return checkTable(m_table);
}

void TMainForm::showFinding(int tab, int cell)
{
    if (tab < 0 || tab >= m_table.tabCount())
        return;
    m_document.setCurrentTab(tab);
    ShowActiveTab(true);
    if (cell < 0 || !m_table.isBlockTab(tab))
        return;
    // The finding's cell becomes the one selected and current cell, as a click on it would make it.
    GridSelection& selection = GridImage->selection();
    selection.ClearSelected();
    selection.SingleSelect(cell);
    selection.ApplySelection();
    selection.markDirty(selection.CSC);
    selection.CSC = cell;
    selection.LSC = cell;
    GridImage->redrawDirtyCells();
    UpdateCellInfo(cell);
}

void TMainForm::CheckTableClick()
{
    if (m_checkDialog) {
        m_checkDialog->checkAgain();
    } else {
        m_checkDialog = new CheckTableDialog([this] { return checkOpenTable(); }, this);
        connect(m_checkDialog, &CheckTableDialog::findingChosen, this, &TMainForm::showFinding);
    }
    m_dialogs->show(*m_checkDialog);
}

void TMainForm::TestOnFileClick()
{
    if (!m_testDialog) {
        m_testDialog = new TestOnFileDialog(m_table, [this] {
            return m_dialogs->openFileName(m_testDialog, QString(), QStringLiteral("All files (*)"));
        }, this);
        connect(this, &TMainForm::tableChanged, m_testDialog, &TestOnFileDialog::refresh);
    }
    m_dialogs->show(*m_testDialog);
}

void TMainForm::FindInDataClick()
{
    if (!m_findDataDialog) {
        const auto allFiles = [this] {
            return m_dialogs->openFileName(m_findDataDialog, QString(), QStringLiteral("All files (*)"));
        };
        const auto orderFiles = [this] {
            return m_dialogs->openFileName(m_findDataDialog, QString(), QStringLiteral("Text files (*.txt);;All files (*)"));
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
            return question(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
        m_findDataDialog = new FindInDataDialog(m_document, ProgramDir.toStdString(), allFiles, orderFiles, confirm, this);
        connect(m_findDataDialog, &FindInDataDialog::tableFilled, this, [this](int tab) { showCells(tab, {}); });
        connect(m_findDataDialog, &FindInDataDialog::showInTestOnFile, this, &TMainForm::showInTestOnFile);
    }
    m_dialogs->show(*m_findDataDialog);
}

void TMainForm::showInTestOnFile(const QString& fileName, qulonglong offset)
{
    TestOnFileClick();
    if (m_testDialog->fileField()->text() != fileName && !m_testDialog->openFile(fileName))
        return;
    m_testDialog->offsetField()->setText(QString::number(offset));
}

} // namespace tabrix
