#pragma once
// The options kept in config.ini between runs, and the file itself. Plain C++: no Qt here, so the
// reading rules can be tested and fuzzed on their own.

#include "document/table_model.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tabrix {

// How the grid's clipboard keys transfer cells.
enum class ClipboardForm { AsArray, AsLines, WithPositions };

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

    bool operator==(const Settings&) const = default;
};

inline constexpr std::string_view kConfigSection = "Configuration File";
inline constexpr std::string_view kConfigFileName = "config.ini";

// Reads the section "Configuration File" from any bytes: section and key names match without
// regard to case, the first of repeated keys wins, and a missing key or a value that is not a
// number gives that key's default.
[[nodiscard]] Settings parseSettings(std::string_view text);

// The whole file: the section and its nine keys in their fixed order.
[[nodiscard]] std::string formatSettings(const Settings& settings);

// false when the file cannot be read; *error then gives the system's reason.
[[nodiscard]] bool readSettingsFile(const std::filesystem::path& file, Settings& settings,
                                    std::string* error = nullptr);

// Writes beside the target and renames over it, so a failed write leaves the old file whole;
// *error gives the system's reason.
[[nodiscard]] bool writeSettingsFile(const std::filesystem::path& file, const Settings& settings,
                                     std::string* error = nullptr);

// Where config.ini lives: beside the program when that folder already holds one or can take
// one (portable use), otherwise in the user's configuration folder.
[[nodiscard]] std::filesystem::path settingsFilePath(const std::filesystem::path& programDir,
                                                     const std::filesystem::path& userConfigDir);

} // namespace tabrix
