#pragma once
// The changes a table document makes, as the records of its recovery journal, and those records
// made again through the document's own operations. Every kind of record a journal holds is named
// here and nowhere else, so the writer and the replay cannot drift apart.

#include "document/edit_history.h"
#include "document/recovery_journal.h"
#include "document/tab_commands.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tabrix {

class TableDocument;

// One record a change, one kind a document operation.
enum class JournalKind {
    Cells, List, CodePage, Modified, Undo, Redo, EndRun, BeginGroup, EndGroup,
    AddBlocks, AddLexmoraCodes, AddExtraList, ChangeType, DeleteActive, DeleteAll, DragTab, SpecialCodes,
};

// The journal of one document: a folder, the file its changes begin on, and the records of the
// changes since. Nothing is written until the first change after the base is set.
class ChangeJournal {
public:
    void keepIn(std::filesystem::path folder);
    [[nodiscard]] const std::filesystem::path& folder() const { return m_folder; }
    [[nodiscard]] bool kept() const { return !m_folder.empty(); }
    [[nodiscard]] bool active() const { return m_writer.active(); }
    [[nodiscard]] const std::filesystem::path& path() const { return m_writer.path(); }
    void sync() { m_writer.sync(); }
    // The changes journaled so far are in the file now, or given up: the journal starts over on `base`.
    void restart(JournalBase base);
    // The code page Save writes in, changed before any change that makes a record.
    void setBaseCodePageIndex(std::uint16_t index);

public: // the records of the document's changes
    void cells(std::u16string_view step, int grid, bool typing, const CellChanges& changes);
    void list(TableList list, std::u16string_view text, std::u16string_view step, bool join);
    void codePage(std::uint16_t index);
    void specialCodes(const std::vector<SpecialCode>& codes);
    void tabCommand(JournalKind kind, int tab, const TabInput* input = nullptr, int to = -1);
    // Modified, Undo, Redo, BeginGroup: records with nothing more to say.
    void record(JournalKind kind);
    void endGroup(std::u16string_view step);
    // Where a run of typing or list edits ended; said once, and only while there are changes.
    void endRun();

private:
    void write(JournalKind kind, const JournalRecord& record);

    std::filesystem::path m_folder;
    JournalBase m_base;
    JournalWriter m_writer;
    bool m_runEnded = true;   // the last record ended a run
};

// Makes one record's change again through the document's own operations. The kind replayed, or
// none when the record is damaged or its change no longer applies.
[[nodiscard]] std::optional<JournalKind> replayRecord(TableDocument& document, const nlohmann::json& record);

} // namespace tabrix
