#include "document/recovery_journal.h"

#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>

namespace tabrix {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kFirstLine = "tabrix recovery journal 1";
constexpr std::string_view kSuffix = ".journal";
constexpr std::string_view kUntitled = "untitled-";

// FNV-1a: enough to tell a record cut short or garbled from a whole one.
std::uint64_t checksum(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char ch : text) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string hex16(std::uint64_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
}

std::string hexBytes(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        text.push_back(digits[static_cast<unsigned char>(ch) >> 4]);
        text.push_back(digits[static_cast<unsigned char>(ch) & 15]);
    }
    return text;
}

std::optional<std::string> fromHexBytes(std::string_view text)
{
    const auto digit = [](char ch) {
        return ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    };
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

json baseJson(const JournalBase& base)
{
    json record = {{"file", toUtf8(base.file)},
                   {"exists", base.stamp.exists},
                   {"size", base.stamp.size},
                   {"modified", base.stamp.modified.time_since_epoch().count()},
                   {"openCodePage", base.openCodePage},
                   {"littleEndian", base.littleEndian},
                   {"codePageIndex", base.codePageIndex}};
    if (base.bytes)
        record["bytes"] = hexBytes(*base.bytes);
    return record;
}

std::optional<JournalBase> baseFrom(const json& record)
{
    JournalBase base;
    try {
        base.file = fromUtf8(record.at("file").get<std::string>());
        base.stamp.exists = record.at("exists").get<bool>();
        base.stamp.size = record.at("size").get<std::uintmax_t>();
        base.stamp.modified = fs::file_time_type(fs::file_time_type::duration(
            record.at("modified").get<fs::file_time_type::duration::rep>()));
        base.openCodePage = record.at("openCodePage").get<std::uint16_t>();
        base.littleEndian = record.at("littleEndian").get<bool>();
        base.codePageIndex = record.at("codePageIndex").get<std::uint16_t>();
        if (record.contains("bytes")) {
            base.bytes = fromHexBytes(record.at("bytes").get<std::string>());
            if (!base.bytes)
                return std::nullopt;
        }
    } catch (const json::exception&) {
        return std::nullopt;
    }
    return base;
}

// The record of one line, or nothing when the line is not whole.
std::optional<json> recordOf(std::string_view line)
{
    if (line.size() < 18 || line[16] != ' ')
        return std::nullopt;
    const std::string_view text = line.substr(17);
    if (line.substr(0, 16) != hex16(checksum(text)))
        return std::nullopt;
    json record = json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return std::nullopt;
    return record;
}

// The name every journal of this table begins with.
std::string namePrefix(const std::u16string& fileName)
{
    return fileName.empty() ? std::string(kUntitled) : hex16(checksum(toUtf8(fileName)));
}

bool tryLock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

JournalRecords readJournal(const fs::path& path)
{
    JournalRecords records;
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.emplace_back();   // a last line without its break was cut short: never whole
            break;
        }
        lines.push_back(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines[0] != kFirstLine)
        return records;
    const std::optional<json> base = recordOf(lines[1]);
    const std::optional<JournalBase> parsed = base ? baseFrom(*base) : std::nullopt;
    if (!parsed)
        return records;
    records.readable = true;
    records.base = *parsed;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::optional<json> record = recordOf(lines[i]);
        if (!record) {
            records.lost = lines.size() - i;
            break;
        }
        records.steps.push_back(std::move(*record));
    }
    return records;
}

std::optional<FoundJournal> findJournal(const fs::path& folder, const std::u16string& fileName)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return std::nullopt;
    const std::string prefix = namePrefix(fileName);
    std::vector<std::pair<fs::file_time_type, fs::path>> candidates;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(kSuffix))
            candidates.emplace_back(entry.last_write_time(error), entry.path());
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [time, path] : candidates) {
        // A journal a running editor holds is that editor's own work, not a crash's.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool free = tryLock(fd);
        std::optional<FoundJournal> found;
        if (free) {
            JournalRecords records = readJournal(path);
            if (!records.readable || records.base.file == fileName) {
                // A journal whose first records are damaged is still offered: it says what was lost.
                found = FoundJournal{path, records.base, false};
                if (records.readable && !fileName.empty()) {
                    const FileStamp now = FileStamp::of(fs::path(fileName));
                    found->fileChanged = now != records.base.stamp;
                }
            }
        }
        ::close(fd);
        if (found)
            return found;
    }
    return std::nullopt;
}

// ---- writing ------------------------------------------------------------------------------------------

JournalWriter::~JournalWriter()
{
    // An editor that ends normally leaves no journal; only a crash does (this never runs then).
    discard();
}

bool JournalWriter::begin(const fs::path& folder, const JournalBase& base)
{
    discard();
    std::error_code error;
    fs::create_directories(folder, error);
    const std::string prefix = namePrefix(base.file);
    const std::string pid = std::to_string(::getpid());
    // A journal left by a crash keeps its name until it is recovered or discarded.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        std::string name = prefix;
        if (base.file.empty())
            name += pid + "-" + std::to_string(attempt);
        else if (attempt > 0)
            name += "-" + pid + "-" + std::to_string(attempt);
        m_path = folder / (name + std::string(kSuffix));
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_path.clear();
        return false;
    }
    (void)tryLock(m_fd);
    const std::string first = std::string(kFirstLine) + "\n";
    if (::write(m_fd, first.data(), first.size()) != static_cast<ssize_t>(first.size())) {
        discard();
        return false;
    }
    writeLine(baseJson(base).dump());
    sync();
    return active();
}

void JournalWriter::append(const json& record)
{
    if (!active())
        return;
    writeLine(record.dump());
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastSync >= std::chrono::seconds(1))
        sync();
}

void JournalWriter::writeLine(const std::string& text)
{
    std::string line = hex16(checksum(text));
    line.reserve(line.size() + text.size() + 2);
    line.push_back(' ');
    line.append(text);
    line.push_back('\n');
    // One write per record: the file holds whole records up to the moment the editor died.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(m_fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
    m_unsynced = true;
}

void JournalWriter::sync()
{
    if (!active() || !m_unsynced)
        return;
    (void)::fdatasync(m_fd);
    m_unsynced = false;
    m_lastSync = std::chrono::steady_clock::now();
}

void JournalWriter::discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    std::error_code error;
    fs::remove(m_path, error);
    m_path.clear();
}

} // namespace tabrix
