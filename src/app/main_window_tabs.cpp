// The main window's tabs: the tab row, the selector and the special tabs' texts mirror the model,
// the controls follow the kind of the current tab, and the "Tabs" group's commands and dragging
// on the tab row run the tab commands.

#include "app/main_window.h"

#include <QTimer>

#include "grid/ui/grid_image.h"

#include "app/tab_row.h"
#include "app/tab_selector_model.h"
#include "commands/ui/hex_field.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace tabrix {

namespace {

// The model keeps each line followed by CR LF; a memo shows lines separated by line feeds.
QString memoText(const std::u16string& modelText)
{
    // One line feed at most is dropped, so an empty last line survives: "A\r\nB\r\n" shows as
    // "A\nB", and "A\r\n\r\n" as "A\n".
    QString text = QString::fromStdU16String(modelText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The way back from memoText(): "A\nB" becomes "A\r\nB\r\n", with the last line closed as well. An
// empty memo gives an empty text, not a lone CR LF, so clearing a memo leaves no line in the
// model.
std::u16string modelText(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    std::u16string result = text.toStdU16String();
    std::u16string withCrLf;
    withCrLf.reserve(result.size() + 16);
    for (char16_t ch : result) {
        if (ch == u'\n')
            withCrLf += u"\r\n";
        else
            withCrLf += ch;
    }
    return withCrLf + u"\r\n";
}

} // namespace

// Called once the table holds the new tabs, since their captions are read from it. The row and the
// selector have to take the same range, because both address tabs by the table's indexes.
void TMainForm::tabsAppended(int first, int count)
{
    std::vector<QString> captions;
    captions.reserve(static_cast<std::size_t>(count));
    for (int tab = first; tab < first + count; ++tab)
        captions.push_back(QString::fromStdU16String(m_table.tabCaption(tab)));
    TabControl->appendTabs(captions);
    // A combo box may move its current index when its rows change. Its signals are held back so
    // that mirroring the table is not taken for a choice by the user.
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabsAppended(first, count);
}

void TMainForm::tabsCleared()
{
    TabControl->clear();
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabsCleared();
}

void TMainForm::tabRemoved(int tab)
{
    TabControl->removeTab(tab);
    // The table already counts without the removed tab, so its current index fits the row only
    // after the row has dropped that tab too.
    TabControl->setCurrentIndex(m_table.currentTab());
    {
        const QSignalBlocker quiet(SelectTab);
        m_selectorModel->tabRemoved(tab);
    }
    specialTextsChanged();   // a removed special tab took its texts along
}

void TMainForm::tabRenamed(int tab)
{
    TabControl->setCaption(tab, QString::fromStdU16String(m_table.tabCaption(tab)));
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabRenamed(tab);
}

void TMainForm::tabMoved(int from, int to)
{
    TabControl->moveTab(from, to);
    // The current tab's index may have shifted with the move, so it is read from the table again
    // rather than worked out from the two places.
    TabControl->setCurrentIndex(m_table.currentTab());
    const QSignalBlocker quiet(SelectTab);
    m_selectorModel->tabMoved(from, to);
}

// Only the tab row follows here; the selector, the grid and the buttons follow in ShowActiveTab().
void TMainForm::currentTabChanged(int tab)
{
    TabControl->setCurrentIndex(tab);
}

// Brings the three memos and the two empty-cell fields in line with the table. While the flag is
// set, memoEdited() returns at once, so text set from the model is not recorded as an edit.
void TMainForm::specialTextsChanged()
{
    m_syncingTexts = true;
    const auto show = [](QPlainTextEdit* memo, const std::u16string& text) {
        const QString shown = memoText(text);
        // Setting the text of a memo moves its cursor to the start and drops its own undo history,
        // so a memo that already shows the text is left alone. That keeps the cursor in place
        // while the user types.
        if (memo->toPlainText() != shown)
            memo->setPlainText(shown);
    };
    show(Memorazr, m_table.Memorazr());
    show(Memookon, m_table.Memookon());
    show(OtherMemo, m_table.OtherMemo());
    const auto field = [](QLineEdit* edit, const std::u16string& text) {
        const QString shown = QString::fromStdU16String(text);
        if (edit->text() != shown)
            edit->setText(shown);
    };
    field(FirstC, m_table.FirstC());
    field(SecondC, m_table.SecondC());
    m_syncingTexts = false;
    emit tableChanged();
}

void TMainForm::cellsChanged(int grid, const CellSet& /*cells*/)
{
    // The read-out shows a cell of the visible block, so changes in other blocks don't touch it.
    if (grid == GridImage->CurGrid())
        UpdateCellInfo(GridImage->CSC());
    // Marking is enough: findStep() searches again when it next needs the matches, which spares a
    // search of the whole table at each edit.
    m_matchesStale = true;
    emit tableChanged();
}

// The file, the code page, the saved mark or the history changed.
void TMainForm::documentChanged()
{
    UpdateFileCommands(m_document.modified());
    UpdateCodePageButton();
    updateUndoActions();
    m_matchesStale = true;
    // What was journaled reaches the disk within a second, however long the typing goes on.
    if (m_journalSync != nullptr && !m_journalSync->isActive() && m_document.journaling())
        m_journalSync->start();
    emit tableChanged();
}

void TMainForm::memoEdited()
{
    if (m_syncingTexts)
        return;
    // Set around setList() so that a memo refreshed in answer to it does not come back here as a
    // second edit.
    m_syncingTexts = true;
    // The memo is known only by the signal it sent, so this must run as a slot of one of the
    // three; a sender that is neither of the first two counts as the extra list.
    const auto* memo = qobject_cast<const QPlainTextEdit*>(sender());
    const TableList list = memo == Memorazr ? TableList::LineBreaks
                         : memo == Memookon ? TableList::Terminators : TableList::ExtraList;
    // Indexed by the value of TableList, so the names must stay in the order of that enum.
    static constexpr const char16_t* steps[] = {u"Edit CRLF Codes", u"Edit String Terminators", u"Edit Extra List"};
    // Any change of a list (typing, paste, cut, "Sort", "Clear", "Cancel") is a change Save writes.
    m_document.setList(list, modelText(memo), steps[static_cast<int>(list)], true);
    m_syncingTexts = false;
}

// Makes the window show the table's current tab; callers set that tab first. syncSelector is false
// when the choice came from the selector itself, so that the text being typed there is not
// replaced.
void TMainForm::ShowActiveTab(bool syncSelector)
{
    const int tab = m_table.currentTab();
    CurGrid = m_table.GridOfTab(tab);
    if (syncSelector) {
        const QSignalBlocker quiet(SelectTab);
        SelectTab->setCurrentIndex(tab);
    }
    const bool hasTabs = m_table.tabCount() > 0;
    if (!hasTabs)
        SelectTab->setEditText(QString());

    // With no tabs all three flags are false, and everything below is disabled or hidden.
    const bool lexmora = hasTabs && tab == m_table.LexmoraTabIndex();
    const bool extra = hasTabs && tab == m_table.ExtraListTabIndex();
    const bool block = hasTabs && !lexmora && !extra;

    DeleteActiveButton->setEnabled(hasTabs);
    DelAllTabs->setEnabled(hasTabs);
    // Special tabs have no cells, so the grid gets -1 in place of a block.
    GridImage->setCurGrid(block ? CurGrid : -1);
    GridImage->setVisible(block);
    if (block)
        GridImage->DrawCells();
    for (QWidget* control : {static_cast<QWidget*>(ChangeTabButton), static_cast<QWidget*>(FillButton)})
        control->setEnabled(block);
    for (QAction* move : {MoveLeft, MoveRight, MoveUp, MoveDown})
        move->setEnabled(block);
    for (QWidget* control : {static_cast<QWidget*>(LOkon), static_cast<QWidget*>(LRazr),
                             static_cast<QWidget*>(Memookon), static_cast<QWidget*>(Memorazr)})
        control->setVisible(lexmora);
    EmptyCellBox->setVisible(extra);
    OtherMemo->setVisible(extra);
    // Must follow setVisible(): UpdateCellInfo() reads the grid's hidden state to choose between
    // the cell's values and a dash.
    UpdateCellInfo(GridImage->CSC());
    EditPaste1Update();
    // Another block shown: a run of typing ends.
    if (GridImage->CurGrid() != m_shownGrid)
        m_document.endRun();
    // Remembered for the next call, so showing the same block again after a command does not by
    // itself end the run.
    m_shownGrid = GridImage->CurGrid();
}

void TMainForm::TntPageControlChange(int tab)
{
    m_document.setCurrentTab(tab);
    ShowActiveTab(true);
}

void TMainForm::SelectTabSelect(int index)
{
    // A combo box reports -1 when nothing is selected; the current tab then stays.
    if (index < 0 || index >= m_table.tabCount())
        return;
    m_document.setCurrentTab(index);
    ShowActiveTab(false);
}

// Follows the text in the selector: until it matches a caption, the tab shown stays as it is.
void TMainForm::SelectTabChange(const QString& text)
{
    const int tab = findCaption(m_table, text.toStdU16String());
    if (tab < 0)
        return;
    m_document.setCurrentTab(tab);
    ShowActiveTab(false);
}

void TMainForm::wireTabCommands()
{
    connect(AddTabButton, &QPushButton::clicked, this, &TMainForm::AddTabButtonClick);
    connect(AddLexmoraButton, &QPushButton::clicked, this, &TMainForm::AddLexmoraButtonClick);
    connect(AddOthers, &QPushButton::clicked, this, &TMainForm::AddOthersClick);
    connect(ChangeTabButton, &QPushButton::clicked, this, &TMainForm::ChangeTabButtonClick);
    connect(DeleteActiveButton, &QPushButton::clicked, this, &TMainForm::DeleteActiveButtonClick);
    connect(DelAllTabs, &QPushButton::clicked, this, &TMainForm::DelAllTabsClick);
    connect(chkLE, &QCheckBox::toggled, this, &TMainForm::chkLEClick);
    connect(TabControl, &TabRow::dragOver, this, &TMainForm::TabControlDragOver);
    // The places one drag passes are one step; the next drag of the same tab is another.
    connect(TabControl, &TabRow::dragEnded, this, [this] { m_document.endRun(); });
    for (QLineEdit* edit : {FirstValue, SecondValue})
        makeHexField(edit, 40);
    // Ctrl+PageDown and Ctrl+PageUp go to the next and the previous tab from anywhere in the window.
    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        connect(action, &QAction::triggered, this, [this, step] {
            // No wrapping round: on the last of three tabs, 2 + 1 = 3 fails the test and nothing
            // happens.
            const int tab = m_table.currentTab() + step;
            if (tab >= 0 && tab < m_table.tabCount())
                TntPageControlChange(tab);
        });
        // These actions stand in no menu, so the window itself must hold them for their shortcuts
        // to work.
        addAction(action);
    }
}

void TMainForm::ShowMessage(const Message& message)
{
    if (message.arguments.empty()) {
        ShowWarning(QString::fromStdU16String(message.format));
        return;
    }
    QStringList arguments;
    for (const std::u16string& argument : message.arguments)
        arguments << QString::fromStdU16String(argument);
    ShowWarningFmt(QString::fromStdU16String(message.format), arguments);
}

// The document has marked a changed table modified; the window shows the current tab again.
void TMainForm::finishTabCommand(const TabCommandResult& result)
{
    if (result.message)
        ShowMessage(*result.message);
    if (result.changed)
        ShowActiveTab(true);
}

void TMainForm::AddTabButtonClick()
{
    const std::u16string first = FirstValue->text().toStdU16String();
    const std::u16string second = SecondValue->text().toStdU16String();
    finishTabCommand(m_document.addTableBlocks({first, second, chkLE->isChecked()}));
}

void TMainForm::AddLexmoraButtonClick()
{
    finishTabCommand(m_document.addLexmoraCodes());
}

void TMainForm::AddOthersClick()
{
    finishTabCommand(m_document.addExtraList());
}

// Works on the current block; ShowActiveTab() disables the button on special tabs and when there
// are no tabs.
void TMainForm::ChangeTabButtonClick()
{
    const std::u16string first = FirstValue->text().toStdU16String();
    const std::u16string second = SecondValue->text().toStdU16String();
    finishTabCommand(m_document.changeType({first, second, chkLE->isChecked()}));
}

void TMainForm::DeleteActiveButtonClick()
{
    finishTabCommand(m_document.deleteActive());
}

void TMainForm::DelAllTabsClick()
{
    finishTabCommand(m_document.deleteAll());
}

// Runs for each place a drag passes, not just the last; the step stays open until dragEnded ends
// the run.
void TMainForm::TabControlDragOver(int over)
{
    finishTabCommand(m_document.dragTab(over));
}

// "Invert" writes the varying byte first, so each "**" stands in front of its edit.
void TMainForm::chkLEClick()
{
    QBoxLayout* row = nullptr;
    // The row is found by the edit it holds, as indexOf() is negative in a layout that doesn't
    // hold the widget directly.
    for (QBoxLayout* layout : TabsBox->findChildren<QBoxLayout*>()) {
        if (layout->indexOf(FirstValue) >= 0)
            row = layout;
    }
    if (!row)
        return;
    const bool inverted = chkLE->isChecked();
    for (const auto& [label, edit] : {std::pair{lbl2, FirstValue}, std::pair{lbl3, SecondValue}}) {
        // The label leaves before the edit's index is taken, so the index counts without it. From
        // label, edit to edit, label: the edit is then at 0 and the label goes in at 1. Back
        // again, the label goes in at 0 and pushes the edit to 1. Repeating the same state changes
        // nothing.
        row->removeWidget(label);
        const int at = row->indexOf(edit);
        row->insertWidget(inverted ? at : at + 1, label);
    }
}

} // namespace tabrix
