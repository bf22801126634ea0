#pragma once
// The open table with everything around it: the model, its history of changes, the file it came
// from and how that file was read, and whether the table has changed since. It is the one door
// through which a table file comes in and goes out, and through which every change passes: each
// change is recorded as an undo step, marks the table modified and is told to the observers.

#include "document/byte_order_evidence.h"
#include "document/change_journal.h"
#include "document/edit_history.h"
#include "document/file_stamp.h"
#include "document/recovery_journal.h"
#include "document/table_layout.h"
#include "document/table_model.h"
#include "document/table_writer.h"
#include "text/encoding_detection.h"
#include "text/line_list.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// How a table file is read.
// What a table would lose written in another dialect: a code it cannot spell, with its line.
struct DialectLoss {
    int line = 0;   // in the file read; 0 when the code is new
    std::u16string what;
};

struct OpenOptions {
    std::uint16_t codePage = 0;   // 0: found from the file (mark, identifier line, UTF-8, else 1251)
    // The byte order of codes of two bytes or more when the file shows none ("Code Format -
    // Little-endian"); with forceByteOrder, the order they are read in whatever the file shows.
    bool littleEndian = false;
    std::optional<TableDialect> dialect;   // none: found from the file's lines
    bool forceByteOrder = false;
};

// The decoded lines of a table file and where they stand in it.
struct TableFile {
    LineList lines;
    std::uint16_t codePage = 0;   // the code page the lines were decoded from
    std::string head;             // the byte order mark or identifier line, as the file has it
    std::optional<CodePageFoundBy> codePageFoundBy;   // how it was found; empty when the caller gave it
    int firstLineNumber = 1;      // the line of the file (counted from 1) that lines[0] comes from
    std::size_t undefinedBytes = 0;   // byte sequences the code page does not define, read as its default character

    [[nodiscard]] int lineNumber(std::size_t index) const { return firstLineNumber + static_cast<int>(index); }
};

// Reads a table file's lines as the editor opens it. False with *error naming the file and why.
// `bytes`, when given, receives the file's bytes as read.
[[nodiscard]] bool ReadTableFile(const std::filesystem::path& fileName, std::uint16_t codePage, TableFile& file,
                                 std::string* error = nullptr, std::string* bytes = nullptr);

// The same from bytes already in memory (codePage 0: detect).
void DecodeTableFile(std::string_view bytes, std::uint16_t codePage, TableFile& file);

class TableDocument {
public:
    TableDocument();
    ~TableDocument();
    TableDocument(const TableDocument&) = delete;
    TableDocument& operator=(const TableDocument&) = delete;

public: // reading
    [[nodiscard]] const TableModel& table() const { return m_table; }
    [[nodiscard]] const EditHistory& history() const { return m_history; }
    [[nodiscard]] const std::u16string& fileName() const { return m_table.TableFileName; }
    // True when Save would write something other than the file holds (or the table is new and not empty).
    [[nodiscard]] bool modified() const { return !m_history.atSavedState(); }
    // The code page the file was read in; 0 for a table that was never read.
    [[nodiscard]] std::uint16_t readCodePage() const { return m_readCodePage; }
    // The dialect the table is read and written in, and whether it was found from the file's lines.
    [[nodiscard]] TableDialect dialect() const { return m_table.Dialect; }
    [[nodiscard]] bool dialectDetected() const { return m_dialectDetected; }
    // How that code page was found (mark, identifier line, UTF-8, the text, the default); empty
    // when the code page was given, or for a table that was never read.
    [[nodiscard]] std::optional<CodePageFoundBy> readCodePageFoundBy() const { return m_readCodePageFoundBy; }
    // The byte order the table's codes were read in (the table's options hold it) and how the file
    // showed it; empty when the caller forced it, or for a table that was never read.
    [[nodiscard]] bool readLittleEndian() const { return m_table.options.littleEndian; }
    [[nodiscard]] std::optional<ByteOrderFoundBy> readByteOrderFoundBy() const { return m_readByteOrderFoundBy; }
    [[nodiscard]] const ByteOrderEvidence& readByteOrderEvidence() const { return m_readByteOrderEvidence; }
    // Line numbers (from 1, ascending) of the lines of the file read that the table does not keep,
    // and that file's name: a save over it removes them.
    [[nodiscard]] const std::vector<int>& ignoredLines() const { return m_ignoredLines; }
    [[nodiscard]] const std::u16string& ignoredLinesFile() const { return m_ignoredLinesFile; }
    // Whether Save writes the file's own layout back (the option is on and the table came from a
    // file), keeping the lines that are not entries.
    [[nodiscard]] bool keepsLayout() const { return m_table.options.keepLayout && !m_layout.empty(); }
    // How many of the ignored lines a save over their file removes: all of them, or with the
    // layout kept only those a NUL cut off, which the layout cannot hold.
    [[nodiscard]] std::size_t ignoredLinesSaveRemoves() const;
    // The lines of the file that are not table entries and that Save keeps as they stand
    // (comments, other tools' lines), with their line numbers in the file; none when the layout
    // is not kept.
    [[nodiscard]] std::vector<KeptLine> keptLines() const;
    // The line of each special code of other dialects in the file read: its id and line number.
    [[nodiscard]] std::vector<std::pair<std::uint32_t, int>> specialLines() const { return m_layout.specialLines(); }
    // Byte sequences of the file read that its code page does not define (invalid UTF-8, a byte
    // with no character). Each was read as the code page's default character, which a save
    // writes in its place; 0 once the table has been saved.
    [[nodiscard]] std::size_t undefinedBytes() const { return m_undefinedBytes; }
    // True when the table's file on disk is no longer the one the table last read or wrote.
    [[nodiscard]] bool changedOnDisk() const;
    // The bytes Save would write in codePage.
    [[nodiscard]] std::string fileBytes(std::uint16_t codePage) const;
    void addObserver(TableObserver* observer) { m_table.addObserver(observer); }
    void removeObserver(TableObserver* observer) { m_table.removeObserver(observer); }

public: // the file
    // Reads the file into the table. A file that cannot be read leaves the table as it was: false
    // with *error naming the file and why. `keepLines` receives the file's lines for a check that
    // names lines; otherwise they go once they are in the table.
    [[nodiscard]] bool open(const std::filesystem::path& fileName, const OpenOptions& options,
                            std::string* error = nullptr, TableFile* keepLines = nullptr);
    // An empty table, with no file or with the name of a file to come.
    void newTable(std::u16string fileName = {});
    // Builds onto the table with the model's own primitives, as the reader does: for generators
    // (the code page table) and for benchmarks and tests that make large tables. Not a step: the
    // history is cleared and the table counts as it did before.
    void buildTable(const std::function<void(TableModel&)>& build);
    // Writes the table to the file in codePage, asking `confirm` before any character is lost.
    // Saved: the table's file is now that one and the table counts as saved.
    [[nodiscard]] SaveOutcome save(const std::filesystem::path& fileName, std::uint16_t codePage, bool closing,
                                   const ConfirmLostCharacters& confirm, std::string* error = nullptr);
    // The lines of the table's file as the open table stands for them, numbered as in the file,
    // for a check that names lines: from the table and the file's layout, not from the disk.
    // False when the table has changed since it was read or saved, or has no file.
    [[nodiscard]] bool fileLines(TableFile& file) const;

public: // view state and options: no step, not a change of the file
    void setCurrentTab(int tab) { m_table.setCurrentTab(tab); }
    [[nodiscard]] const TableOptions& options() const { return m_table.options; }
    // The options of opening and saving; the observers hear of a change.
    void setOptions(const TableOptions& options);
    // The "Empty cells" fields are not saved.
    void setEmptyCellsRange(std::u16string first, std::u16string second);
    // The index into the window's code page list; a new table takes it without a step.
    void setCodePageIndexQuietly(std::uint16_t index);

public: // changes
    // One command's change of block `grid`: `command` writes a working copy of the block, whose
    // changed cells then go into the table as one step named `step` (a typing step joins the run
    // before it). Returns the cells that changed.
    CellSet changeCells(std::u16string_view step, int grid, const std::function<void(TGrid&)>& command,
                        bool typing = false);
    // The changes `commands` makes through this document (tabs added, cells of several blocks)
    // as one step named `step`.
    void changeAsOneStep(std::u16string_view step, const std::function<void()>& commands);
    // The changes between these two calls make one step named `step`, as changeAsOneStep makes
    // them (for a journal's replay, whose records come one at a time).
    void beginGroup();
    void endGroup(std::u16string_view step);
    // A list's new text; `join` lets consecutive edits of one list make one step.
    void setList(TableList list, std::u16string text, std::u16string_view step, bool join);
    // Cell `cell` of block `grid` as another dialect's special code (`code.code` is set from the
    // cell), or as a plain cell again (none): one step. False when the table's dialect cannot say it.
    bool setCellSpecial(int grid, int cell, const std::optional<SpecialCode>& code);
    // Every special code at once, as one step (a journal's replay).
    void replaceSpecialCodes(std::vector<SpecialCode> codes);
    // What writing the table in `dialect` cannot express; empty when nothing is lost.
    [[nodiscard]] std::vector<DialectLoss> dialectLosses(TableDialect dialect) const;
    // Save writes in `dialect` from now on: the Lexmora Codes lists become end tokens and line
    // breaks and back where the dialects allow, and what it cannot express is left out.
    void setDialect(TableDialect dialect);
    // The code page Save writes in, as a step when the table has tabs.
    void setCodePageIndex(std::uint16_t index);
    // The table counts as changed though no text differs (a table set up outside the editor, as tests do).
    void markModified();
    // The table as it is counts as saved (a table set up outside the editor, as tests do).
    void markSaved();

    [[nodiscard]] TabCommandResult addTableBlocks(const TabInput& input);
    [[nodiscard]] TabCommandResult addLexmoraCodes();
    [[nodiscard]] TabCommandResult addExtraList();
    [[nodiscard]] TabCommandResult changeType(const TabInput& input);
    [[nodiscard]] TabCommandResult deleteActive();
    [[nodiscard]] TabCommandResult deleteAll();
    [[nodiscard]] TabCommandResult dragTab(int to);

public: // recovery after a crash
    // Keeps a journal of the changes since the last save in `folder` (none until this is called):
    // the changes survive a crash and recover() makes them again.
    void keepJournalIn(std::filesystem::path folder);
    [[nodiscard]] const std::filesystem::path& journalFolder() const { return m_journal.folder(); }
    // The journal being written; none while the table has no changes since it was read or saved.
    [[nodiscard]] bool journaling() const { return m_journal.active(); }
    [[nodiscard]] const std::filesystem::path& journalPath() const { return m_journal.path(); }
    // Makes the journal durable now (it is written at once, and reaches the disk within a second).
    void syncJournal() { m_journal.sync(); }
    struct Recovered {
        std::size_t steps = 0;   // changes made again
        std::size_t lost = 0;    // changes after damage to the journal, or that no longer applied
        bool ontoCopy = false;   // the file had changed: the changes went onto the journal's copy of it
    };
    // Opens the table a journal left by a crash belongs to and makes its changes again, as steps
    // that can be undone; the table is then modified. False with *error when the journal cannot be
    // read or its file has changed and the journal holds no copy of it; the journal is kept then.
    [[nodiscard]] bool recover(const FoundJournal& journal, Recovered& result, std::string* error = nullptr);

public: // the history
    StepPlace undo();
    StepPlace redo();
    // Typing and list edits join the step before them until this is called.
    void endRun();

private:
    // A save that loses characters: the table takes what is written in their place (the best fit
    // taken, else the default character) as one step, so that it shows what the file holds.
    void takeWrittenForLost(const TLCA& lost, std::uint16_t codePage);
    // Reads a file's decoded lines into the table as open() does.
    void take(TableFile& file, const std::filesystem::path& fileName, const OpenOptions& options, const FileStamp& stamp,
              TableFile* keepLines);
    // The journal starts over on the file as now read or written.
    void journalBaseChanged();
    TabCommandResult tabCommand(JournalKind kind, TabCommandResult result, int tabBefore,
                                const TabInput* input = nullptr, int to = -1);

    TabCommandResult finishTabCommand(TabCommandResult result);
    void changeSpecialCodes(std::u16string_view step, std::vector<SpecialCode> codes);
    StepPlace stepTaken(const StepPlace& place);   // an undo or redo: the views hear of it
    void changed();   // the saved mark or the history changed
    void clearFileFacts();

    TableModel m_table;
    EditHistory m_history;
    std::uint16_t m_readCodePage = 0;
    std::uint16_t m_fileCodePage = 0;   // the code page of the file as last read or written
    bool m_layoutIsFile = false;        // m_layout is the file's as last read or written
    bool m_dialectDetected = false;
    // The file's first line after its mark or identifier line, until a save writes the file anew.
    std::optional<int> m_readFirstLine;
    std::optional<CodePageFoundBy> m_readCodePageFoundBy;
    std::optional<ByteOrderFoundBy> m_readByteOrderFoundBy;
    ByteOrderEvidence m_readByteOrderEvidence;
    std::vector<int> m_ignoredLines;
    std::size_t m_linesCutOff = 0;   // of the ignored lines, those after a NUL
    std::u16string m_ignoredLinesFile;
    std::size_t m_undefinedBytes = 0;
    FileStamp m_fileStamp;   // of the table's file, as last read or written
    TableLayout m_layout;
    OpenOptions m_openOptions;
    std::optional<std::string> m_smallFileBytes;   // the file as read, when small: a journal keeps it
    ChangeJournal m_journal;
};

} // namespace tabrix
