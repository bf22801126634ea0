#include "app/settings.h"

#include "text/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace tabrix {

namespace {

constexpr std::string_view kSpaces = " \t";

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(kSpaces);
    return s.substr(first, last - first + 1);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Decimal with an optional sign, or hexadecimal after "$" or "0x", as the classic INI readers
// accept; anything else, or a value outside 32 bits, is not a number.
std::optional<int> parseInteger(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > std::int64_t(UINT32_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Hexadecimal values keep their 32-bit pattern ($FFFFFFFF is -1), decimal ones must fit.
    if (base == 16 && value > INT32_MAX && value <= UINT32_MAX)
        value -= std::int64_t(UINT32_MAX) + 1;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// The keys of one section, first occurrence kept, in file order.
class Section {
public:
    Section(std::string_view text, std::string_view name)
    {
        bool inSection = false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = trim(text.substr(pos, end - pos));
            pos = end + 1;
            if (line.empty() || line[0] == ';')
                continue;
            if (line[0] == '[') {
                const auto close = line.find(']');
                inSection = close != std::string_view::npos && equalsNoCase(trim(line.substr(1, close - 1)), name);
                continue;
            }
            const auto eq = line.find('=');
            if (!inSection || eq == std::string_view::npos)
                continue;
            m_entries.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
        }
    }

    [[nodiscard]] std::optional<std::string_view> value(std::string_view key) const
    {
        for (const auto& [k, v] : m_entries) {
            if (equalsNoCase(k, key))
                return v;
        }
        return std::nullopt;
    }

    [[nodiscard]] int integer(std::string_view key, int fallback) const
    {
        const auto text = value(key);
        if (!text)
            return fallback;
        return parseInteger(*text).value_or(fallback);
    }

    [[nodiscard]] bool boolean(std::string_view key, bool fallback) const
    {
        return integer(key, fallback ? 1 : 0) != 0;
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> m_entries;
};

ClipboardForm clipboardForm(const Section& section, std::string_view key)
{
    const auto text = section.value(key).value_or("");
    if (text == "WithPositions")
        return ClipboardForm::WithPositions;
    if (text == "AsLines")
        return ClipboardForm::AsLines;
    return ClipboardForm::AsArray;
}

const char* clipboardFormText(ClipboardForm form)
{
    switch (form) {
    case ClipboardForm::AsLines: return "AsLines";
    case ClipboardForm::WithPositions: return "WithPositions";
    case ClipboardForm::AsArray: break;
    }
    return "AsArray";
}

const char* writeCodePageText(WriteCodePage option)
{
    switch (option) {
    case WriteCodePage::Always: return "Always";
    case WriteCodePage::Never: return "Never";
    case WriteCodePage::IfLexmoraCodes: break;
    }
    return "Lexmora";
}

// The folder itself, also when it is written with a trailing separator ("/usr/bin/").
std::filesystem::path folder(const std::filesystem::path& path)
{
    return path.has_filename() ? path : path.parent_path();
}

} // namespace

Settings parseSettings(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const Section section(text, kConfigSection);
    Settings s;
    s.FormLeft = section.integer("FormLeft", s.FormLeft);
    s.FormTop = section.integer("FormTop", s.FormTop);
    s.OpenWithChoseCodepage = section.boolean("OpenWithChoseCodepage", s.OpenWithChoseCodepage);
    const auto write = section.value("WriteInfoAboutCodepage").value_or("");
    s.WriteInfoAboutCodepage = write == "Always" ? WriteCodePage::Always
                             : write == "Never"  ? WriteCodePage::Never
                                                 : WriteCodePage::IfLexmoraCodes;
    s.LittleEndian = section.boolean("LittleEndian", s.LittleEndian);
    s.BarPosition = section.integer("BarPosition", s.BarPosition);
    s.insKeys = clipboardForm(section, "Ctrl+Ins|Shift+Ins");
    s.ctrlKeys = clipboardForm(section, "Ctrl+C|Ctrl+V|Ctrl+X");
    s.HideLeftPanel = section.boolean("HideLeftPanel", s.HideLeftPanel);
    const int defaultCodePage = section.integer("DefaultCodePage", s.DefaultCodePage);
    if (defaultCodePage > 0 && defaultCodePage <= 0xFFFF)
        s.DefaultCodePage = static_cast<std::uint16_t>(defaultCodePage);
    s.KeepLayout = section.boolean("KeepLayout", s.KeepLayout);
    s.Dialect = section.value("TableDialect").value_or(s.Dialect);

    const Section recent(text, kRecentTablesSection);
    std::vector<std::string> files;
    for (std::size_t n = 1; n <= RecentTables::kMaximum; ++n) {
        if (const auto file = recent.value("File" + std::to_string(n)))
            files.emplace_back(*file);
    }
    s.recentTables.assign(files);

    const Section readings(text, kTableReadingsSection);
    for (std::size_t n = 1; n <= kMaximumTableReadings; ++n) {
        const std::string number = std::to_string(n);
        const auto file = readings.value("File" + number);
        const int codePage = readings.integer("CodePage" + number, 0);
        if (!file || file->empty() || codePage <= 0 || codePage > 0xFFFF)
            continue;
        TableReading reading{std::string(*file), static_cast<std::uint16_t>(codePage), std::nullopt};
        const auto order = readings.value("ByteOrder" + number);
        if (order == "big" || order == "little")
            reading.littleEndian = *order == "little";
        if (std::none_of(s.tableReadings.begin(), s.tableReadings.end(),
                         [&](const TableReading& r) { return r.file == reading.file; }))
            s.tableReadings.push_back(std::move(reading));
    }

    const Section dataFiles(text, kDataFilesSection);
    for (std::size_t n = 1; n <= kMaximumTableReadings; ++n) {
        const std::string number = std::to_string(n);
        const auto table = dataFiles.value("Table" + number);
        const auto data = dataFiles.value("Data" + number);
        if (!table || table->empty() || !data || data->empty())
            continue;
        if (std::none_of(s.dataFiles.begin(), s.dataFiles.end(), [&](const TableDataFile& f) { return f.table == *table; }))
            s.dataFiles.push_back({std::string(*table), std::string(*data)});
    }
    return s;
}

namespace {

// A value written on one line of config.ini.
bool oneLine(const std::string& text)
{
    return !text.empty() && text.find_first_of("\r\n") == std::string::npos;
}

// `entry` first, an earlier one of the same file dropped, the oldest past the limit too.
template <typename Entry, typename File>
void putFirst(std::vector<Entry>& entries, Entry entry, File file)
{
    std::erase_if(entries, [&](const Entry& e) { return file(e) == file(entry); });
    entries.insert(entries.begin(), std::move(entry));
    if (entries.size() > kMaximumTableReadings)
        entries.resize(kMaximumTableReadings);
}

} // namespace

void rememberTableReading(std::vector<TableReading>& readings, TableReading reading)
{
    if (oneLine(reading.file))
        putFirst(readings, std::move(reading), [](const TableReading& r) { return r.file; });
}

void rememberDataFile(std::vector<TableDataFile>& files, TableDataFile file)
{
    if (oneLine(file.table) && oneLine(file.data))
        putFirst(files, std::move(file), [](const TableDataFile& f) { return f.table; });
}

std::string formatSettings(const Settings& s)
{
    std::ostringstream out;
    out << '[' << kConfigSection << "]\n"
        << "FormLeft=" << s.FormLeft << '\n'
        << "FormTop=" << s.FormTop << '\n'
        << "OpenWithChoseCodepage=" << (s.OpenWithChoseCodepage ? 1 : 0) << '\n'
        << "WriteInfoAboutCodepage=" << writeCodePageText(s.WriteInfoAboutCodepage) << '\n'
        << "LittleEndian=" << (s.LittleEndian ? 1 : 0) << '\n'
        << "BarPosition=" << s.BarPosition << '\n'
        << "Ctrl+Ins|Shift+Ins=" << clipboardFormText(s.insKeys) << '\n'
        << "Ctrl+C|Ctrl+V|Ctrl+X=" << clipboardFormText(s.ctrlKeys) << '\n'
        << "HideLeftPanel=" << (s.HideLeftPanel ? 1 : 0) << '\n'
        << "DefaultCodePage=" << s.DefaultCodePage << '\n'
        << "KeepLayout=" << (s.KeepLayout ? 1 : 0) << '\n';
    // Written only when chosen: "Auto" is what a config.ini without the key means.
    if (s.Dialect != "auto")
        out << "TableDialect=" << s.Dialect << '\n';
    if (!s.recentTables.empty()) {
        out << "\n[" << kRecentTablesSection << "]\n";
        int n = 0;
        for (const std::string& file : s.recentTables.files())
            out << "File" << ++n << '=' << file << '\n';
    }
    if (!s.tableReadings.empty()) {
        out << "\n[" << kTableReadingsSection << "]\n";
        int n = 0;
        for (const TableReading& reading : s.tableReadings) {
            ++n;
            out << "File" << n << '=' << reading.file << '\n' << "CodePage" << n << '=' << reading.codePage << '\n';
            if (reading.littleEndian)
                out << "ByteOrder" << n << '=' << (*reading.littleEndian ? "little" : "big") << '\n';
        }
    }
    if (!s.dataFiles.empty()) {
        out << "\n[" << kDataFilesSection << "]\n";
        int n = 0;
        for (const TableDataFile& file : s.dataFiles) {
            ++n;
            out << "Table" << n << '=' << file.table << '\n' << "Data" << n << '=' << file.data << '\n';
        }
    }
    return out.str();
}

bool readSettingsFile(const std::filesystem::path& file, Settings& settings, std::string* error)
{
    std::string text;
    if (!readWholeFile(file, text, error))
        return false;
    settings = parseSettings(text);
    return true;
}

bool writeSettingsFile(const std::filesystem::path& file, const Settings& settings, std::string* error)
{
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    return replaceFile(file, formatSettings(settings), error);
}

std::filesystem::path settingsFilePath(const std::filesystem::path& programDir,
                                       const std::filesystem::path& userConfigDir, std::string_view desktopId)
{
    const auto beside = programDir / kConfigFileName;
    std::error_code ec;
    if (std::filesystem::exists(beside, ec))
        return beside;
    // An installed program's folder may be writable (root, or a prefix in the user's home), yet
    // settings there would be shared by every user or lost on the next install.
    const auto desktopEntry = folder(programDir).parent_path() / "share" / "applications"
                            / (std::string(desktopId) + ".desktop");
    const bool installed = std::filesystem::exists(desktopEntry, ec);
    if (!installed && ::access(programDir.c_str(), W_OK) == 0)
        return beside;
    return userConfigDir / kConfigFileName;
}

std::filesystem::path stringsFolderPath(const std::filesystem::path& configFile,
                                        const std::filesystem::path& programDir,
                                        const std::filesystem::path& userDataDir)
{
    std::error_code ec;
    const auto configDir = folder(configFile.parent_path());
    const bool portable = std::filesystem::equivalent(configDir, programDir, ec)
                       || configDir.lexically_normal() == folder(programDir).lexically_normal();
    return (portable ? programDir : userDataDir) / kStringsFolderName;
}

} // namespace tabrix
