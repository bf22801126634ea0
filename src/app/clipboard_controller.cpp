#include "app/clipboard_controller.h"

#include "app/fill_controller.h"
#include "app/grid_controller.h"
#include "app/settings.h"
#include "commands/cell_commands.h"
#include "commands/cell_text.h"
#include "commands/clipboard.h"
#include "commands/code_lists.h"
#include "commands/ui/cells_clipboard.h"
#include "commands/ui/field_keys.h"
#include "document/table_document.h"
#include "grid/ui/grid_edit.h"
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

ClipboardController::ClipboardController(TableDocument& document, GridController& grid, QMenu* cellMenu,
                                         QAction* codePageFill, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_grid(grid)
{
    buildCellMenu(cellMenu, codePageFill);
    buildKeyForms();
    buildEditMenu();
    buildFieldMenus(window);
}

void ClipboardController::buildCellMenu(QMenu* popup, QAction* codePageFill)
{
    ExtractButton = popup->addAction(QStringLiteral("Extract To String"));
    popup->addSeparator();
    popup->addAction(codePageFill);
    popup->addSeparator();
    const auto form = [popup](const char* caption, QAction*& cut, QAction*& copy, QAction*& paste) {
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
    connect(popup, &QMenu::aboutToShow, this, &ClipboardController::GridPopupPopup);
    connect(ExtractButton, &QAction::triggered, this, &ClipboardController::ExtractButtonClick);
    connect(AsArrayCut, &QAction::triggered, this, &ClipboardController::CutArClick);
    connect(AsLinesCut, &QAction::triggered, this, &ClipboardController::CutStrClick);
    connect(WithPositionsCut, &QAction::triggered, this, &ClipboardController::CutPosClick);
    connect(AsArrayCopy, &QAction::triggered, this, &ClipboardController::ExtractToClick);
    connect(AsLinesCopy, &QAction::triggered, this, &ClipboardController::ExtractToStrClick);
    connect(WithPositionsCopy, &QAction::triggered, this, &ClipboardController::CopyPosClick);
    connect(AsArrayPaste, &QAction::triggered, this, &ClipboardController::mniN19Click);
    connect(AsLinesPaste, &QAction::triggered, this, &ClipboardController::mniN16Click);
    connect(WithPositionsPaste, &QAction::triggered, this, &ClipboardController::PastePosClick);
    connect(NewClearButton, &QAction::triggered, this, &ClipboardController::NewClearButtonClick);
    // The grid's keys work while the grid or its in-place editor has the focus; elsewhere the
    // same keys belong to the focused field.
    const auto keys = gridClipboardActions();
    m_grid.addGridActions(QList<QAction*>(keys.begin(), keys.end()));
}

void ClipboardController::buildKeyForms()
{
    const auto radio = [this](QActionGroup* group, const char* text) {
        auto* action = new QAction(QString::fromUtf8(text), group);
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this](bool on) {
            if (on)
                AssignClipboardShortcuts();
        });
        return action;
    };
    m_insKeysGroup = new QActionGroup(this);
    MenuAsArrayIns = radio(m_insKeysGroup, "As Array");
    MenuAsLinesIns = radio(m_insKeysGroup, "As Lines");
    MenuWithPositionsIns = radio(m_insKeysGroup, "With Positions");
    m_ctrlKeysGroup = new QActionGroup(this);
    MenuAsArrayCtrl = radio(m_ctrlKeysGroup, "As Array");
    MenuAsLinesCtrl = radio(m_ctrlKeysGroup, "As Lines");
    MenuWithPositionsCtrl = radio(m_ctrlKeysGroup, "With Positions");
    MenuAsArrayIns->setChecked(true);
    MenuAsArrayCtrl->setChecked(true);
}

void ClipboardController::applySettings(const Settings& settings)
{
    const auto radio = [](ClipboardForm form, QAction* array, QAction* lines, QAction* positions) {
        (form == ClipboardForm::WithPositions ? positions : form == ClipboardForm::AsLines ? lines : array)
            ->setChecked(true);
    };
    radio(settings.insKeys, MenuAsArrayIns, MenuAsLinesIns, MenuWithPositionsIns);
    radio(settings.ctrlKeys, MenuAsArrayCtrl, MenuAsLinesCtrl, MenuWithPositionsCtrl);
}

void ClipboardController::collectSettings(Settings& settings) const
{
    settings.insKeys = chosenForm(MenuAsLinesIns, MenuWithPositionsIns);
    settings.ctrlKeys = chosenForm(MenuAsLinesCtrl, MenuWithPositionsCtrl);
}

// The Edit menu and its tool buttons work on the focused text field, or on the grid's cells in
// the form Ctrl+X, Ctrl+C and Ctrl+V use there.
void ClipboardController::buildEditMenu()
{
    CutItem = new QAction(QStringLiteral("Cut"), this);
    CopyItem = new QAction(QStringLiteral("Copy"), this);
    PasteItem = new QAction(QStringLiteral("Paste"), this);
    const auto ctrlForm = [this] { return chosenForm(MenuAsLinesCtrl, MenuWithPositionsCtrl); };
    connect(CutItem, &QAction::triggered, this, [this, ctrlForm] {
        if (QWidget* field = QApplication::focusWidget(); asMemo(field))
            asMemo(field)->cut();
        else if (QLineEdit* edit = asLineEdit(field))
            edit->cut();
        else if (m_grid.isGrid(field))
            cutCells(ctrlForm());
    });
    connect(CopyItem, &QAction::triggered, this, [this, ctrlForm] {
        if (QWidget* field = QApplication::focusWidget(); asMemo(field))
            asMemo(field)->copy();
        else if (QLineEdit* edit = asLineEdit(field))
            edit->copy();
        else if (m_grid.isGrid(field))
            copyCells(ctrlForm());
    });
    connect(PasteItem, &QAction::triggered, this, [this, ctrlForm] {
        if (m_grid.isGrid(QApplication::focusWidget()))
            pasteCells(ctrlForm());
        else
            PasteClick(QApplication::focusWidget());
    });
    // Cut and Copy follow the selection of whatever has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        disconnect(m_selectionWatch);
        if (QPlainTextEdit* memo = asMemo(now))
            m_selectionWatch =
                connect(memo, &QPlainTextEdit::selectionChanged, this, &ClipboardController::EditPaste1Update);
        else if (QLineEdit* edit = asLineEdit(now))
            m_selectionWatch = connect(edit, &QLineEdit::selectionChanged, this, &ClipboardController::EditPaste1Update);
        EditPaste1Update();
    });
    connect(&m_grid, &GridController::selectionGesture, this, &ClipboardController::EditPaste1Update);
    EditPaste1Update();
}

// The shared field menu and the Extra List's menu.
void ClipboardController::buildFieldMenus(QWidget* window)
{
    EditPopup = new QMenu(window);
    N19 = menuItem(EditPopup, "Cancel", QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditPopup->addSeparator();
    N16 = menuItem(EditPopup, "Cut");
    N17 = menuItem(EditPopup, "Copy");
    N18 = menuItem(EditPopup, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    EditPopup->addSeparator();
    N22 = menuItem(EditPopup, "Clear");
    OtherPopup = new QMenu(window);
    N36 = menuItem(OtherPopup, "Cancel", QKeySequence(Qt::CTRL | Qt::Key_Z));
    OtherPopup->addSeparator();
    N24 = menuItem(OtherPopup, "Cut");
    N31 = menuItem(OtherPopup, "Copy");
    N32 = menuItem(OtherPopup, "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    OtherPopup->addSeparator();
    N33 = menuItem(OtherPopup, "Sort", QKeySequence(Qt::CTRL | Qt::Key_S));
    N34 = menuItem(OtherPopup, "Clear");
    connect(EditPopup, &QMenu::aboutToShow, this, &ClipboardController::EditPopupPopup);
    connect(OtherPopup, &QMenu::aboutToShow, this, &ClipboardController::OtherPopupPopup);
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
    connect(N22, &QAction::triggered, this, &ClipboardController::N22Click);
    connect(N33, &QAction::triggered, this, &ClipboardController::N33Click);
    connect(N34, &QAction::triggered, this, &ClipboardController::N34Click);

    // Keys in the fields: Ctrl+V and Shift+Ins paste through PasteClick.
    m_keys = new FieldKeys(this);
    connect(m_keys, &FieldKeys::pasteRequested, this, &ClipboardController::PasteClick);
}

void ClipboardController::serveField(QWidget* field, std::optional<PasteFilter> filter, FieldMenu menu)
{
    m_keys->watch(field);
    if (filter)
        m_filters.insert(field, *filter);
    if (menu == FieldMenu::None)
        return;
    QMenu* popup = menu == FieldMenu::Edit ? EditPopup : OtherPopup;
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field, popup](const QPoint& at) {
        m_popupField = field;
        popup->popup(field->mapToGlobal(at));
    });
    // Ctrl+S sorts the Extra List.
    if (menu == FieldMenu::ExtraList)
        m_keys->claim(field, QKeySequence(Qt::CTRL | Qt::Key_S), [this, field] {
            m_popupField = field;
            N33Click();
        });
}

std::array<QAction*, 10> ClipboardController::gridClipboardActions() const
{
    return {AsArrayCut, AsArrayCopy, AsArrayPaste, AsLinesCut, AsLinesCopy, AsLinesPaste,
            WithPositionsCut, WithPositionsCopy, WithPositionsPaste, NewClearButton};
}

void ClipboardController::AssignClipboardShortcuts()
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

void ClipboardController::copyCells(ClipboardForm form)
{
    if (m_grid.editorTakes(GridController::EditorCommand::Copy))
        return;
    const TGrid empty;
    const TGrid& cells = m_grid.shownGrid() >= 0 ? m_document.table().grid(m_grid.shownGrid()) : empty;
    const GridSelection& selected = m_grid.selection();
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

void ClipboardController::cutCells(ClipboardForm form)
{
    if (m_grid.editorTakes(GridController::EditorCommand::Cut))
        return;
    copyCells(form);
    clearCells(u"Cut");
}

void ClipboardController::pasteCells(ClipboardForm form)
{
    if (m_grid.editorTakes(GridController::EditorCommand::Paste))
        return;
    const int grid = m_grid.shownGrid();
    if (grid < 0)
        return;
    const QClipboard& clipboard = *QApplication::clipboard();
    const std::u16string text = clipboardText(clipboard).toStdU16String();
    if (form == ClipboardForm::WithPositions) {
        const std::optional<QByteArray> record = clipboardCellsRecord(clipboard);
        if (!record)
            return;
        PasteCells(m_document, m_grid.selection(), grid, form, text,
                   std::span(reinterpret_cast<const std::uint8_t*>(record->constData()),
                             static_cast<std::size_t>(record->size())));
    } else {
        PasteCells(m_document, m_grid.selection(), grid, form, text);
    }
    m_grid.finishCellCommand();
}

void ClipboardController::ExtractToClick() { copyCells(ClipboardForm::AsArray); }
void ClipboardController::ExtractToStrClick() { copyCells(ClipboardForm::AsLines); }
void ClipboardController::CopyPosClick() { copyCells(ClipboardForm::WithPositions); }
void ClipboardController::CutArClick() { cutCells(ClipboardForm::AsArray); }
void ClipboardController::CutStrClick() { cutCells(ClipboardForm::AsLines); }
void ClipboardController::CutPosClick() { cutCells(ClipboardForm::WithPositions); }
void ClipboardController::mniN19Click() { pasteCells(ClipboardForm::AsArray); }
void ClipboardController::mniN16Click() { pasteCells(ClipboardForm::AsLines); }
void ClipboardController::PastePosClick() { pasteCells(ClipboardForm::WithPositions); }

void ClipboardController::NewClearButtonClick()
{
    clearCells(u"Clear");
}

void ClipboardController::clearCells(std::u16string_view step)
{
    if (m_grid.editorTakes(GridController::EditorCommand::Delete))
        return;
    ClearCells(m_document, m_grid.selection(), m_grid.shownGrid(), step);
    m_grid.finishCellCommand();
}

void ClipboardController::ExtractButtonClick()
{
    if (const int grid = m_grid.shownGrid(); grid >= 0)
        emit fillTextExtracted(
            QString::fromStdU16String(SelectedCellsAsArray(m_document.table().grid(grid), m_grid.selection().RealSelected)));
    else
        emit fillTextExtracted(QString());
}

void ClipboardController::GridPopupPopup()
{
    const QClipboard& clipboard = *QApplication::clipboard();
    const bool text = !clipboardText(clipboard).isEmpty();
    AsArrayPaste->setEnabled(text);
    AsLinesPaste->setEnabled(text);
    WithPositionsPaste->setEnabled(text && clipboardCellsRecord(clipboard).has_value());
}

// ---- text fields --------------------------------------------------------------------------------------

void ClipboardController::PasteClick(QWidget* field)
{
    if (!field)
        return;
    QString text = clipboardText(*QApplication::clipboard());
    if (const auto filter = m_filters.constFind(field); filter != m_filters.constEnd())
        text = QString::fromStdU16String(FilterPastedText(text.toStdU16String(), *filter));
    if (QPlainTextEdit* memo = asMemo(field))
        memo->insertPlainText(text);
    else if (QLineEdit* edit = asLineEdit(field))
        edit->insert(text);
}

// Paste works in any text field and on the shown block; Cut and Copy only where there is
// something selected to take.
void ClipboardController::EditPaste1Update()
{
    QWidget* focus = QApplication::focusWidget();
    const bool grid = m_grid.isGrid(focus) && m_grid.shownGrid() >= 0;
    const FieldSelection selection = grid ? FieldSelection{true, true} : selectionIn(focus);
    const bool cells = !grid || m_grid.hasSelection();
    CutItem->setEnabled(selection.cut && cells);
    CopyItem->setEnabled(selection.copy && cells);
    PasteItem->setEnabled(isTextField(focus) || grid);
}

void ClipboardController::EditPopupPopup()
{
    N18->setEnabled(!clipboardText(*QApplication::clipboard()).isEmpty());
    const FieldSelection selection = selectionIn(m_popupField);
    N16->setEnabled(selection.cut);
    N17->setEnabled(selection.copy);
}

void ClipboardController::OtherPopupPopup()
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

void ClipboardController::N22Click()
{
    if (QPlainTextEdit* memo = asMemo(m_popupField))
        replaceMemoText(memo, QString());
    else if (QLineEdit* edit = asLineEdit(m_popupField))
        edit->clear();
}

void ClipboardController::N33Click()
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

void ClipboardController::N34Click()
{
    if (QPlainTextEdit* memo = asMemo(m_popupField))
        replaceMemoText(memo, QString());
}

} // namespace tabrix
