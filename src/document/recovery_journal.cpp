#include "document/recovery_journal.h"

#include "text/safe_file.h"
#include "text/utf.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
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
constexpr std::size_t kWriteAt = 64 * 1024;   // pending records written out before sync() asks

// FNV-1a over eight bytes at a time, the length mixed in: enough to tell a record cut short or
// garbled from a whole one, and cheap beside the change it records.
std::uint64_t checksum(std::string_view text)
{
    constexpr std::uint64_t prime = 1099511628211ULL;
    std::uint64_t hash = 14695981039346656037ULL ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ word) * prime;
        hash ^= hash >> 29;
    }
    for (; i < text.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(text[i])) * prime;
    return hash ^ (hash >> 32);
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

// The first two lines of a journal: its format and its base.
std::optional<JournalBase> readBase(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::string base;
    if (!std::getline(in, first) || first != kFirstLine || !std::getline(in, base) || in.eof())
        return std::nullopt;   // a base without its line break was cut short
    const std::optional<json> record = recordOf(base);
    return record ? baseFrom(*record) : std::nullopt;
}

} // namespace

JournalRecords readJournal(const fs::path& path)
{
    JournalRecords records;
    std::string text;
    if (!readWholeFile(path, text))
        return records;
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
            // Only the base is read here: the changes are read once, when they are recovered.
            const std::optional<JournalBase> base = readBase(path);
            if (!base || base->file == fileName) {
                // A journal whose first records are damaged is still offered: it says what was lost.
                found = FoundJournal{path, base.value_or(JournalBase()), false};
                if (base && !fileName.empty())
                    found->fileChanged = FileStamp::of(fs::path(fileName)) != base->stamp;
            }
        }
        ::close(fd);
        if (found)
            return found;
    }
    return std::nullopt;
}

// ---- writing ------------------------------------------------------------------------------------------

JournalRecord::JournalRecord(std::string_view what)
{
    m_text.reserve(64);
    m_text.append("{\"do\":\"").append(what).append(1, '"');
}

void JournalRecord::key(std::string_view name)
{
    m_text.append(",\"").append(name).append("\":");
}

void JournalRecord::quoted(std::u16string_view value)
{
    // JSON's escapes, and UTF-8 written unit by unit; a lone surrogate half becomes U+FFFD.
    m_text.push_back('"');
    for (std::size_t i = 0; i < value.size(); ++i) {
        char32_t ch = value[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < value.size() && value[i + 1] >= 0xDC00 && value[i + 1] <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (value[i + 1] - 0xDC00);
            ++i;
        } else if (ch >= 0xD800 && ch <= 0xDFFF) {
            ch = 0xFFFD;
        }
        if (ch == '"' || ch == '\\') {
            m_text.push_back('\\');
            m_text.push_back(static_cast<char>(ch));
        } else if (ch < 0x20) {
            static constexpr char digits[] = "0123456789abcdef";
            m_text.append("\\u00").append(1, digits[ch >> 4]).append(1, digits[ch & 15]);
        } else if (ch < 0x80) {
            m_text.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            m_text.push_back(static_cast<char>(0xC0 | ch >> 6));
            m_text.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else if (ch < 0x10000) {
            m_text.push_back(static_cast<char>(0xE0 | ch >> 12));
            m_text.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
            m_text.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            m_text.push_back(static_cast<char>(0xF0 | ch >> 18));
            m_text.push_back(static_cast<char>(0x80 | (ch >> 12 & 0x3F)));
            m_text.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
            m_text.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    m_text.push_back('"');
}

JournalRecord& JournalRecord::text(std::string_view name, std::u16string_view value)
{
    key(name);
    quoted(value);
    return *this;
}

JournalRecord& JournalRecord::number(std::string_view name, std::int64_t value)
{
    key(name);
    m_text.append(std::to_string(value));
    return *this;
}

JournalRecord& JournalRecord::flag(std::string_view name, bool value)
{
    key(name);
    m_text.append(value ? "true" : "false");
    return *this;
}

JournalRecord& JournalRecord::beginPairs(std::string_view name, std::size_t count)
{
    m_text.reserve(m_text.size() + count * 16 + 16);
    key(name);
    m_text.push_back('[');
    m_firstPair = true;
    return *this;
}

JournalRecord& JournalRecord::pair(std::int64_t number, std::u16string_view value)
{
    if (!m_firstPair)
        m_text.push_back(',');
    m_firstPair = false;
    m_text.push_back('[');
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_text.append(digits, end).push_back(',');
    quoted(value);
    m_text.push_back(']');
    return *this;
}

JournalRecord& JournalRecord::endPairs()
{
    m_text.push_back(']');
    return *this;
}

const std::string& JournalRecord::json() const
{
    if (!m_closed) {
        m_text.push_back('}');
        m_closed = true;
    }
    return m_text;
}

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
    m_pending.assign(kFirstLine).append(1, '\n');
    addLine(baseJson(base).dump());
    sync();
    return true;
}

void JournalWriter::append(std::string_view json)
{
    if (!active())
        return;
    addLine(json);
    if (m_pending.size() >= kWriteAt)
        writeOut();
}

void JournalWriter::addLine(std::string_view json)
{
    m_pending.append(hex16(checksum(json))).append(1, ' ').append(json).append(1, '\n');
}

void JournalWriter::writeOut()
{
    // Whole lines only: the file holds whole records up to what was last written.
    std::size_t done = 0;
    while (done < m_pending.size()) {
        const ssize_t written = ::write(m_fd, m_pending.data() + done, m_pending.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    m_pending.clear();
}

void JournalWriter::sync()
{
    if (!active() || m_pending.empty())
        return;
    writeOut();
    (void)::fdatasync(m_fd);
}

void JournalWriter::discard()
{
    m_pending.clear();
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    std::error_code error;
    fs::remove(m_path, error);
    m_path.clear();
}

} // namespace tabrix
