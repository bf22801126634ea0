// The main window's file commands: New, Open, Save, Save As, Reopen, Exit, and the question
// before unsaved changes are dropped.

#include "app/main_window.h"

#include "grid/ui/grid_image.h"

#include "app/window_dialogs.h"
#include "document/table_reader.h"
#include "text/cp_string_list.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <filesystem>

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

} // namespace

bool TMainForm::askToSaveChanges()
{
    if (m_table.TableSaved)
        return true;
    switch (question(QStringLiteral("Save table before closing?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveForClose();
    case QMessageBox::No: return true;
    default: return false;
    }
}

bool TMainForm::OpenTable(const QString& fileName, bool askToSave)
{
    const std::filesystem::path path(fileName.toStdU16String());
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ShowError(QStringLiteral("File not found."));
        return false;
    }
    if (askToSave && !askToSaveChanges())
        return false;

    // The file is read before the table is emptied, so a file that cannot be read leaves the
    // table on screen as it was.
    const bool selected = m_table.options.useSelectedCodePage && m_table.CodePageIndex < CodePages.size();
    TCPStringList list;
    std::string error;
    if (!list.LoadFromFl(path, selected ? CodePages[m_table.CodePageIndex].CodePage : 0, &error)) {
        ShowError(sentence(error));
        return false;
    }

    const bool hadTabs = m_table.tabCount() > 0;
    m_table.ResetTable();
    if (hadTabs)
        UpdateFileCommands(false);
    m_table.TableFileName = QFileInfo(fileName).absoluteFilePath().toStdU16String();
    if (!selected) {
        for (std::size_t i = 0; i < CodePages.size(); ++i) {
            if (CodePages[i].CodePage == list.LastCodePage) {
                m_table.CodePageIndex = static_cast<std::uint16_t>(i);
                break;
            }
        }
    }
    ReadTableLines(m_table, list.lines);
    ShowActiveTab(true);
    m_table.TableSaved = true;
    UpdateFileCommands(false);
    UpdateCellInfo(GridImage->CSC());
    UpdateCodePageButton();
    rememberTable(QString::fromStdU16String(m_table.TableFileName));
    return true;
}

bool TMainForm::saveTableAs(const QString& fileName, bool closing)
{
    if (m_table.CodePageIndex >= CodePages.size())
        return false;
    std::string error;
    const bool goOn = SaveTable(m_table, fileName.toStdU16String(), closing,
                                CodePages[m_table.CodePageIndex].CodePage,
                                [this](const TLCA& lost, bool asClosing) { return ConfirmLostCharacters(lost, asClosing); },
                                &error);
    if (!goOn && !error.empty())
        ShowError(sentence(error));
    if (goOn && m_table.TableSaved)
        rememberTable(QString::fromStdU16String(m_table.TableFileName));
    // Saved, declined or failed: the caption and Reopen show the state as it now is.
    UpdateFileCommands(!m_table.TableSaved);
    return goOn;
}

QString TMainForm::chooseSaveName()
{
    const QString current = QString::fromStdU16String(m_table.TableFileName);
    return m_dialogs->saveFileName(this, current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                                   kTableFilter, QStringLiteral("tbl"));
}

bool TMainForm::SaveForClose()
{
    if (!m_table.TableFileName.empty())
        return saveTableAs(QString::fromStdU16String(m_table.TableFileName), true);
    const QString fileName = chooseSaveName();
    if (fileName.isEmpty())
        return false;
    return saveTableAs(fileName, true);
}

void TMainForm::FileNewItemClick()
{
    if (!askToSaveChanges())
        return;
    const bool hadTabs = m_table.tabCount() > 0;
    m_table.ResetTable();
    if (hadTabs)
        UpdateFileCommands(false);
    m_table.TableFileName.clear();
    TextValueLabel->hide();
    m_table.TableSaved = true;
    ShowActiveTab(true);
    UpdateFileCommands(false);
}

void TMainForm::FileOpenItemClick()
{
    const QString current = QString::fromStdU16String(m_table.TableFileName);
    const QString fileName = m_dialogs->openFileName(
        this, current.isEmpty() ? QString() : QFileInfo(current).absolutePath(), kTableFilter);
    if (!fileName.isEmpty())
        OpenTable(fileName, true);
}

void TMainForm::FileSaveItemClick()
{
    QString fileName = QString::fromStdU16String(m_table.TableFileName);
    if (fileName.isEmpty())
        fileName = chooseSaveName();
    if (!fileName.isEmpty())
        (void)saveTableAs(fileName, false);
}

void TMainForm::FileSaveAsItemClick()
{
    const QString fileName = chooseSaveName();
    if (!fileName.isEmpty())
        (void)saveTableAs(fileName, false);
}

void TMainForm::ReloadClick()
{
    if (m_table.TableSaved)
        return;
    if (question(QStringLiteral("You will lose your changes, continue?"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        OpenTable(QString::fromStdU16String(m_table.TableFileName), false);
}

void TMainForm::FileExitItemClick()
{
    close();
}

} // namespace tabrix
