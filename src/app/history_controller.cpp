#include "app/history_controller.h"

#include "app/grid_controller.h"
#include "app/tabs_controller.h"
#include "app/window_messages.h"
#include "commands/ui/find_bar.h"
#include "document/table_document.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tabrix {

namespace {

// The undo and redo keys stay with a text field, which undoes its own typing; the table's
// history answers them everywhere else.
class FieldUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride
            || (!qobject_cast<QLineEdit*>(watched) && !qobject_cast<QPlainTextEdit*>(watched)))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Z) || pressed == QKeySequence(Qt::CTRL | Qt::Key_Y)
            || pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) {
            key->accept();
            return true;
        }
        return false;
    }
};

} // namespace

HistoryController::HistoryController(TableDocument& document, WindowMessages& messages, GridController& grid,
                                     TabsController& tabs, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_table(document.table())
    , m_messages(messages)
    , m_grid(grid)
    , m_tabs(tabs)
{
    const auto action = [this](const char* text, QList<QKeySequence> keys, void (HistoryController::*run)()) {
        auto* item = new QAction(QString::fromLatin1(text), this);
        item->setShortcuts(keys);
        connect(item, &QAction::triggered, this, run);
        return item;
    };
    UndoItem = action("Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &HistoryController::UndoClick);
    RedoItem = action("Redo", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                      &HistoryController::RedoClick);
    FindItem = action("Find...", {QKeySequence(Qt::CTRL | Qt::Key_F)}, &HistoryController::FindClick);
    FindNextItem = action("Find Next", {QKeySequence(Qt::Key_F3)}, &HistoryController::FindNextClick);
    FindPreviousItem = action("Find Previous", {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, &HistoryController::FindPreviousClick);
    GoToCodeItem = action("Go to Code...", {QKeySequence(Qt::CTRL | Qt::Key_G)}, &HistoryController::GoToCodeClick);
    // The menu names the step; the tool button keeps one short name, the step in its tool tip.
    UndoItem->setIconText(QStringLiteral("Undo"));
    RedoItem->setIconText(QStringLiteral("Redo"));
    qApp->installEventFilter(new FieldUndoKeys(this));

    // Edits of a list join until the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old && m_tabs.isListField(old))
            m_document.endRun();
    });

    FindPanel = new FindBar;
    FindPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(FindPanel, &FindBar::searchChanged, this, [this] {
        searchTable();
        findStep(0);
    });
    connect(FindPanel, &FindBar::nextRequested, this, &HistoryController::FindNextClick);
    connect(FindPanel, &FindBar::previousRequested, this, &HistoryController::FindPreviousClick);
    connect(FindPanel, &FindBar::goToRequested, this, &HistoryController::goToCode);
    connect(FindPanel, &FindBar::closed, this, [this] {
        m_grid.focusGrid();
    });
    updateUndoActions();
    m_document.addObserver(this);
}

HistoryController::~HistoryController()
{
    m_document.removeObserver(this);
}

void HistoryController::cellsChanged(int /*grid*/, const CellSet& /*cells*/)
{
    m_matchesStale = true;
}

void HistoryController::documentChanged()
{
    updateUndoActions();
    m_matchesStale = true;
}

// ---- undo and redo ------------------------------------------------------------------------------------

void HistoryController::UndoClick() { applyStep(false); }
void HistoryController::RedoClick() { applyStep(true); }

void HistoryController::applyStep(bool redo)
{
    // An open editor's text is a change of its own, taken first.
    if (m_grid.editing())
        m_grid.commitEdit();
    const EditHistory& history = m_document.history();
    if (redo ? !history.canRedo() : !history.canUndo())
        return;
    const StepPlace place = redo ? m_document.redo() : m_document.undo();
    m_tabs.showCells(place.tab, place.cells);
}

void HistoryController::updateUndoActions()
{
    const auto update = [](QAction* action, const QString& verb, bool enabled, const std::u16string& step) {
        action->setEnabled(enabled);
        const QString text = step.empty() ? verb : verb + QLatin1Char(' ') + QString::fromStdU16String(step);
        action->setText(text);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, action->shortcut().toString(QKeySequence::NativeText)));
    };
    const EditHistory& history = m_document.history();
    update(UndoItem, QStringLiteral("Undo"), history.canUndo(), history.undoName());
    update(RedoItem, QStringLiteral("Redo"), history.canRedo(), history.redoName());
}

// ---- find and go to -------------------------------------------------------------------------------------

void HistoryController::FindClick()
{
    FindPanel->showFind();
}

void HistoryController::FindNextClick() { findStep(1); }
void HistoryController::FindPreviousClick() { findStep(-1); }

void HistoryController::GoToCodeClick()
{
    FindPanel->showGoTo();
}

void HistoryController::searchTable()
{
    m_matches.search(m_table, FindPanel->text().toStdU16String(), FindPanel->wholeCell());
    m_matchesStale = false;
}

// 0: the match at the current cell or after it (the text to find has changed); 1: the next one;
// -1: the previous one.
void HistoryController::findStep(int direction)
{
    if (FindPanel->text().isEmpty()) {
        FindPanel->showFind();
        FindPanel->setCount(-1, 0);
        return;
    }
    FindPanel->show();
    if (m_matchesStale)
        searchTable();
    const int tab = m_table.currentTab();
    const bool onBlock = m_table.isBlockTab(tab);
    // On a special tab the search goes on from the blocks after it.
    const CellPlace from{tab < 0 ? 0 : m_table.GridOfTab(tab), onBlock ? m_grid.currentCell() : 0};
    const int k = direction == 0 || !onBlock ? (direction < 0 ? m_matches.before(from) : m_matches.atOrAfter(from))
                : direction > 0             ? m_matches.after(from)
                                            : m_matches.before(from);
    FindPanel->setCount(k, m_matches.count());
    if (k < 0)
        return;
    const CellPlace match = m_matches.at(k);
    CellSet cell;
    cell.set(static_cast<std::size_t>(match.cell));
    m_tabs.showCells(m_table.TabOfGrid(match.grid), cell);
    m_grid.UpdateCellInfo(m_grid.currentCell());
}

void HistoryController::goToCode(const QString& code)
{
    const CodeTarget target = FindCode(m_table, code.toStdU16String());
    switch (target.result) {
    case CodeLookup::Found: {
        CellSet cell;
        cell.set(static_cast<std::size_t>(target.cell));
        m_tabs.showCells(target.tab, cell);
        m_messages.clearNote();
        break;
    }
    case CodeLookup::NoTab:
        m_messages.note(QStringLiteral("No tab holds the code %1.").arg(code.trimmed()), 10000);
        break;
    case CodeLookup::NotACode:
        m_messages.note(
            QStringLiteral("\"%1\" is not a code; type it as the read-out shows it, such as 8140.").arg(code.trimmed()),
            10000);
        break;
    }
}

} // namespace tabrix
