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

void TMainForm::setIgnoredLines(std::size_t count, const QString& fileName)
{
    m_ignoredLines = count;
    m_ignoredLinesFile = count > 0 ? fileName : QString();
    m_ignoredLinesText->setText(count == 1 ? QStringLiteral("1 line of the file is not a table entry and is not kept")
                                           : QStringLiteral("%1 lines of the file are not table entries and are not kept")
                                                 .arg(count));
    m_ignoredLinesText->setVisible(count > 0);
}

bool TMainForm::confirmRemovingIgnoredLines(const QString& fileName)
{
    if (m_ignoredLines == 0 || QFileInfo(fileName) != QFileInfo(m_ignoredLinesFile))
        return true;
    const QString text = m_ignoredLines == 1
        ? QStringLiteral("The file has 1 line that is not a table entry. Saving will remove it from the file.")
        : QStringLiteral("The file has %1 lines that are not table entries. Saving will remove them from the file.")
              .arg(m_ignoredLines);
    return question(text, QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
}

bool TMainForm::confirmLeavingOutExtraLines()
{
    // Lines typed or pasted into the Extra List that are no table lines cannot go into the file.
    const std::size_t leftOut = m_table.ExtraListTabIndex() == -1 ? 0 : ExtraListLinesLeftOut(m_table.OtherMemo());
    if (leftOut == 0)
        return true;
    const QString text = leftOut == 1
        ? QStringLiteral("The Extra List has 1 line that is not a table entry. Saving will leave it out of the file.")
        : QStringLiteral("The Extra List has %1 lines that are not table entries. Saving will leave them out of the file.")
              .arg(leftOut);
    return question(text, QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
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
    setIgnoredLines(ReadTableLines(m_table, list.lines).size(), QString::fromStdU16String(m_table.TableFileName));
    ShowActiveTab(true);
    m_table.TableSaved = true;
    m_history.clear();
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
    if (!confirmRemovingIgnoredLines(fileName) || !confirmLeavingOutExtraLines())
        return false;
    std::string error;
    bool declined = false;
    const bool goOn = SaveTable(m_table, fileName.toStdU16String(), closing,
                                CodePages[m_table.CodePageIndex].CodePage,
                                [this, &declined](const TLCA& lost, bool asClosing) {
                                    const ModalResult answer = ConfirmLostCharacters(lost, asClosing);
                                    declined = answer == ModalResult::No;
                                    return answer;
                                },
                                &error);
    if (!goOn && !error.empty())
        ShowError(sentence(error));
    if (goOn && m_table.TableSaved) {
        m_history.markSaved();
        rememberTable(QString::fromStdU16String(m_table.TableFileName));
    }
    if (goOn && !declined && m_ignoredLines > 0 && QFileInfo(fileName) == QFileInfo(m_ignoredLinesFile))
        setIgnoredLines(0, {});   // the file no longer holds them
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
    setIgnoredLines(0, {});
    TextValueLabel->hide();
    m_table.TableSaved = true;
    m_history.clear();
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
