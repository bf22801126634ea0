// The main window's file commands: New, Open, Save, Save As, Reopen, Exit, and the question
// before unsaved changes are dropped.

#include "app/main_window.h"
#include "app/kept_lines_dialog.h"
#include "app/opening_status.h"
#include "app/table_file_watcher.h"
#include "use/byte_order.h"

#include "grid/ui/grid_image.h"

#include "app/window_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <optional>

namespace tabrix {

namespace {

const QString kTableFilter = QStringLiteral("Tables (*.tbl);;All files (*)");

// The file layer reports "cannot read 'x': reason"; a message box shows it as a sentence.
QString sentence(const std::string& error)
{
    // The empty test guards text[0]. For example, "cannot read 'x': reason" becomes "Cannot read
    // 'x': reason."
    QString text = QString::fromStdString(error);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

} // namespace

// True means the caller may replace or drop the current table. That is so when nothing was
// modified, when the user answers No, or when SaveForClose reports that the save went through or
// was declined. A cancelled file dialog or a failed save gives false, so the changes stay in the
// window.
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

// Brings everything the window shows about the file into line with m_document: the ignored and
// kept lines, the undefined bytes and the watched file. It runs after a table is opened, recovered
// or created, and after each save attempt, because all of these can change the counts or the file
// name.
void TMainForm::showFileFacts()
{
    // Lines the layout keeps as they stand need no warning; the button shows them.
    const std::size_t count = m_document.ignoredLinesSaveRemoves();
    m_ignoredLinesText->setFullText(
        count == 1 ? QStringLiteral("1 line of the file is not a table entry and is not kept")
                   : QStringLiteral("%1 lines of the file are not table entries and are not kept").arg(count));
    m_ignoredLinesText->setVisible(count > 0);

    const std::vector<KeptLine> kept = m_document.keptLines();
    KeptLinesButton->setText(kept.size() == 1 ? QStringLiteral("1 kept line")
                                              : QStringLiteral("%1 kept lines").arg(kept.size()));
    KeptLinesButton->setVisible(!kept.empty());
    // The dialog exists only once showKeptLines has run. If it does, its list is replaced here so
    // that it does not go on showing the lines of an earlier file.
    KeptLinesItem->setEnabled(!kept.empty());
    if (m_keptLinesDialog)
        m_keptLinesDialog->setLines(kept, QString::fromStdU16String(m_table.TableFileName));

    m_openingStatus->showUndefinedBytes(m_document.undefinedBytes(), m_document.readCodePage());
    // The name may be new after Open or Save As, so the watcher is pointed at it again. Clearing
    // m_reloadOffered forgets the change on disk that was last offered, so offerReload judges the
    // next one afresh.
    m_fileWatcher->watch(QString::fromStdU16String(m_table.TableFileName));
    m_reloadOffered = {};
}

// The dialog is made on the first call, with the window as its parent, and reused afterwards. Its
// lines are set on each call before it is shown.
void TMainForm::showKeptLines()
{
    if (!m_keptLinesDialog)
        m_keptLinesDialog = new KeptLinesDialog(this);
    m_keptLinesDialog->setLines(m_document.keptLines(), QString::fromStdU16String(m_table.TableFileName));
    m_dialogs->show(*m_keptLinesDialog);
}

// True when there is nothing to warn about or the user chooses Save. The code page named is the
// one the file was read with, which may differ from the one now selected for saving.
bool TMainForm::confirmWritingUndefinedBytes()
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
    return question(text, QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
}

// Asks only when the target is the file the table came from and that file has changed since.
// Saving under another name passes without a question. QFileInfo compares the files the paths
// refer to, so two spellings of one path still match.
bool TMainForm::confirmOverwritingChangedFile(const QString& fileName)
{
    if (QFileInfo(fileName) != QFileInfo(QString::fromStdU16String(m_table.TableFileName))
        || !m_document.changedOnDisk())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirmation"),
                    QStringLiteral("The file has changed on disk since it was opened. Overwrite it?"),
                    QMessageBox::NoButton, this);
    QPushButton* overwrite = box.addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton(QStringLiteral("Reload"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Enter must not overwrite the other program's changes, so Cancel is the default.
    box.setDefaultButton(QMessageBox::Cancel);
    m_dialogs->exec(box);
    // Reload gives up the unsaved changes without a further question. The function then returns
    // false, so saveTableAs stops and does not write over the table just read.
    if (box.clickedButton() == reload)
        OpenTable(fileName, false);
    return box.clickedButton() == overwrite;
}

// Offers to read the file again when it changed on disk and the table has no unsaved work. Each
// state of the file is offered once: its stamp is kept in m_reloadOffered, and the same stamp is
// not asked about again until showFileFacts clears it.
void TMainForm::offerReload()
{
    // Our own saves leave the stamp as the document took it; changes with unsaved work wait for Save.
    const QString fileName = QString::fromStdU16String(m_table.TableFileName);
    if (fileName.isEmpty() || m_document.modified() || !m_document.changedOnDisk())
        return;
    // The timer calls this function again from the top, so every condition is tested anew half a
    // second later. With the window as its context object, a pending call is dropped if the window
    // is destroyed.
    if (QApplication::activeModalWidget() != nullptr) {   // not on top of another question
        QTimer::singleShot(500, this, &TMainForm::offerReload);
        return;
    }
    const FileStamp now = FileStamp::of(fileName.toStdU16String());
    if (now == m_reloadOffered)
        return;
    // Recorded before the question, because the message box runs its own event loop and further
    // calls can arrive meanwhile. They wait on the timer, and after a No they find the same stamp
    // and return.
    m_reloadOffered = now;
    if (question(QStringLiteral("%1 has changed on disk. Reload it?").arg(QFileInfo(fileName).fileName()),
                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        OpenTable(fileName, false);
}

// The lines are lost only if the save replaces the file that holds them. Under another name that
// file keeps them, so no question is asked.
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

// Unlike the ignored lines of the file, these exist only in the window, so the question comes up
// whatever name is being saved to. A tab index of -1 means the table has no Extra List, and its
// memo is then not read.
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

// Opens the file in place of the current table and shows it; false means it was not opened.
// Callers pass askToSave as false when the loss of changes is already settled, as after a Reload
// answer.
bool TMainForm::OpenTable(const QString& fileName, bool askToSave)
{
    const std::filesystem::path path(fileName.toStdU16String());
    std::error_code ec;
    // Tested before the save question, so a missing file does not make the user decide about
    // unsaved changes for nothing. The error_code form does not throw; a path that cannot be
    // checked is reported as not found too.
    if (!std::filesystem::exists(path, ec)) {
        ShowError(QStringLiteral("File not found."));
        return false;
    }
    // Must come before offerRecovery and open, since both replace what m_document holds.
    if (askToSave && !askToSaveChanges())
        return false;
    // True means the recovered table is already on show. Discarding the journal, closing the
    // question or a failed recovery gives false, and the file is then opened as it stands on disk.
    if (offerRecovery(fileName))
        return true;

    // The selected code page is used only if the option is on and the index lies inside CodePages;
    // otherwise 0 is passed and the document reports through readCodePage which page it used.
    const bool selected = m_table.options.useSelectedCodePage && m_table.CodePageIndex < CodePages.size();
    std::string error;
    if (!m_document.open(path, {selected ? CodePages[m_table.CodePageIndex].CodePage : std::uint16_t(0),
                                m_table.options.littleEndian}, &error)) {
        ShowError(sentence(error));
        return false;
    }
    // saveTableAs writes with CodePages[CodePageIndex], so the index has to follow the page the
    // file was read with. A page that is not in CodePages gives a negative index and skips this
    // step.
    if (!selected) {
        if (const int index = codePageIndex(CodePages, m_document.readCodePage()); index >= 0)
            m_document.setCodePageIndexQuietly(static_cast<std::uint16_t>(index));
    }
    showOpenedTable();
    return true;
}

// The common end of OpenTable and offerRecovery. It reads m_document and m_table, so it may run
// only after one of them has succeeded.
void TMainForm::showOpenedTable()
{
    showFileFacts();
    m_openingStatus->showOpened(m_document.readCodePage(), m_document.readCodePageFoundBy(),
                                byteOrderBlocks(m_table), m_table.options.littleEndian);
    ShowActiveTab(true);
    UpdateCellInfo(GridImage->CSC());
    rememberTable(QString::fromStdU16String(m_table.TableFileName));
}

// Looks for a journal of unsaved changes and asks whether to recover them. An empty name stands
// for an untitled table. True is returned only when the recovered table is on show; in the other
// cases the caller carries on as if there were no journal.
bool TMainForm::offerRecovery(const QString& fileName)
{
    // The journal is looked up by absolute path, so a relative name is completed first. An empty
    // name has to stay empty, as it marks the untitled table.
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
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text, QMessageBox::NoButton, this);
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    m_dialogs->exec(box);
    // Removing the journal keeps the question from coming back for it. The error code is ignored,
    // so a journal that cannot be removed does not stop the file from being opened.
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
        ShowError(sentence(error));
        return false;
    }
    showOpenedTable();
    // Shown after the table, so the user sees what was recovered behind the warning. With 3
    // changes lost the text reads "The last 3 changes could not be recovered".
    if (result.lost > 0)
        ShowWarning(result.lost == 1
                        ? QStringLiteral("The last change could not be recovered: the journal was cut short or damaged.")
                        : QStringLiteral("The last %1 changes could not be recovered: the journal was cut short or "
                                         "damaged.").arg(result.lost));
    return true;
}

// The one path by which Save, Save As and saving on close write the table. The return value tells
// a closing caller whether it may go on; the two menu commands ignore it, as errors have been
// shown here.
bool TMainForm::saveTableAs(const QString& fileName, bool closing)
{
    if (m_table.CodePageIndex >= CodePages.size())
        return false;
    // The questions are asked one at a time and the first refusal ends the save with nothing
    // written. The check for a changed file comes first because its Reload answer replaces the
    // table the other questions count in.
    if (!confirmOverwritingChangedFile(fileName) || !confirmRemovingIgnoredLines(fileName)
        || !confirmLeavingOutExtraLines() || !confirmWritingUndefinedBytes())
        return false;
    std::string error;
    // The document calls back during the save when characters would be lost, and passes closing on
    // so that the question can differ.
    const SaveOutcome outcome = m_document.save(
        fileName.toStdU16String(), CodePages[m_table.CodePageIndex].CodePage, closing,
        [this](const TLCA& lost, bool asClosing) { return ConfirmLostCharacters(lost, asClosing); }, &error);
    if (outcome == SaveOutcome::Failed)
        ShowError(sentence(error));
    if (outcome == SaveOutcome::Saved)
        rememberTable(QString::fromStdU16String(m_table.TableFileName));
    // Refreshed whatever the outcome.
    showFileFacts();
    // Declined counts as success, so askToSaveChanges lets the close or the new table go ahead;
    // Failed and any other outcome keep the table in the window.
    return outcome == SaveOutcome::Saved || outcome == SaveOutcome::Declined;
}

// Starts in the folder of the current file, if there is one. An empty result means the user chose
// no name, and callers then save nothing.
QString TMainForm::chooseSaveName()
{
    const QString current = QString::fromStdU16String(m_table.TableFileName);
    return m_dialogs->saveFileName(this, current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                                   kTableFilter, QStringLiteral("tbl"));
}

// An untitled table needs a name first. Giving none returns false, which stops whatever asked for
// the close.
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
    showFileFacts();
    m_openingStatus->clear();
    TextValueLabel->hide();
    ShowActiveTab(true);
}

// The save question comes only after a file has been chosen, inside OpenTable, so cancelling the
// dialog leaves everything untouched.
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

// Goes back to the file as it is on disk. The question here already covers the loss, so OpenTable
// is told not to ask about saving.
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
