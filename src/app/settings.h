#pragma once
// The options kept in config.ini between runs, and the file itself. Plain C++: no Qt here, so the
// reading rules can be tested and fuzzed on their own.

#include "app/recent_tables.h"
#include "commands/clipboard_keys.h"
#include "document/table_model.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix {

// How one file is read when the user chose it ("Table > Reopen With Code Page...").
struct TableReading {
    std::string file;                  // absolute, UTF-8
    std::uint16_t codePage = 0;
    std::optional<bool> littleEndian;  // empty: the order the file shows

    bool operator==(const TableReading&) const = default;
};

// The game's data file last searched with a table ("Find in Game Data...").
struct TableDataFile {
    std::string table;   // absolute, UTF-8
    std::string data;    // as typed or chosen, UTF-8

    bool operator==(const TableDataFile&) const = default;
};

// What config.ini holds, with the defaults of a first run.
struct Settings {
    int FormLeft = 0;
    int FormTop = 0;
    bool OpenWithChoseCodepage = false;
    WriteCodePage WriteInfoAboutCodepage = WriteCodePage::IfLexmoraCodes;
    bool LittleEndian = false;
    int BarPosition = 18;
    ClipboardForm insKeys = ClipboardForm::AsArray;     // "Ctrl+Ins|Shift+Ins"
    ClipboardForm ctrlKeys = ClipboardForm::AsArray;    // "Ctrl+C|Ctrl+V|Ctrl+X"
    bool HideLeftPanel = false;
    std::uint16_t DefaultCodePage = 1251;               // files that show no code page
    bool KeepLayout = true;                             // "Keep the File's Layout"
    std::string Dialect = "auto";                       // "Table Dialect": auto or a dialect's name
    RecentTables recentTables;                          // section "Recent Tables"
    std::vector<TableReading> tableReadings;            // section "Table Readings", newest first
    std::vector<TableDataFile> dataFiles;               // section "Game Data Files", newest first

    bool operator==(const Settings&) const = default;
};

inline constexpr std::string_view kConfigSection = "Configuration File";
inline constexpr std::string_view kConfigFileName = "config.ini";
// A section of its own after the eleven keys, so that readers of the older file find theirs as before.
inline constexpr std::string_view kRecentTablesSection = "Recent Tables";
inline constexpr std::string_view kStringsFolderName = "strings";
// The files read in a code page or byte order of the user's choice: File1, CodePage1 and ByteOrder1
// ("big" or "little"; none: as the file shows) on, at most this many.
inline constexpr std::string_view kTableReadingsSection = "Table Readings";
inline constexpr std::size_t kMaximumTableReadings = 50;

// Table1 and Data1 (the newest) on, at most kMaximumTableReadings.
inline constexpr std::string_view kDataFilesSection = "Game Data Files";

// Puts the reading first among the readings, replacing an earlier one of its file.
void rememberTableReading(std::vector<TableReading>& readings, TableReading reading);
// Puts the data file first among those remembered, replacing an earlier one of its table.
void rememberDataFile(std::vector<TableDataFile>& files, TableDataFile file);

// Reads the section "Configuration File" from any bytes: section and key names match without
// regard to case, the first of repeated keys wins, and a missing key or a value that is not a
// number gives that key's default.
[[nodiscard]] Settings parseSettings(std::string_view text);

// The whole file: the section and its eleven keys in their fixed order, then the recent tables as
// File1 (the newest) to File10 when there are any.
[[nodiscard]] std::string formatSettings(const Settings& settings);

// false when the file cannot be read; *error then gives the system's reason.
[[nodiscard]] bool readSettingsFile(const std::filesystem::path& file, Settings& settings,
                                    std::string* error = nullptr);

// Writes beside the target and renames over it, so a failed write leaves the old file whole;
// *error gives the system's reason.
[[nodiscard]] bool writeSettingsFile(const std::filesystem::path& file, const Settings& settings,
                                     std::string* error = nullptr);

// Where config.ini lives: beside the program when that folder already holds one, or can take one
// and is not an installed program's folder (portable use); otherwise in the user's configuration
// folder. A program is installed when its prefix holds its desktop entry, named desktopId + ".desktop"
// (bin/../share/applications).
[[nodiscard]] std::filesystem::path settingsFilePath(const std::filesystem::path& programDir,
                                                     const std::filesystem::path& userConfigDir,
                                                     std::string_view desktopId);

// The "strings" folder of fill strings lives where config.ini does: beside the program in portable
// use, else in the user's data folder.
[[nodiscard]] std::filesystem::path stringsFolderPath(const std::filesystem::path& configFile,
                                                      const std::filesystem::path& programDir,
                                                      const std::filesystem::path& userDataDir);

} // namespace tabrix
