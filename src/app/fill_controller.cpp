#include "app/fill_controller.h"

#include "app/grid_controller.h"
#include "app/window_dialogs.h"
#include "app/window_messages.h"
#include "commands/cell_commands.h"
#include "commands/cell_fill.h"
#include "commands/code_page_fill.h"
#include "commands/ui/cells_clipboard.h"
#include "commands/ui/count_field.h"
#include "commands/ui/set_code_page_form.h"
#include "document/table_document.h"
#include "document/hex.h"
#include "document/table_writer.h"
#include "grid/cell_info.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tabrix {

namespace {

const QString kTextFilesFilter = QStringLiteral("Text Files (*.txt);;All files (*.*)");

} // namespace

FillController::FillController(TableDocument& document, WindowMessages& messages, GridController& grid,
                               const TCodePageList& codePages, QString stringsFolder, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_table(document.table())
    , m_messages(messages)
    , m_grid(grid)
    , m_codePages(codePages)
    , m_stringsFolder(std::move(stringsFolder))
{
    buildFillBox();
    buildFillPopup();

    CodePageBox = new QGroupBox(QStringLiteral("Code page"));
    CodePageButton = new QPushButton(QStringLiteral("Code Page"), CodePageBox);
    (new QVBoxLayout(CodePageBox))->addWidget(CodePageButton);
    connect(CodePageButton, &QPushButton::clicked, this, &FillController::CodePageButtonClick);
    CodePageFill = new QAction(QStringLiteral("Code Page Fill..."), this);
    connect(CodePageFill, &QAction::triggered, this, &FillController::CodePageFillClick);
    SetCodePageForm =
        new TSetCodePageForm(m_codePages, [this](const QString& text) { m_messages.warning(text); }, window);

    // "Final cell:" follows the read-out, the characters to fill and their number per cell.
    connect(&m_grid, &GridController::readOutChanged, this, &FillController::showFinalCell);
    for (QLineEdit* edit : {FillEdit, NumOfCharsEdit})
        connect(edit, &QLineEdit::textChanged, this, &FillController::showFinalCell);
    m_document.addObserver(this);
}

FillController::~FillController()
{
    m_document.removeObserver(this);
}

void FillController::buildFillBox()
{
    FillBox = new QGroupBox(QStringLiteral("Characters to fill the cells"));
    FillEdit = new QLineEdit(FillBox);
    FillEdit->setAccessibleName(QStringLiteral("Characters to fill the cells"));
    NumOfCharsEdit = new QLineEdit(QStringLiteral("1"), FillBox);
    NumOfCharsEdit->setMaxLength(2);
    NumOfCharsEdit->setFixedWidth(32);
    makeCountField(NumOfCharsEdit);
    Space = new QLineEdit(FillBox);
    Space->setMaxLength(1);
    Space->setFixedWidth(32);
    FinalCellValueLabel = new QLabel(QStringLiteral("-"), FillBox);
    FillButton = new QPushButton(QStringLiteral("Fill Cells"), FillBox);
    FillButton->setEnabled(false);
    FillButton->setAccessibleName(QStringLiteral("Fill Cells"));
    connect(FillButton, &QPushButton::clicked, this,
            [this] { FillFromText(Space->text(), NumOfCharsEdit->text(), FillEdit->text()); });
    auto* fill = new QGridLayout(FillBox);
    fill->addWidget(FillEdit, 0, 0, 1, 3);
    // The fields are named by their labels (the buddy relation), as screen readers read them.
    auto* countLabel = new QLabel(QStringLiteral("Number of characters in a cell:"), FillBox);
    countLabel->setBuddy(NumOfCharsEdit);
    fill->addWidget(countLabel, 1, 0, 1, 2);
    fill->addWidget(NumOfCharsEdit, 1, 2);
    auto* spaceLabel = new QLabel(QStringLiteral("Use this character as an empty one:"), FillBox);
    spaceLabel->setBuddy(Space);
    fill->addWidget(spaceLabel, 2, 0, 1, 2);
    fill->addWidget(Space, 2, 2);
    fill->addWidget(new QLabel(QStringLiteral("Final cell:"), FillBox), 3, 0);
    fill->addWidget(FinalCellValueLabel, 3, 1);
    fill->addWidget(FillButton, 3, 2, Qt::AlignRight);
    fill->setColumnStretch(1, 1);
}

void FillController::buildFillPopup()
{
    FillPopup = new QMenu(FillEdit);
    N3 = FillPopup->addAction(QStringLiteral("Cancel"), FillEdit, &QLineEdit::undo);
    N3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    N4 = FillPopup->addMenu(QStringLiteral("Add Symbols"));
    N7 = N4->addAction(QStringLiteral("Load From File"), this, &FillController::N7Click);
    for (const FillPreset& preset : kFillPresets) {
        const QString text = QString::fromStdU16String(std::u16string(preset.text));
        N4->addAction(QString::fromStdU16String(std::u16string(preset.caption)), FillEdit,
                      [this, text] { FillEdit->insert(text); });
    }
    N9 = FillPopup->addAction(QStringLiteral("Save To File"), this, &FillController::N9Click);
    mniClear1 = FillPopup->addAction(QStringLiteral("Clear"), FillEdit, &QLineEdit::clear);
    FillPopup->addSeparator();
    mniCut1 = FillPopup->addAction(QStringLiteral("Cut"), FillEdit, &QLineEdit::cut);
    mniCopy1 = FillPopup->addAction(QStringLiteral("Copy"), FillEdit, &QLineEdit::copy);
    mniPaste1 = FillPopup->addAction(QStringLiteral("Paste"), this, [this] { emit pasteRequested(FillEdit); });
    mniPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // The field answers Ctrl+Z and Ctrl+V itself; the menu only shows them.
    for (QAction* action : {N3, mniPaste1}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    connect(FillPopup, &QMenu::aboutToShow, this, &FillController::FillPopupPopup);
    FillEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FillEdit, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { FillPopup->popup(FillEdit->mapToGlobal(at)); });
}

std::uint16_t FillController::tableCodePage() const
{
    return m_table.CodePageIndex < m_codePages.size() ? m_codePages[m_table.CodePageIndex].CodePage : 0;
}

void FillController::showFinalCell()
{
    const int cell = m_grid.readOutCell();
    const int tab = m_table.currentTab();
    if (cell < 0 || tab < 0 || tab >= m_table.tabCount()) {
        FinalCellValueLabel->setText(QStringLiteral("-"));
        return;
    }
    // The fill counts characters, a surrogate pair as one.
    const int final = FinalCell(m_grid.selection(), static_cast<std::size_t>(FillEdit->text().toUcs4().size()),
                                NumOfCharsEdit->text().toStdU16String());
    FinalCellValueLabel->setText(final < 0 ? QStringLiteral("-")
                                           : QString::fromStdU16String(blockCellCode(m_table.tabCaption(tab), final)));
}

void FillController::documentChanged()
{
    UpdateCodePageButton();
}

void FillController::UpdateCodePageButton()
{
    if (m_table.CodePageIndex >= m_codePages.size())
        return;
    const QString name = QString::fromStdU16String(m_codePages[m_table.CodePageIndex].CodePageName);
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

void FillController::FillPopupPopup()
{
    N3->setEnabled(FillEdit->isUndoAvailable());
    mniCut1->setEnabled(FillEdit->hasSelectedText());
    mniCopy1->setEnabled(FillEdit->hasSelectedText());
    mniPaste1->setEnabled(!clipboardText(*QApplication::clipboard()).isEmpty());
}

void FillController::setFillText(const QString& text)
{
    FillEdit->setText(text);
}

void FillController::FillFromText(const QString& emptyChar, const QString& count, const QString& source,
                                  std::u16string_view step)
{
    const int grid = m_grid.shownGrid();
    if (grid < 0)
        return;
    if (FillCells(m_document, m_grid.selection(), grid, emptyChar.toStdU16String(), count.toStdU16String(),
                  source.toStdU16String(), step)
            .filled)
        m_grid.finishCellCommand();
}

void FillController::N7Click()
{
    const QString file = m_messages.dialogs().openFileName(m_messages.window(), m_stringsFolder, kTextFilesFilter);
    if (file.isEmpty())
        return;
    const std::uint16_t codePage = m_table.options.useSelectedCodePage ? tableCodePage() : 0;
    std::u16string text;
    std::string error;
    if (!LoadFillString(file.toStdString(), codePage, text, &error)) {
        m_messages.error(QString::fromStdString(error));
        return;
    }
    FillEdit->insert(QString::fromStdU16String(text));
}

void FillController::N9Click()
{
    // Created on first use, so the dialog opens there.
    QDir().mkpath(m_stringsFolder);
    const QString file = m_messages.dialogs().saveFileName(m_messages.window(), m_stringsFolder, kTextFilesFilter,
                                                           QStringLiteral("txt"));
    if (file.isEmpty())
        return;
    std::string error;
    if (!SaveFillString(file.toStdString(), FillEdit->text().toStdU16String(), tableCodePage(),
                        NeedCodePageLine(m_table), &error))
        m_messages.error(QString::fromStdString(error));
}

void FillController::CodePageButtonClick()
{
    const int remembered = SetCodePageForm->FormIndex;
    SetCodePageForm->FormIndex = m_table.CodePageIndex;
    SetCodePageForm->setUse(TSetCodePageForm::Use::SetCodePage);
    if (m_messages.dialogs().exec(*SetCodePageForm) == QDialog::Accepted
        && SetCodePageForm->FormIndex != static_cast<int>(m_table.CodePageIndex))
        m_document.setCodePageIndex(static_cast<std::uint16_t>(SetCodePageForm->FormIndex));
    SetCodePageForm->FormIndex = remembered;
}

void FillController::CodePageFillClick()
{
    if (m_grid.shownGrid() < 0)
        return;
    SetCodePageForm->setUse(TSetCodePageForm::Use::CodePageFill);
    if (m_messages.dialogs().exec(*SetCodePageForm) != QDialog::Accepted)
        return;
    const auto codePage = static_cast<std::uint16_t>(SetCodePageForm->FormCodePage);
    FillFromText({}, {}, QString::fromStdU16String(CodePageFillText(codePage, SetCodePageForm->startCode())),
                 u"Code Page Fill");
}

} // namespace tabrix
