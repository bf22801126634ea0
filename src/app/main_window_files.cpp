// The main window's file commands: New, Open, Save, Save As, Reopen, Exit, and the question
// before unsaved changes are dropped.

#include "app/main_window.h"
#include "app/opening_status.h"
#include "use/byte_order.h"

#include "grid/ui/grid_image.h"

#include "app/window_dialogs.h"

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
    if (!m_document.modified())
        return true;
    switch (question(QStringLiteral("Save table before closing?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveForClose();
    case QMessageBox::No: return true;
    default: return false;
    }
}

void TMainForm::showIgnoredLines()
{
    // Lines the layout keeps as they stand need no note.
    const std::size_t count = m_document.ignoredLinesSaveRemoves();
    m_ignoredLinesText->setFullText(
        count == 1 ? QStringLiteral("1 line of the file is not a table entry and is not kept")
                   : QStringLiteral("%1 lines of the file are not table entries and are not kept").arg(count));
    m_ignoredLinesText->setVisible(count > 0);
}

bool TMainForm::confirmRemovingIgnoredLines(const QString& fileName)
{
    const std::size_t count = m_document.ignoredLinesSaveRemoves();
    if (count == 0 || QFileInfo(fileName) != QFileInfo(QString::fromStdU16String(m_document.ignoredLinesFile())))
        return true;
    const QString text = count == 1
        ? QStringLiteral("The file has 1 line that is not a table entry. Saving will remove it from the file.")
        : QStringLiteral("The file has %1 lines that are not table entries. Saving will remove them from the file.")
              .arg(count);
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

    const bool selected = m_table.options.useSelectedCodePage && m_table.CodePageIndex < CodePages.size();
    std::string error;
    if (!m_document.open(path, {selected ? CodePages[m_table.CodePageIndex].CodePage : std::uint16_t(0),
                                m_table.options.littleEndian}, &error)) {
        ShowError(sentence(error));
        return false;
    }
    if (!selected) {
        if (const int index = codePageIndex(CodePages, m_document.readCodePage()); index >= 0)
            m_document.setCodePageIndexQuietly(static_cast<std::uint16_t>(index));
    }
    showIgnoredLines();
    m_openingStatus->showOpened(m_document.readCodePage(), m_document.readCodePageFoundBy(),
                                byteOrderBlocks(m_table), m_table.options.littleEndian);
    ShowActiveTab(true);
    UpdateCellInfo(GridImage->CSC());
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
    const SaveOutcome outcome = m_document.save(
        fileName.toStdU16String(), CodePages[m_table.CodePageIndex].CodePage, closing,
        [this](const TLCA& lost, bool asClosing) { return ConfirmLostCharacters(lost, asClosing); }, &error);
    if (outcome == SaveOutcome::Failed)
        ShowError(sentence(error));
    if (outcome == SaveOutcome::Saved)
        rememberTable(QString::fromStdU16String(m_table.TableFileName));
    showIgnoredLines();
    return outcome == SaveOutcome::Saved || outcome == SaveOutcome::Declined;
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
    m_document.newTable();
    showIgnoredLines();
    m_openingStatus->clear();
    TextValueLabel->hide();
    ShowActiveTab(true);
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
    if (!m_document.modified())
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
