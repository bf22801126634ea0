#pragma once
// The in-memory table: the tab list, the blocks behind the block tabs, the two special tabs with
// their texts, and the document state around them. One object, read and changed by every view.

#include "document/cell_set.h"
#include "document/special_code.h"
#include "document/table_dialect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

using WideString = std::u16string;
using TArrayOfWideString = std::vector<std::u16string>;

inline constexpr char16_t kLexmoraCaption[] = u"Lexmora Codes";
inline constexpr char16_t kExtraListCaption[] = u"Extra List";

// One block of 256 cells. An empty block is one null pointer; a block's cells share one compact
// store (a presence bitmap, one slot per written cell, texts of more than two units in one buffer),
// so a block with one short cell costs about a hundred bytes and a full block about 2 KB.
class TGrid {
public:
    static constexpr int kCells = kGridCells;

    TGrid() noexcept;
    ~TGrid();
    TGrid(const TGrid& other);
    TGrid& operator=(const TGrid& other);
    TGrid(TGrid&&) noexcept;
    TGrid& operator=(TGrid&&) noexcept;

    // The view stays valid until this block is next changed.
    [[nodiscard]] std::u16string_view cell(int c) const;
    // An empty text erases the cell; erasing the last cell frees the store.
    void setCell(int c, std::u16string_view text);
    // A defined cell has a line of its own in the file: it holds text, or it is an entry with an
    // empty text ("42="), which a table may hold for a code that prints nothing.
    [[nodiscard]] bool isDefined(int c) const;
    void defineEmpty(int c);
    // Cell c becomes what cell `from` of `source` is: its text, defined empty, or not defined.
    void copyCell(int c, const TGrid& source, int from);
    // Defines at once the cells whose bits are set in `defined` (bit c of word c / 64), cell c
    // with texts[c] (empty: defined empty), as one setCell or defineEmpty each would. A reader
    // that gathers a block first stores it in one allocation of the size it needs.
    void fill(const std::array<std::uint64_t, 4>& defined, const std::array<std::u16string_view, kCells>& texts);
    [[nodiscard]] bool isEmpty() const { return m_store == nullptr; }   // no cell defined
    [[nodiscard]] bool hasStorage() const { return m_store != nullptr; }
    [[nodiscard]] int cellCount() const;                                // cells defined
    // The defined cells, in cell order, in one pass: their numbers and texts (valid as cell()'s
    // are); returns how many. For walks over every cell of a table.
    int presentCells(std::array<std::uint8_t, kCells>& cells, std::array<std::u16string_view, kCells>& texts) const;
    // Bit c of word c / 64: cell c is defined.
    [[nodiscard]] std::array<std::uint64_t, 4> presence() const;
    [[nodiscard]] std::size_t memoryBytes() const;                      // heap bytes this block owns
    // Hints for a walk that reaches cells of many blocks in no order: ask the processor for the
    // block's store some cells ahead, then for a cell's place in it a few cells ahead, so that
    // cell() finds both in the cache.
    void prefetchStore() const;
    void prefetchCell(int c) const;

private:
    void put(int c, std::u16string_view text);

    struct Store;
    std::unique_ptr<Store> m_store;
};

// The cells of the block that are defined (that have lines in the file).
[[nodiscard]] CellSet filledCells(const TGrid& grid);

enum class WriteCodePage { Always, IfLexmoraCodes, Never };

// The menu options that change how a table is read and written.
struct TableOptions {
    bool littleEndian = false;          // "Code Format - Little-endian"
    bool useSelectedCodePage = false;   // "Use Selected Code Page"
    WriteCodePage writeCodePage = WriteCodePage::IfLexmoraCodes;
    bool keepLayout = true;             // "Keep the File's Layout"
    std::optional<TableDialect> dialect;   // "Table Dialect": none is "Auto", found from each file

    bool operator==(const TableOptions&) const = default;
};

// Told of every change of the table, so that a view can mirror it.
class TableObserver {
public:
    virtual ~TableObserver() = default;
    virtual void tabsAppended(int /*first*/, int /*count*/) {}
    virtual void tabsCleared() {}
    // One tab left the list; a removed special tab took its texts along.
    virtual void tabRemoved(int /*tab*/) {}
    virtual void tabRenamed(int /*tab*/) {}
    // Entry `from` now stands at `to`; the entries between moved one place toward `from`.
    virtual void tabMoved(int /*from*/, int /*to*/) {}
    virtual void currentTabChanged(int /*tab*/) {}
    virtual void specialTextsChanged() {}
    // Texts of these cells of block `grid` changed.
    virtual void cellsChanged(int /*grid*/, const CellSet& /*cells*/) {}
    // The file, its code page, the saved mark or the history changed.
    virtual void documentChanged() {}
    // The options of opening and saving changed.
    virtual void optionsChanged() {}
    // The special codes of other dialects, or the file's further tables, changed.
    virtual void specialCodesChanged() {}
};

class TableModel {
public:
    TableModel() = default;
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

public: // tabs
    [[nodiscard]] int tabCount() const { return static_cast<int>(m_captions.size()); }
    [[nodiscard]] const std::u16string& tabCaption(int t) const { return m_captions.at(t); }
    [[nodiscard]] const TArrayOfWideString& tabCaptions() const { return m_captions; }
    [[nodiscard]] int findTab(std::u16string_view caption) const;   // exact match, -1 if none
    [[nodiscard]] int currentTab() const { return m_currentTab; }
    void setCurrentTab(int t);

    [[nodiscard]] int LexmoraTabIndex() const { return m_lexmoraTab; }
    [[nodiscard]] int ExtraListTabIndex() const { return m_extraListTab; }
    [[nodiscard]] bool isBlockTab(int t) const;

public: // blocks
    [[nodiscard]] const std::vector<TGrid>& Grids() const { return m_grids; }
    [[nodiscard]] TGrid& grid(int g) { return m_grids.at(g); }
    [[nodiscard]] const TGrid& grid(int g) const { return m_grids.at(g); }
    [[nodiscard]] int GridOfTab(int t) const;
    [[nodiscard]] int TabOfGrid(int g) const;

public: // the special tabs' texts (lines each followed by CR LF)
    [[nodiscard]] const std::u16string& Memorazr() const { return m_lineBreaks; }
    [[nodiscard]] const std::u16string& Memookon() const { return m_terminators; }
    [[nodiscard]] const std::u16string& OtherMemo() const { return m_extraList; }
    [[nodiscard]] const std::u16string& FirstC() const { return m_firstC; }
    [[nodiscard]] const std::u16string& SecondC() const { return m_secondC; }
    void setMemorazr(std::u16string text);
    void setMemookon(std::u16string text);
    void setOtherMemo(std::u16string text);
    void setEmptyCellsRange(std::u16string first, std::u16string second);

public: // primitives shared by the reader and the commands
    int AddGrid();
    void AddTabCaption(std::u16string caption);
    void AppendTabs(TArrayOfWideString captions);
    void SetLexmoraTab(bool addTab, int index);
    void SetExtraListTab(bool addTab, int index);
    void ResetLexmoraCodes();
    void ResetExtraList();
    void ResetTable();

public: // changes of one tab; each keeps the invariants and tells the observer once
    // What a removed tab held, so that it can be put back.
    struct RemovedTab {
        std::u16string caption;
        TGrid block;                                          // a block tab's cells
        std::u16string lineBreaks, terminators;               // "Lexmora Codes"
        std::u16string extraList, firstC, secondC;            // "Extra List"
    };
    // The tab's block or special texts go with it. When it was current, the tab before it becomes
    // current (the new first tab when it was the first).
    RemovedTab removeTab(int t);
    // Block tabs only; the block keeps its cells and its place.
    void renameTab(int t, std::u16string caption);
    // Entry t moves to position d; blocks and special indices follow, the current tab stays current.
    void moveTab(int t, int d);

public: // other tools' dialects: special codes, and the tables after the first as read
    struct TableEntry {
        std::u16string code;   // hexadecimal digits as the file has them
        std::u16string text;
        bool operator==(const TableEntry&) const = default;
    };
    struct FurtherTable {
        std::u16string id;
        std::vector<TableEntry> entries;   // in file order
        bool operator==(const FurtherTable&) const = default;
    };
    [[nodiscard]] const std::vector<SpecialCode>& specialCodes() const { return m_specialCodes; }
    void setSpecialCodes(std::vector<SpecialCode> codes);
    // The first table's id ("@id" before its entries; empty when the file names none) and the
    // tables after it, whose entries are not in the blocks.
    [[nodiscard]] const std::u16string& firstTableId() const { return m_firstTableId; }
    [[nodiscard]] const std::vector<FurtherTable>& furtherTables() const { return m_furtherTables; }
    void setTables(std::u16string firstId, std::vector<FurtherTable> further);
    // The special code of the first table whose code is cell `cell` of block `grid`; none when it has none.
    // A code of the Lexmora Codes lists is one too (a line break or an end token, id 0): the same
    // thing in Lexmora's own form.
    [[nodiscard]] const SpecialCode* specialOfCell(int grid, int cell) const;
    // How many lines of the Extra List define the code of cell `cell` of block `grid` again: the
    // cell's own entry is the one the table uses, these are the others.
    [[nodiscard]] int extraDefinitionsOf(int grid, int cell) const;

public: // document state; the table document keeps the file name and code page index
    std::u16string TableFileName;
    std::uint16_t CodePageIndex = 0;
    TableDialect Dialect = TableDialect::Lexmora;   // the dialect the file is read and written in
    TableOptions options;

    void addObserver(TableObserver* observer);
    void removeObserver(TableObserver* observer);
    // For the changes made outside the model's own operations (a block's cells, the document).
    void notifyCellsChanged(int grid, const CellSet& cells);
    void notifyDocumentChanged();
    void notifyOptionsChanged();

private:
    template <class Call>
    void notify(Call call);
    void notifyTexts();
    void RemoveBlock(int g);
    void MoveBlock(int t, int d);

    TArrayOfWideString m_captions;
    std::vector<TGrid> m_grids;
    int m_currentTab = -1;
    int m_lexmoraTab = -1;
    int m_extraListTab = -1;
    std::u16string m_lineBreaks;
    std::u16string m_terminators;
    std::u16string m_extraList;
    std::u16string m_firstC;
    std::u16string m_secondC;
    std::vector<SpecialCode> m_specialCodes;
    std::u16string m_firstTableId;
    std::vector<FurtherTable> m_furtherTables;
    // The Lexmora Codes lists' codes as special codes, and the lists they were made from.
    mutable std::vector<SpecialCode> m_listCodes;
    mutable std::u16string m_listCodesOf[2];
    // The codes the Extra List defines, upper-case and sorted, with how often; built again when
    // the list changed since.
    std::uint64_t m_extraListVersion = 1;
    mutable std::uint64_t m_extraCodesVersion = 0;
    mutable std::vector<std::pair<std::u16string, int>> m_extraCodes;
    std::vector<TableObserver*> m_observers;
};

} // namespace tabrix
