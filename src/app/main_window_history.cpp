// The main window's Undo and Redo, the find bar and Go to Code. The history and the searches live
// in the core; here the window records what each command changed, and shows where a step or a
// match is.

#include "app/main_window.h"

#include "app/tab_row.h"
#include "commands/ui/find_bar.h"
#include "grid/ui/grid_image.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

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

void TMainForm::wireHistory()
{
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    FindItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNextItem->setShortcut(QKeySequence(Qt::Key_F3));
    FindPreviousItem->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    GoToCodeItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(UndoItem, &QAction::triggered, this, &TMainForm::UndoClick);
    connect(RedoItem, &QAction::triggered, this, &TMainForm::RedoClick);
    connect(FindItem, &QAction::triggered, this, &TMainForm::FindClick);
    connect(FindNextItem, &QAction::triggered, this, &TMainForm::FindNextClick);
    connect(FindPreviousItem, &QAction::triggered, this, &TMainForm::FindPreviousClick);
    connect(GoToCodeItem, &QAction::triggered, this, &TMainForm::GoToCodeClick);
    qApp->installEventFilter(new FieldUndoKeys(this));

    // A click on the grid ends a run of typing.
    connect(GridImage, &TGridImage::OnMouseDown, this, [this] { m_document.endRun(); });
    // Edits of a list join until the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old && (old == Memorazr || old == Memookon || old == OtherMemo))
            m_document.endRun();
    });

    // The find bar stands under the grid, in the column of the tab row, as wide as the tab row.
    FindPanel = new FindBar(TabControl->parentWidget());
    FindPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    if (auto* column = qobject_cast<QVBoxLayout*>(TabControl->parentWidget()->layout()))
        column->insertWidget(column->indexOf(TabControl) + 1, FindPanel);
    connect(FindPanel, &FindBar::searchChanged, this, [this] {
        searchTable();
        findStep(0);
    });
    connect(FindPanel, &FindBar::nextRequested, this, &TMainForm::FindNextClick);
    connect(FindPanel, &FindBar::previousRequested, this, &TMainForm::FindPreviousClick);
    connect(FindPanel, &FindBar::goToRequested, this, &TMainForm::goToCode);
    connect(FindPanel, &FindBar::closed, this, [this] {
        if (!GridImage->isHidden())
            GridImage->setFocus(Qt::OtherFocusReason);
    });
    updateUndoActions();
}

// ---- undo and redo ------------------------------------------------------------------------------------

void TMainForm::UndoClick() { applyStep(false); }
void TMainForm::RedoClick() { applyStep(true); }

void TMainForm::applyStep(bool redo)
{
    // An open editor's text is a change of its own, taken first.
    if (GridImage->Editing())
        GridImage->HideEdit();
    const EditHistory& history = m_document.history();
    if (redo ? !history.canRedo() : !history.canUndo())
        return;
    const StepPlace place = redo ? m_document.redo() : m_document.undo();
    showCells(place.tab, place.cells);
}

// The tab shown, and on a block the cells selected, drawn once.
void TMainForm::showCells(int tab, const CellSet& cells)
{
    if (tab >= 0 && tab < m_table.tabCount())
        m_document.setCurrentTab(tab);
    if (cells.any()) {
        GridSelection& selection = GridImage->selection();
        selection.reset();
        int first = -1;
        for (int c = 0; c < kGridCells; ++c) {
            if (cells.test(static_cast<std::size_t>(c))) {
                selection.RealSelected[c] = true;
                if (first < 0)
                    first = c;
            }
        }
        selection.LSC = first;
        selection.CSC = first;
    }
    ShowActiveTab(true);
}

void TMainForm::updateUndoActions()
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

void TMainForm::FindClick()
{
    FindPanel->showFind();
}

void TMainForm::FindNextClick() { findStep(1); }
void TMainForm::FindPreviousClick() { findStep(-1); }

void TMainForm::GoToCodeClick()
{
    FindPanel->showGoTo();
}

void TMainForm::searchTable()
{
    m_matches.search(m_table, FindPanel->text().toStdU16String(), FindPanel->wholeCell());
    m_matchesStale = false;
}

// 0: the match at the current cell or after it (the text to find has changed); 1: the next one;
// -1: the previous one.
void TMainForm::findStep(int direction)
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
    const CellPlace from{tab < 0 ? 0 : m_table.GridOfTab(tab), onBlock ? GridImage->CSC() : 0};
    const int k = direction == 0 || !onBlock ? (direction < 0 ? m_matches.before(from) : m_matches.atOrAfter(from))
                : direction > 0             ? m_matches.after(from)
                                            : m_matches.before(from);
    FindPanel->setCount(k, m_matches.count());
    if (k < 0)
        return;
    const CellPlace match = m_matches.at(k);
    CellSet cell;
    cell.set(static_cast<std::size_t>(match.cell));
    showCells(m_table.TabOfGrid(match.grid), cell);
    UpdateCellInfo(GridImage->CSC());
}

void TMainForm::goToCode(const QString& code)
{
    const CodeTarget target = FindCode(m_table, code.toStdU16String());
    switch (target.result) {
    case CodeLookup::Found: {
        CellSet cell;
        cell.set(static_cast<std::size_t>(target.cell));
        showCells(target.tab, cell);
        StatusBar->clearMessage();
        break;
    }
    case CodeLookup::NoTab:
        StatusBar->showMessage(QStringLiteral("No tab holds the code %1.").arg(code.trimmed()), 10000);
        break;
    case CodeLookup::NotACode:
        StatusBar->showMessage(
            QStringLiteral("\"%1\" is not a code; type it as the read-out shows it, such as 8140.").arg(code.trimmed()),
            10000);
        break;
    }
}

} // namespace tabrix
