// The main window's side of putting the table to work: "Check Table..." and "Test on File...".

#include "app/main_window.h"

#include "grid/ui/grid_image.h"
#include "use/ui/check_table_dialog.h"
#include "use/ui/test_on_file_dialog.h"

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

} // namespace tabrix
