#pragma once
// A journal of the changes made to a table since it was last saved, kept beside the user's
// settings while there are any, so that a crash, a killed editor or a power cut loses nothing: the
// next start on the same table replays it.
//
// The journal is a text file: a first line that names the format, then one line per record, each
// a checksum and a JSON object. The first record says which table the changes apply to (the file,
// how it was read, its size and time, and for a small file its bytes); each further record is one
// change as the document made it. A line cut short or garbled ends what can be replayed.

#include "document/file_stamp.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// Which table the changes of a journal apply to.
struct JournalBase {
    std::u16string file;                 // empty: a table never saved
    FileStamp stamp;                     // the file as the table read or last wrote it
    std::uint16_t openCodePage = 0;      // the code page the file was opened with; 0: found from it
    bool littleEndian = false;
    std::uint16_t codePageIndex = 0;     // the window's code page when the changes began
    std::optional<std::string> bytes;    // the file's bytes, when it is small enough to keep
};

// A journal left behind by an editor that did not end normally.
struct FoundJournal {
    std::filesystem::path path;
    JournalBase base;
    bool fileChanged = false;   // the file on disk is no longer the one the changes began on
};

// The records of a journal as far as they are whole.
struct JournalRecords {
    bool readable = false;              // the first line and the base were whole
    JournalBase base;
    std::vector<nlohmann::json> steps;  // in the order they were made
    std::size_t lost = 0;               // records from the first damaged one to the end
};

// The folder's journals that no running editor holds: the one of `fileName`, or with an empty
// name one of a table never saved. Newest first when there are several.
[[nodiscard]] std::optional<FoundJournal> findJournal(const std::filesystem::path& folder,
                                                      const std::u16string& fileName);
[[nodiscard]] JournalRecords readJournal(const std::filesystem::path& path);

// One record's JSON text, written straight into a string: a record per keystroke must cost far
// less than the keystroke's own change.
class JournalRecord {
public:
    explicit JournalRecord(std::string_view what);
    JournalRecord& text(std::string_view key, std::u16string_view value);
    JournalRecord& number(std::string_view key, std::int64_t value);
    JournalRecord& flag(std::string_view key, bool value);
    // "key": [[number, "text"], ...], of about `count` pairs
    JournalRecord& beginPairs(std::string_view key, std::size_t count);
    JournalRecord& pair(std::int64_t number, std::u16string_view value);
    JournalRecord& endPairs();
    // The record's text, closed: nothing may be added after.
    [[nodiscard]] const std::string& json() const;

private:
    void key(std::string_view name);
    void quoted(std::u16string_view value);

    mutable std::string m_text;   // closed by json()
    bool m_firstPair = true;
    mutable bool m_closed = false;
};

// The journal being written. Each record goes to the file at once, so that a killed editor
// leaves it behind; it reaches the disk itself within a second of the change after it.
class JournalWriter {
public:
    JournalWriter() = default;
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    [[nodiscard]] bool active() const { return m_fd >= 0; }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // Creates a journal in `folder` for `base`; false when it cannot be written (nothing then).
    bool begin(const std::filesystem::path& folder, const JournalBase& base);
    // Records wait in memory until sync() (the window calls it within a second of a change) or
    // until they fill a buffer.
    void append(std::string_view json);
    // Writes what was appended and makes it durable.
    void sync();
    // Removes the journal: its changes were saved or given up.
    void discard();

private:
    void addLine(std::string_view json);
    void writeOut();

    int m_fd = -1;
    std::filesystem::path m_path;
    std::string m_pending;   // whole lines not yet written
};

} // namespace tabrix
