#pragma once
// The table's history of changes, for Undo and Redo. A step keeps only what its command changed:
// the before and after texts of the changed cells of one block, the tabs a command removed or
// added with their blocks moved into the step (never copied), a caption, a tab's two places, or a
// list's text before and after. Steps are taken back and done again in order only, so every index
// a step holds is valid whenever it runs.

#include "document/tab_commands.h"
#include "document/tab_run.h"
#include "document/table_model.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// The texts a command changed in one block: which cells, and each one's text before and after,
// all in one buffer.
class CellChanges {
public:
    // The cells whose texts differ between a block as it was and as it is.
    [[nodiscard]] static CellChanges between(const TGrid& before, const TGrid& after);

    [[nodiscard]] bool empty() const { return m_cells.none(); }
    [[nodiscard]] const CellSet& cells() const { return m_cells; }
    [[nodiscard]] std::u16string_view before(int k) const { return text(2 * k); }   // k-th changed cell
    [[nodiscard]] std::u16string_view after(int k) const { return text(2 * k + 1); }
    void applyBefore(TGrid& block) const { apply(block, 0); }
    void applyAfter(TGrid& block) const { apply(block, 1); }
    // A later change of the same block folded in: each cell keeps its first text before and its
    // last text after; cells that end as they began drop out.
    void merge(const CellChanges& later);
    [[nodiscard]] std::size_t memoryBytes() const;

    // Whether the cell (a changed one) was, or is, defined with an empty text.
    [[nodiscard]] bool definedEmptyBefore(int cell) const { return m_definedEmpty[0].test(static_cast<std::size_t>(cell)); }
    [[nodiscard]] bool definedEmptyAfter(int cell) const { return m_definedEmpty[1].test(static_cast<std::size_t>(cell)); }

private:
    // A cell's state on one side: its text, and for an empty one whether it is defined.
    struct CellState {
        std::u16string_view text;
        bool defined = false;
        bool operator==(const CellState&) const = default;
    };
    [[nodiscard]] std::u16string_view text(int i) const;
    [[nodiscard]] CellState state(int k, int cell, int side) const;
    void apply(TGrid& block, int side) const;
    void add(int cell, CellState before, CellState after);

    CellSet m_cells;
    CellSet m_definedEmpty[2];           // changed cells defined with an empty text, before and after
    std::u16string m_texts;              // before and after of each changed cell, in cell order
    std::vector<std::uint32_t> m_ends;   // where each of those texts ends in m_texts
};

// The lists a user edits as text; the Empty cells fields are not saved and have no steps.
enum class TableList { LineBreaks, Terminators, ExtraList };

// Where the window shows a step it has just undone or redone: the tab, and on a block tab the
// cells the step changed.
struct StepPlace {
    int tab = -1;
    CellSet cells;
};

class HistoryStep;

class EditHistory {
public:
    EditHistory();
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

public: // queries
    [[nodiscard]] bool canUndo() const { return m_done > 0; }
    [[nodiscard]] bool canRedo() const { return m_done < m_steps.size(); }
    // The names of the steps Undo and Redo would take ("Fill Cells"); empty when there is none.
    [[nodiscard]] std::u16string undoName() const;
    [[nodiscard]] std::u16string redoName() const;
    // True when the table is as it was when last saved (or opened, or made new).
    [[nodiscard]] bool atSavedState() const { return m_saved == static_cast<std::ptrdiff_t>(m_done); }
    [[nodiscard]] std::size_t stepCount() const { return m_steps.size(); }
    [[nodiscard]] std::size_t memoryBytes() const;

public: // undo and redo: the model changes and its current tab becomes the step's tab
    StepPlace undo(TableModel& table);
    StepPlace redo(TableModel& table);

public: // the document's life
    // Open and New: no steps, and the table as it is counts as saved.
    void clear();
    void markSaved();
    // A change that is no step: no state reached by undo or redo matches the file any more.
    void forgetSavedState() { m_saved = -1; }
    // Typing and list edits join the step before them until this is called: any other command,
    // a click on the grid or a tab switch ends the run.
    void endRun() { m_runOpen = false; }

public: // recording what a command did
    // Changes of block `grid`; a run of typing steps joins into one step.
    void recordCells(std::u16string name, int grid, CellChanges changes, bool typing = false);
    // A list's text before and after; consecutive edits of the same list join into one step.
    void recordList(std::u16string name, TableList list, std::u16string before, std::u16string after, bool join);
    // Tabs the command appended at the end from tab `first` on (a block, a range, a special tab).
    void recordAppendedTabs(std::u16string name, int first, int currentBefore, const TableModel& table);
    // Tabs a command removed from tab `at` on, held by the step while they are out of the table.
    void recordRemovedTabs(std::u16string name, int at, int currentBefore, TabRun removed, const TableModel& table);
    void recordRename(std::u16string name, int tab, std::u16string before, std::u16string after);
    // The steps recorded between these two calls become one step named `name`: a command that
    // adds tabs and writes cells of several blocks is undone as one.
    void beginGroup();
    void endGroup(std::u16string name);
    // The code page Save writes in (an index into the window's list of code pages).
    void recordCodePage(std::u16string name, std::uint16_t before, std::uint16_t after);
    // Other dialects' special codes before and after (they are few: the whole list is kept).
    void recordSpecialCodes(std::u16string name, std::vector<SpecialCode> before, std::vector<SpecialCode> after);
    // One tab moved; moves of the same tab one after another (a drag) join into one step.
    void recordMove(std::u16string name, int from, int to);

private:
    void push(std::unique_ptr<HistoryStep> step);
    [[nodiscard]] HistoryStep* openTop(int kind);

    std::vector<std::unique_ptr<HistoryStep>> m_steps;
    std::size_t m_done = 0;         // steps done; those after are redo steps
    std::ptrdiff_t m_saved = 0;     // m_done when the table was saved, -1 when no longer reachable
    bool m_runOpen = false;
    std::ptrdiff_t m_groupStart = -1;   // where the open group's steps begin, -1 when none is open
};

// The tab commands with their steps recorded; each acts as the command of the same name.
[[nodiscard]] TabCommandResult AddTableBlocks(TableModel& table, EditHistory& history, const TabInput& input);
[[nodiscard]] TabCommandResult AddLexmoraCodes(TableModel& table, EditHistory& history);
[[nodiscard]] TabCommandResult AddExtraList(TableModel& table, EditHistory& history);
[[nodiscard]] TabCommandResult ChangeType(TableModel& table, EditHistory& history, const TabInput& input);
[[nodiscard]] TabCommandResult DeleteActive(TableModel& table, EditHistory& history);
[[nodiscard]] TabCommandResult DeleteAll(TableModel& table, EditHistory& history);
[[nodiscard]] TabCommandResult DragTab(TableModel& table, EditHistory& history, int to);

// The text of a list in the model, and its setter.
[[nodiscard]] const std::u16string& listText(const TableModel& table, TableList list);
void setListText(TableModel& table, TableList list, std::u16string text);

} // namespace tabrix
