#pragma once
// The layout of the file a table was read from: every line in order with its own line break, the
// mark or identifier line as written, and what each line stands for (a cell, a line of the Extra
// List or of a code list, the section mark, or nothing the table holds). Saving through it writes
// back what no edit touched as it was, changes only the lines of changed cells and lists, and puts
// new lines where the rewriting writer would.
//
// Cells are kept by reference, not by copy: a run of lines that are entries of one block, of
// cells one after another, spelled as the writer spells them and ending alike, is one record of
// twelve bytes; so is any other line, in any order. Only lines the table does not rebuild
// (comments, other tools' lines, entries spelled in mixed case) keep their text.

#include "document/table_model.h"
#include "document/table_reader.h"
#include "document/table_writer.h"
#include "text/line_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// A line of the file that is no table entry, kept as it stands.
struct KeptLine {
    int line = 0;   // in the file, counted from 1
    std::u16string text;
};

class TableLayout : public LineRoles, public TableObserver {
public:
    enum class Kind : std::uint8_t { Cells, CellLine, Other, Extra, LineBreak, Terminator, Ends, Special, TableLine };
    enum class Break : std::uint8_t { CrLf, Lf, Cr, None };

    TableLayout() = default;

public: // reading: start, let the reader tell each line's role, then finish
    // fileBytes: the file's size, what a save in the same code page will need about as much room for.
    void start(const LineList& lines, std::string head, std::uint16_t codePage, std::size_t fileBytes = 0);
    void entry(std::size_t line, std::size_t codeLength, int grid, int cell) override;
    void extraLine(std::size_t line, std::size_t index) override;
    void lineBreakCode(std::size_t line) override;
    void sectionMark(std::size_t line) override;
    void terminator(std::size_t line) override;
    void special(std::size_t line, std::uint32_t id) override;
    void emptyEntry(std::size_t line, int grid, int cell) override;
    void tableLine(std::size_t line, std::size_t table) override;
    void other(std::size_t line) override;
    void emptyEntriesSuperseded(const std::vector<std::size_t>& ordinals) override;
    // The table as read: which tab holds which block, and the lists as they stand.
    void finish(const TableModel& table);

    [[nodiscard]] bool empty() const { return !m_kept; }
    void clear();
    [[nodiscard]] std::size_t memoryBytes() const;

public: // saving
    // The bytes of the table in codePage, laid out as the file. `next`, when given, becomes the
    // layout of those bytes, for the saves after a successful write.
    [[nodiscard]] std::string bytes(const TableModel& table, std::uint16_t codePage, TableLayout* next) const;
    // The characters of the lines kept as they stand (comments, other tools' lines) that codePage
    // cannot hold, each named "Line" and its number in the file.
    [[nodiscard]] TLCA lostCharacters(std::uint16_t codePage) const;
    // The lines kept as they stand that are not empty, with their numbers in the file.
    [[nodiscard]] std::vector<KeptLine> keptLines() const;
    // The line of each special code in the file: its id and the line's number.
    [[nodiscard]] std::vector<std::pair<std::uint32_t, int>> specialLines() const;

private: // TableObserver: blocks keep their identity through tab changes
    void tabsAppended(int first, int count) override;
    void tabsCleared() override;
    void tabRemoved(int tab) override;
    void tabMoved(int from, int to) override;

private:
    // A line of the file, or a run of cell lines: twelve bytes, as a file may have millions.
    struct Segment {
        std::uint32_t id = 0;      // Cells, CellLine: the block; Special: the special code; TableLine: the table
        std::uint32_t index = 0;   // CellLine, Other, Ends, Special, TableLine: the kept text; Extra, LineBreak, Terminator: its line of the list
        std::uint8_t cell = 0;     // Cells: the first cell of the run; CellLine: its cell
        std::uint8_t more = 0;     // Cells: the lines after the first, of the cells after it
        Kind kind = Kind::Other;

        [[nodiscard]] bool isCell() const { return kind == Kind::Cells || kind == Kind::CellLine; }
        [[nodiscard]] int lines() const { return kind == Kind::Cells ? more + 1 : 1; }
        [[nodiscard]] Break lineBreak() const { return static_cast<Break>(m_bits & 3U); }
        // Cells: the codes are spelled in lower case.
        [[nodiscard]] bool lower() const { return (m_bits & 4U) != 0; }
        void setLineBreak(Break lineBreak) { m_bits = static_cast<std::uint8_t>((m_bits & ~3U) | static_cast<unsigned>(lineBreak)); }
        void setLower(bool lower) { m_bits = static_cast<std::uint8_t>((m_bits & ~4U) | (lower ? 4U : 0U)); }

    private:
        std::uint8_t m_bits = 0;   // the break, and bit 2: lower
    };
    static_assert(sizeof(Segment) == 12);
    class Writer;
    friend class Writer;

    void addLine(Segment segment);
    void shrinkRecords();
    [[nodiscard]] Segment lineSegment(Kind kind, std::size_t line) const;   // its kind and own break
    void listLine(Kind kind, std::vector<std::u16string>& list, std::size_t line);
    void keptLine(Kind kind, std::size_t line);
    // A line that filled a cell.
    void addCellLine(std::uint32_t id, int cell, std::u16string_view line, std::size_t codeLength, Break lineBreak);
    [[nodiscard]] std::uint32_t keep(std::u16string_view text);
    [[nodiscard]] std::u16string_view kept(std::uint32_t index) const;
    // Calls visit(segment, its first line number in the file) for each segment in order.
    template <typename Visit> void forEachLine(Visit visit) const;

    const LineList* m_lines = nullptr;   // while reading
    std::vector<std::size_t> m_emptyEntries;   // while reading: the segments of empty entries
    std::size_t m_lineCount = 0;         // the lines of the file, the head's left out
    std::vector<Segment> m_segments;
    std::u16string m_texts;              // the kept texts, one after another
    std::vector<std::uint32_t> m_textEnds;
    std::vector<std::uint32_t> m_tabIds; // per tab: its block's id, 0 for special and new tabs
    std::uint32_t m_nextId = 1;
    std::vector<std::u16string> m_lists[3];   // the Extra List and the two code lists as read, by line
    std::vector<SpecialCode> m_specials; // the special codes as the file has them: a changed one is spelled anew
    TableDialect m_dialect = TableDialect::Lexmora;   // the file's: in another every special is spelled anew
    std::string m_head;                  // the mark or identifier line as the file has it
    std::size_t m_fileBytes = 0;         // the size of the file read or last written
    std::uint16_t m_readCodePage = 0;
    bool m_neededIdentifier = false;     // the rewriting writer would have written one for the table read
    Break m_usual = Break::CrLf;
    bool m_noFinalBreak = false;         // the file's last line had no break
    bool m_hadLexmora = false;           // the table read had the Lexmora Codes tab
    std::size_t m_breakCounts[4] = {};
    bool m_kept = false;
};

} // namespace tabrix
