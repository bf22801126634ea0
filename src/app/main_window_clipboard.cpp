// The main window's clipboard and code list commands: the grid menu with the three transfer forms
// and Clear, their keys chosen in Options, the text paste into fields with its filters, the Edit
// menu, and the menus and key filters of the three list memos.

#include "app/main_window.h"

#include "commands/cell_commands.h"

#include "commands/cell_text.h"
#include "commands/clipboard.h"
#include "commands/code_lists.h"
#include "commands/key_filters.h"
#include "commands/ui/cells_clipboard.h"
#include "commands/ui/code_list_keys.h"
#include "commands/ui/field_keys.h"
#include "grid/ui/grid_edit.h"
#include "grid/ui/grid_image.h"
#include "text/line_list.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace tabrix {

namespace {

QAction* menuItem(QMenu* menu, const char* caption, QKeySequence shown = {})
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    if (!shown.isEmpty()) {
        // The field itself answers the key; the menu only shows it.
        action->setShortcut(shown);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    return action;
}

QPlainTextEdit* asMemo(QWidget* field) { return qobject_cast<QPlainTextEdit*>(field); }

QLineEdit* asLineEdit(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

bool isTextField(QWidget* field) { return asMemo(field) || asLineEdit(field); }

// What Cut and Copy would find in a text field: a selection, and whether it may be taken out.
struct FieldSelection {
    bool copy = false;
    bool cut = false;
};

FieldSelection selectionIn(QWidget* field)
{
    if (const QPlainTextEdit* memo = asMemo(field)) {
        const bool selected = memo->textCursor().hasSelection();
        return {selected, selected && !memo->isReadOnly()};
    }
    if (const QLineEdit* edit = asLineEdit(field)) {
        // A hidden text (a password) is never copied out of its field.
        const bool selected = edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
        return {selected, selected && !edit->isReadOnly()};
    }
    return {};
}

ClipboardForm chosenForm(const QAction* lines, const QAction* positions)
{
    return positions->isChecked() ? ClipboardForm::WithPositions
         : lines->isChecked()     ? ClipboardForm::AsLines : ClipboardForm::AsArray;
}

// Replaces the whole text through the field's editing, so the field's undo can take it back.
void replaceMemoText(QPlainTextEdit* memo, const QString& text)
{
    QTextCursor cursor(memo->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

} // namespace

void TMainForm::wireClipboard()
{
    // The grid menu.
    QMenu* popup = GridImage->GridPopup;
    ExtractButton = popup->addAction(QStringLiteral("Extract To String"));
    popup->addSeparator();
    CodePageFill = popup->addAction(QStringLiteral("Code Page Fill..."));
    popup->addSeparator();
    const auto form = [this, popup](const char* caption, QAction*& cut, QAction*& copy, QAction*& paste) {
        QMenu* sub = popup->addMenu(QString::fromUtf8(caption));
        cut = sub->addAction(QStringLiteral("Cut"));
        copy = sub->addAction(QStringLiteral("Copy"));
        paste = sub->addAction(QStringLiteral("Paste"));
    };
    form("As Array", AsArrayCut, AsArrayCopy, AsArrayPaste);
    form("As Lines", AsLinesCut, AsLinesCopy, AsLinesPaste);
    form("With Positions", WithPositionsCut, WithPositionsCopy, WithPositionsPaste);
    popup->addSeparator();
    NewClearButton = popup->addAction(QStringLiteral("Clear"));
    NewClearButton->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(popup, &QMenu::aboutToShow, this, &TMainForm::GridPopupPopup);
    connect(ExtractButton, &QAction::triggered, this, &TMainForm::ExtractButtonClick);
    connect(AsArrayCut, &QAction::triggered, this, &TMainForm::CutArClick);
    connect(AsLinesCut, &QAction::triggered, this, &TMainForm::CutStrClick);
    connect(WithPositionsCut, &QAction::triggered, this, &TMainForm::CutPosClick);
    connect(AsArrayCopy, &QAction::triggered, this, &TMainForm::ExtractToClick);
    connect(AsLinesCopy, &QAction::triggered, this, &TMainForm::ExtractToStrClick);
    connect(WithPositionsCopy, &QAction::triggered, this, &TMainForm::CopyPosClick);
    connect(AsArrayPaste, &QAction::triggered, this, &TMainForm::mniN19Click);
    connect(AsLinesPaste, &QAction::triggered, this, &TMainForm::mniN16Click);
    connect(WithPositionsPaste, &QAction::triggered, this, &TMainForm::PastePosClick);
    connect(NewClearButton, &QAction::triggered, this, &TMainForm::NewClearButtonClick);
    // The grid's keys work while the grid or its in-place editor has the focus; elsewhere the
    // same keys belong to the focused field.
    for (QAction* action : gridClipboardActions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        GridImage->addAction(action);
    }
    for (QAction* radio : {MenuAsArrayIns, MenuAsLinesIns, MenuWithPositionsIns, MenuAsArrayCtrl, MenuAsLinesCtrl,
                           MenuWithPositionsCtrl})
        connect(radio, &QAction::toggled, this, [this](bool on) {
            if (on)
                AssignClipboardShortcuts();
        });

    // The Edit menu and its tool buttons work on the focused text field, or on the grid's cells in
    // the form Ctrl+X, Ctrl+C and Ctrl+V use there.
    const auto ctrlForm = [this] { return chosenForm(MenuAsLinesCtrl, MenuWithPositionsCtrl); };
    connect(CutItem, &QAction::triggered, this, [this, ctrlForm] {
        if (QWidget* field = QApplication::focusWidget(); asMemo(field))
            asMemo(field)->cut();
        else if (QLineEdit* edit = asLineEdit(field))
            edit->cut();
        else if (field == GridImage)
            cutCells(ctrlForm());
    });
    connect(CopyItem, &QAction::triggered, this, [this, ctrlForm] {
        if (QWidget* field = QApplication::focusWidget(); asMemo(field))
            asMemo(field)->copy();
        else if (QLineEdit* edit = asLineEdit(field))
            edit->copy();
        else if (field == GridImage)
            copyCells(ctrlForm());
    });
    connect(PasteItem, &QAction::triggered, this, [this, ctrlForm] {
        if (QApplication::focusWidget() == GridImage)
            pasteCells(ctrlForm());
        else
            PasteClick(QApplication::focusWidget());
    });
    // Cut and Copy follow the selection of whatever has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        disconnect(m_selectionWatch);
        if (QPlainTextEdit* memo = asMemo(now))
            m_selectionWatch = connect(memo, &QPlainTextEdit::selectionChanged, this, &TMainForm::EditPaste1Update);
        else if (QLineEdit* edit = asLineEdit(now))
            m_selectionWatch = connect(edit, &QLineEdit::selectionChanged, this, &TMainForm::EditPaste1Update);
        EditPaste1Update();
    });
    for (auto gesture : {&TGridImage::OnMouseDown, &TGridImage::OnMouseMove, &TGridImage::OnMouseUp,
                         &TGridImage::OnKeySelect})
        connect(GridImage, gesture, this, &TMainForm::EditPaste1Update);
    EditPaste1Update();

    // The shared field menu and the Extra List's menu.
    EditPopup = new QMenu(this);
    N19 = menuItem(EditPopup, "Cancel", QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditPopup->addSeparator();
    N16 = menuItem(EditPopup, "Cut");
    N17 = menuItem(EditPopup, "Copy");
    N18 = menuItem(EditPopup, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    EditPopup->addSeparator();
    N22 = menuItem(EditPopup, "Clear");
    OtherPopup = new QMenu(this);
    N36 = menuItem(OtherPopup, "Cancel", QKeySequence(Qt::CTRL | Qt::Key_Z));
    OtherPopup->addSeparator();
    N24 = menuItem(OtherPopup, "Cut");
    N31 = menuItem(OtherPopup, "Copy");
    N32 = menuItem(OtherPopup, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    OtherPopup->addSeparator();
    N33 = menuItem(OtherPopup, "Sort", QKeySequence(Qt::CTRL | Qt::Key_S));
    N34 = menuItem(OtherPopup, "Clear");
    connect(EditPopup, &QMenu::aboutToShow, this, &TMainForm::EditPopupPopup);
    connect(OtherPopup, &QMenu::aboutToShow, this, &TMainForm::OtherPopupPopup);
    const auto onField = [this](void (*run)(QWidget*)) { return [this, run] { run(m_popupField); }; };
    for (QAction* cancel : {N19, N36})
        connect(cancel, &QAction::triggered, this, onField([](QWidget* field) {
                    if (QPlainTextEdit* memo = asMemo(field))
                        memo->undo();
                    else if (QLineEdit* edit = asLineEdit(field))
                        edit->undo();
                }));
    for (QAction* cut : {N16, N24})
        connect(cut, &QAction::triggered, this, onField([](QWidget* field) {
                    if (QPlainTextEdit* memo = asMemo(field))
                        memo->cut();
                    else if (QLineEdit* edit = asLineEdit(field))
                        edit->cut();
                }));
    for (QAction* copy : {N17, N31})
        connect(copy, &QAction::triggered, this, onField([](QWidget* field) {
                    if (QPlainTextEdit* memo = asMemo(field))
                        memo->copy();
                    else if (QLineEdit* edit = asLineEdit(field))
                        edit->copy();
                }));
    for (QAction* paste : {N18, N32})
        connect(paste, &QAction::triggered, this, [this] { PasteClick(m_popupField); });
    connect(N22, &QAction::triggered, this, &TMainForm::N22Click);
    connect(N33, &QAction::triggered, this, &TMainForm::N33Click);
    connect(N34, &QAction::triggered, this, &TMainForm::N34Click);
    const auto usePopup = [this](QWidget* field, QMenu* menu) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, [this, field, menu](const QPoint& at) {
            m_popupField = field;
            menu->popup(field->mapToGlobal(at));
        });
    };
    for (QWidget* field : {static_cast<QWidget*>(FirstValue), static_cast<QWidget*>(SecondValue),
                           static_cast<QWidget*>(NumOfCharsEdit), static_cast<QWidget*>(Memookon),
                           static_cast<QWidget*>(Memorazr)})
        usePopup(field, EditPopup);
    usePopup(OtherMemo, OtherPopup);

    // Keys in the fields: Ctrl+V and Shift+Ins paste through PasteClick; Ctrl+S sorts the Extra List.
    auto* keys = new FieldKeys(this);
    connect(keys, &FieldKeys::pasteRequested, this, &TMainForm::PasteClick);
    for (QWidget* field : {static_cast<QWidget*>(FillEdit), static_cast<QWidget*>(NumOfCharsEdit),
                           static_cast<QWidget*>(Space), static_cast<QWidget*>(FirstValue),
                           static_cast<QWidget*>(SecondValue), static_cast<QWidget*>(FirstC),
                           static_cast<QWidget*>(SecondC), static_cast<QWidget*>(Memookon),
                           static_cast<QWidget*>(Memorazr), static_cast<QWidget*>(OtherMemo)})
        keys->watch(field);
    keys->watch(SelectTab);   // the combo box hands keys to its edit part itself
    keys->claim(OtherMemo, QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        m_popupField = OtherMemo;
        N33Click();
    });

    // Typing in the memos: the Lexmora lists take hexadecimal digits, the Extra List's code part too.
    // A key marks the table modified only through the change of a list's text it makes (memoEdited).
    for (QPlainTextEdit* memo : {Memookon, Memorazr})
        new CodeListKeyFilter(CodeListKeyFilter::Kind::Hexadecimal, memo);
    new CodeListKeyFilter(CodeListKeyFilter::Kind::ExtraList, OtherMemo);
}

std::array<QAction*, 10> TMainForm::gridClipboardActions() const
{
    return {AsArrayCut, AsArrayCopy, AsArrayPaste, AsLinesCut, AsLinesCopy, AsLinesPaste,
            WithPositionsCut, WithPositionsCopy, WithPositionsPaste, NewClearButton};
}

int TMainForm::shownGrid() const
{
    const int grid = GridImage->CurGrid();
    if (GridImage->isHidden() || grid < 0 || grid >= static_cast<int>(m_table.Grids().size()))
        return -1;
    return grid;
}

void TMainForm::AssignClipboardShortcuts()
{
    const ClipboardKeyTable table = tabrix::AssignClipboardShortcuts(
        chosenForm(MenuAsLinesIns, MenuWithPositionsIns), chosenForm(MenuAsLinesCtrl, MenuWithPositionsCtrl));
    QAction* const actions[3][3] = {{AsArrayCut, AsArrayCopy, AsArrayPaste},
                                          {AsLinesCut, AsLinesCopy, AsLinesPaste},
                                          {WithPositionsCut, WithPositionsCopy, WithPositionsPaste}};
    for (int form = 0; form < 3; ++form) {
        for (int action = 0; action < 3; ++action) {
            QList<QKeySequence> keys;
            for (const std::string& key : table[form][action])
                keys.push_back(QKeySequence(QString::fromStdString(key), QKeySequence::PortableText));
            actions[form][action]->setShortcuts(keys);
        }
    }
}

// ---- cells ------------------------------------------------------------------------------------------

void TMainForm::copyCells(ClipboardForm form)
{
    if (GridImage->Editing()) {
        GridImage->GridEdit()->copy();
        return;
    }
    const TGrid empty;
    const TGrid& cells = shownGrid() >= 0 ? m_table.grid(shownGrid()) : empty;
    const GridSelection& selected = GridImage->selection();
    QClipboard& clipboard = *QApplication::clipboard();
    switch (form) {
    case ClipboardForm::AsArray:
        putClipboardText(clipboard, QString::fromStdU16String(SelectedCellsAsArray(cells, selected.RealSelected)));
        break;
    case ClipboardForm::AsLines:
        putClipboardText(clipboard, QString::fromStdU16String(SelectedCellsAsLines(selected, cells)));
        break;
    case ClipboardForm::WithPositions:
        putClipboardCells(clipboard, SelectedCellsWithPositions(selected, cells));
        break;
    }
}

void TMainForm::cutCells(ClipboardForm form)
{
    if (GridImage->Editing()) {
        GridImage->GridEdit()->cut();
        return;
    }
    copyCells(form);
    clearCells(u"Cut");
}

void TMainForm::pasteCells(ClipboardForm form)
{
    if (GridImage->Editing()) {
        GridImage->GridEdit()->paste();
        return;
    }
    const int grid = shownGrid();
    if (grid < 0)
        return;
    const QClipboard& clipboard = *QApplication::clipboard();
    const std::u16string text = clipboardText(clipboard).toStdU16String();
    if (form == ClipboardForm::WithPositions) {
        const std::optional<QByteArray> record = clipboardCellsRecord(clipboard);
        if (!record)
            return;
        PasteCells(m_document, GridImage->selection(), grid, form, text,
                   std::span(reinterpret_cast<const std::uint8_t*>(record->constData()),
                             static_cast<std::size_t>(record->size())));
    } else {
        PasteCells(m_document, GridImage->selection(), grid, form, text);
    }
    finishCellCommand();
}

// The cells a command wrote are redrawn as the document reports them; the selection it changed
// is redrawn here, once, with the read-out.
void TMainForm::finishCellCommand()
{
    GridImage->redrawDirtyCells();
    UpdateCellInfo(GridImage->CSC());
}

void TMainForm::ExtractToClick() { copyCells(ClipboardForm::AsArray); }
void TMainForm::ExtractToStrClick() { copyCells(ClipboardForm::AsLines); }
void TMainForm::CopyPosClick() { copyCells(ClipboardForm::WithPositions); }
void TMainForm::CutArClick() { cutCells(ClipboardForm::AsArray); }
void TMainForm::CutStrClick() { cutCells(ClipboardForm::AsLines); }
void TMainForm::CutPosClick() { cutCells(ClipboardForm::WithPositions); }
void TMainForm::mniN19Click() { pasteCells(ClipboardForm::AsArray); }
void TMainForm::mniN16Click() { pasteCells(ClipboardForm::AsLines); }
void TMainForm::PastePosClick() { pasteCells(ClipboardForm::WithPositions); }

void TMainForm::NewClearButtonClick()
{
    clearCells(u"Clear");
}

void TMainForm::clearCells(std::u16string_view step)
{
    if (GridImage->Editing()) {
        GridImage->GridEdit()->del();
        return;
    }
    ClearCells(m_document, GridImage->selection(), shownGrid(), step);
    finishCellCommand();
}

void TMainForm::ExtractButtonClick()
{
    if (const int grid = shownGrid(); grid >= 0)
        FillEdit->setText(
            QString::fromStdU16String(SelectedCellsAsArray(m_table.grid(grid), GridImage->selection().RealSelected)));
    else
        FillEdit->clear();
}

void TMainForm::GridPopupPopup()
{
    const QClipboard& clipboard = *QApplication::clipboard();
    const bool text = !clipboardText(clipboard).isEmpty();
    AsArrayPaste->setEnabled(text);
    AsLinesPaste->setEnabled(text);
    WithPositionsPaste->setEnabled(text && clipboardCellsRecord(clipboard).has_value());
}

// ---- text fields --------------------------------------------------------------------------------------

void TMainForm::PasteClick(QWidget* field)
{
    if (!field)
        return;
    QString text = clipboardText(*QApplication::clipboard());
    const auto filtered = [&text](PasteFilter mode) {
        return QString::fromStdU16String(FilterPastedText(text.toStdU16String(), mode));
    };
    if (field == NumOfCharsEdit)
        text = filtered(PasteFilter::Digits);
    else if (field == FirstValue || field == SecondValue || field == FirstC || field == SecondC || field == Memorazr
             || field == Memookon)
        text = filtered(PasteFilter::Hexadecimal);
    if (QPlainTextEdit* memo = asMemo(field))
        memo->insertPlainText(text);
    else if (QLineEdit* edit = asLineEdit(field))
        edit->insert(text);
    UpdateCellInfo(GridImage->CSC());
}

// Paste works in any text field and on the shown block; Cut and Copy only where there is
// something selected to take.
void TMainForm::EditPaste1Update()
{
    QWidget* focus = QApplication::focusWidget();
    const bool grid = focus == GridImage && shownGrid() >= 0;
    const FieldSelection selection = grid ? FieldSelection{true, true} : selectionIn(focus);
    const bool cells = !grid || GridImage->GetSelectionState() != TVesperGridState::gsNone;
    CutItem->setEnabled(selection.cut && cells);
    CopyItem->setEnabled(selection.copy && cells);
    PasteItem->setEnabled(isTextField(focus) || grid);
}

void TMainForm::EditPopupPopup()
{
    N18->setEnabled(!clipboardText(*QApplication::clipboard()).isEmpty());
    const FieldSelection selection = selectionIn(m_popupField);
    N16->setEnabled(selection.cut);
    N17->setEnabled(selection.copy);
}

void TMainForm::OtherPopupPopup()
{
    QPlainTextEdit* memo = asMemo(m_popupField);
    if (!memo)
        return;
    N36->setEnabled(memo->document()->isUndoAvailable());
    const FieldSelection selection = selectionIn(memo);
    N24->setEnabled(selection.cut);
    N31->setEnabled(selection.copy);
    N32->setEnabled(clipboardHasText(*QApplication::clipboard()));
    N34->setEnabled(!memo->document()->isEmpty());
    N33->setEnabled(LineList::fromText(memo->toPlainText().toStdU16String()).size() > 1);
}

void TMainForm::N22Click()
{
    if (QPlainTextEdit* memo = asMemo(m_popupField))
        replaceMemoText(memo, QString());
    else if (QLineEdit* edit = asLineEdit(m_popupField))
        edit->clear();
}

void TMainForm::N33Click()
{
    QPlainTextEdit* memo = asMemo(m_popupField);
    if (!memo)
        return;
    const LineList lines = LineList::fromText(memo->toPlainText().toStdU16String());
    if (lines.size() < 2)
        return;
    std::vector<std::u16string> sorted(lines.begin(), lines.end());
    SortLinesIgnoringCase(sorted);
    QStringList text;
    for (const std::u16string& line : sorted)
        text.push_back(QString::fromStdU16String(line));
    replaceMemoText(memo, text.join(QLatin1Char('\n')));
}

void TMainForm::N34Click()
{
    if (QPlainTextEdit* memo = asMemo(m_popupField))
        replaceMemoText(memo, QString());
}

} // namespace tabrix
