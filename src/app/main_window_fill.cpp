// The main window's fills: "Fill Cells" with the fill string's menu and its files in the
// "strings" folder, the code page dialog for "Set Code Page" and "Code Page Fill...", and "Create"
// of "Empty cells". The rules live in src/commands.

#include "app/main_window.h"

#include "commands/cell_commands.h"

#include "commands/cell_fill.h"
#include "commands/code_page_fill.h"
#include "commands/ui/cells_clipboard.h"
#include "commands/ui/count_field.h"
#include "commands/ui/hex_field.h"
#include "commands/ui/set_code_page_form.h"
#include "document/table_writer.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace tabrix {

namespace {

const QString kTextFilesFilter = QStringLiteral("Text Files (*.txt);;All files (*.*)");

} // namespace

// Sets up the fill controls, the code page dialog and the menu of the fill field. It has to run
// before any of the handlers below, since they use SetCodePageForm and the menu actions without
// testing them.
void TMainForm::wireFill()
{
    makeCountField(NumOfCharsEdit);
    for (QLineEdit* edit : {FirstC, SecondC})
        makeHexField(edit, 4);
    connect(FillButton, &QPushButton::clicked, this, &TMainForm::FillButtonClick);
    connect(AddSpace, &QPushButton::clicked, this, &TMainForm::AddSpaceClick);
    connect(CodePageButton, &QPushButton::clicked, this, &TMainForm::CodePageButtonClick);
    connect(CodePageFill, &QAction::triggered, this, &TMainForm::CodePageFillClick);
    FillButton->setAccessibleName(QStringLiteral("Fill Cells"));
    AddSpace->setAccessibleName(QStringLiteral("Empty cells: Create"));

    // One dialog serves both Set Code Page and Code Page Fill, so its FormIndex is shared state;
    // see CodePageButtonClick.
    SetCodePageForm = new TSetCodePageForm(CodePages, [this](const QString& text) { ShowWarning(text); }, this);

    FillPopup = new QMenu(FillEdit);
    N3 = FillPopup->addAction(QStringLiteral("Cancel"), FillEdit, &QLineEdit::undo);
    N3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    N4 = FillPopup->addMenu(QStringLiteral("Add Symbols"));
    N7 = N4->addAction(QStringLiteral("Load From File"), this, &TMainForm::N7Click);
    for (const FillPreset& preset : kFillPresets) {
        // Converted once and captured by value, because the action outlives the loop. Choosing the
        // entry inserts the text at the cursor, in place of any selection.
        const QString text = QString::fromStdU16String(std::u16string(preset.text));
        N4->addAction(QString::fromStdU16String(std::u16string(preset.caption)), FillEdit,
                      [this, text] { FillEdit->insert(text); });
    }
    N9 = FillPopup->addAction(QStringLiteral("Save To File"), this, &TMainForm::N9Click);
    mniClear1 = FillPopup->addAction(QStringLiteral("Clear"), FillEdit, &QLineEdit::clear);
    FillPopup->addSeparator();
    mniCut1 = FillPopup->addAction(QStringLiteral("Cut"), FillEdit, &QLineEdit::cut);
    mniCopy1 = FillPopup->addAction(QStringLiteral("Copy"), FillEdit, &QLineEdit::copy);
    mniPaste1 = FillPopup->addAction(QStringLiteral("Paste"), this, [this] { PasteClick(FillEdit); });
    mniPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // The field answers Ctrl+Z and Ctrl+V itself; the menu only shows them.
    for (QAction* action : {N3, mniPaste1}) {
        // With the default window-wide context these keys could clash with the ones that text
        // fields handle themselves.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    connect(FillPopup, &QMenu::aboutToShow, this, &TMainForm::FillPopupPopup);
    // This policy replaces the standard menu of QLineEdit and is what makes the signal below fire.
    // The point arrives in the field's coordinates, while popup expects screen coordinates.
    FillEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FillEdit, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { FillPopup->popup(FillEdit->mapToGlobal(at)); });
}

// Gives 0 when the index lies outside CodePages, so callers need no range check of their own.
std::uint16_t TMainForm::tableCodePage() const
{
    return m_table.CodePageIndex < CodePages.size() ? CodePages[m_table.CodePageIndex].CodePage : 0;
}

// Runs just before the menu appears, so the entries match the field and the clipboard at that
// moment. The first entry is captioned Cancel but undoes the last edit, hence the undo test.
void TMainForm::FillPopupPopup()
{
    N3->setEnabled(FillEdit->isUndoAvailable());
    mniCut1->setEnabled(FillEdit->hasSelectedText());
    mniCopy1->setEnabled(FillEdit->hasSelectedText());
    mniPaste1->setEnabled(!clipboardText(*QApplication::clipboard()).isEmpty());
}

// Both fills end here. Without a shown grid nothing happens, and finishCellCommand runs only if
// FillCells reports that it filled something, so a fill that does nothing leaves the window as it
// was.
void TMainForm::FillFromText(const QString& emptyChar, const QString& count, const QString& source,
                             std::u16string_view step)
{
    const int grid = shownGrid();
    if (grid < 0)
        return;
    if (FillCells(m_document, GridImage->selection(), grid, emptyChar.toStdU16String(), count.toStdU16String(),
                  source.toStdU16String(), step)
            .filled)
        finishCellCommand();
}

void TMainForm::FillButtonClick()
{
    FillFromText(Space->text(), NumOfCharsEdit->text(), FillEdit->text());
}

void TMainForm::N7Click()
{
    const QString file = m_dialogs->openFileName(this, stringsFolder(), kTextFilesFilter);
    if (file.isEmpty())
        return;
    // The table's code page is handed over only when the option to use the selected one is on;
    // otherwise LoadFillString gets 0.
    const std::uint16_t codePage = m_table.options.useSelectedCodePage ? tableCodePage() : 0;
    std::u16string text;
    std::string error;
    if (!LoadFillString(file.toStdString(), codePage, text, &error)) {
        ShowError(QString::fromStdString(error));
        return;
    }
    // Inserting keeps the text already in the field and can be undone from the menu; setText would
    // clear the undo history.
    FillEdit->insert(QString::fromStdU16String(text));
}

void TMainForm::N9Click()
{
    // Created on first use, so the dialog opens there.
    QDir().mkpath(stringsFolder());
    const QString file = m_dialogs->saveFileName(this, stringsFolder(), kTextFilesFilter, QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    std::string error;
    // Written with the table's code page, whatever the option that N7Click looks at.
    if (!SaveFillString(file.toStdString(), FillEdit->text().toStdU16String(), tableCodePage(),
                        NeedCodePageLine(m_table), &error))
        ShowError(QString::fromStdString(error));
}

// Builds the lines for empty cells from the two code fields and appends them to the Extra List
// through the document.
void TMainForm::AddSpaceClick()
{
    (void)AppendExtraListLines(m_document,
                               EmptyCellsLines(FirstC->text().toStdU16String(), SecondC->text().toStdU16String()));
}

// The dialog is opened on the table's own code page, and the index it had before is put back at
// the end, so this command does not disturb the choice left by Code Page Fill. With 2 remembered
// and the table at 5, picking 7 sets the table to 7 and returns the dialog to 2.
void TMainForm::CodePageButtonClick()
{
    const int remembered = SetCodePageForm->FormIndex;
    SetCodePageForm->FormIndex = m_table.CodePageIndex;
    SetCodePageForm->setUse(TSetCodePageForm::Use::SetCodePage);
    // Accepting the page the table already has changes nothing, so the document is not touched.
    if (m_dialogs->exec(*SetCodePageForm) == QDialog::Accepted
        && SetCodePageForm->FormIndex != static_cast<int>(m_table.CodePageIndex))
        m_document.setCodePageIndex(static_cast<std::uint16_t>(SetCodePageForm->FormIndex));
    SetCodePageForm->FormIndex = remembered;
}

void TMainForm::CodePageFillClick()
{
    // Tested before the dialog opens, so the user is not asked to choose a page when there is no
    // grid to fill. FillFromText tests again after the dialog closes.
    if (shownGrid() < 0)
        return;
    SetCodePageForm->setUse(TSetCodePageForm::Use::CodePageFill);
    if (m_dialogs->exec(*SetCodePageForm) != QDialog::Accepted)
        return;
    const auto codePage = static_cast<std::uint16_t>(SetCodePageForm->FormCodePage);
    // The text is generated from the chosen page and start code and then takes the same route as a
    // typed fill string. The empty-character and count arguments are left blank, so the fields
    // beside the Fill button have no effect here.
    FillFromText({}, {}, QString::fromStdU16String(CodePageFillText(codePage, SetCodePageForm->startCode())),
                 u"Code Page Fill");
}

} // namespace tabrix
