#include "text/cp_string_list.h"

#include "text/codepage.h"
#include "text/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tabrix {

namespace {

constexpr std::uint16_t kDefaultCodePage = 1251;
constexpr std::uint16_t kUtf16Le = 1200;
constexpr std::uint16_t kUtf16Be = 1201;
constexpr std::uint16_t kUtf8 = 65001;

// Leading spaces, then decimal digits and nothing else; false for anything that is no code page number.
bool parseCodePageNumber(std::string_view text, std::uint16_t& number)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return false;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
        if (value > 0xFFFF)
            return false;
    }
    number = static_cast<std::uint16_t>(value);
    return true;
}

bool readWholeFile(const std::filesystem::path& fileName, std::string& bytes, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(fileName, ec)) {
        error = "cannot read '" + fileName.string() + "': it is a folder";
        return false;
    }
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read '" + fileName.string() + "': " + std::strerror(errno);
        return false;
    }
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        // Pseudo-files report no size; read them to their end.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        error = "cannot read '" + fileName.string() + "': read error";
        return false;
    }
    return true;
}

void appendUtf16(std::string& out, std::u16string_view text, bool bigEndian)
{
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2);
    char* o = out.data() + start;
    for (const char16_t unit : text) {
        const char16_t ordered = bigEndian ? TCPStringList::SwapBytes(unit) : unit;
        *o++ = static_cast<char>(ordered & 0xFF);
        *o++ = static_cast<char>(ordered >> 8);
    }
}

} // namespace

std::vector<std::u16string> splitTextLines(std::u16string_view text)
{
    text = text.substr(0, text.find(u'\0'));
    std::vector<std::u16string> result;
    std::size_t start = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        result.emplace_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        result.emplace_back(text.substr(start));
    return result;
}

std::uint16_t TCPStringList::DetectCodePage(std::string_view bytes, std::size_t& position)
{
    const std::size_t start = std::min(position, bytes.size());
    const std::string_view data = bytes.substr(start);
    if (data.starts_with("\xFF\xFE")) {
        position = start + 2;
        return kUtf16Le;
    }
    if (data.starts_with("\xFE\xFF")) {
        position = start + 2;
        return kUtf16Be;
    }
    if (data.starts_with("\xEF\xBB\xBF")) {
        position = start + 3;
        return kUtf8;
    }
    position = start;
    if (data.size() <= 3)
        return kDefaultCodePage;
    if ((data[0] != 'c' && data[0] != 'C') || (data[1] != 'p' && data[1] != 'P'))
        return kDefaultCodePage;

    // The number runs to the CR, which is consumed; the LF after it stays and makes an empty first line.
    const std::size_t cr = data.find('\r', 2);
    const std::string_view number = data.substr(2, cr == std::string_view::npos ? std::string_view::npos : cr - 2);
    position = start + (cr == std::string_view::npos ? data.size() : cr + 1);
    std::uint16_t codePage = 0;
    if (!parseCodePageNumber(number, codePage) || !IsValidCodePage(codePage))
        return kDefaultCodePage;
    return codePage;
}

char16_t TCPStringList::SwapBytes(char16_t unit)
{
    return static_cast<char16_t>((unit << 8) | (unit >> 8));
}

void TCPStringList::LoadFromStr_BOM(std::string_view bytes, bool WithBOM, std::uint16_t codePage)
{
    std::size_t position = 0;
    std::uint16_t decodeAs = kUtf16Le;
    if (WithBOM) {
        const std::uint16_t detected = DetectCodePage(bytes, position);
        decodeAs = codePage != 0 ? codePage : detected;
        LastCodePage = decodeAs;
    }
    std::vector<std::u16string> decoded = splitTextLines(decodeBytes(decodeAs, bytes.substr(position)));
    lines.swap(decoded);
}

bool TCPStringList::LoadFromFl(const std::filesystem::path& fileName, std::uint16_t codePage, std::string* error)
{
    std::string bytes;
    std::string reason;
    if (!readWholeFile(fileName, bytes, reason)) {
        if (error != nullptr)
            *error = std::move(reason);
        return false;
    }
    LoadFromStr_BOM(bytes, true, codePage);
    return true;
}

std::string TCPStringList::toBytes(std::uint32_t codePage, bool AddAnsiIdent) const
{
    std::size_t length = 0;
    for (const std::u16string& line : lines)
        length += line.size() + 2;
    std::u16string text;
    text.reserve(length);
    for (const std::u16string& line : lines) {
        text += line;
        text += u"\r\n";
    }

    std::string out;
    switch (codePage) {
    case kUtf16Le:
        out = "\xFF\xFE";
        appendUtf16(out, text, false);
        return out;
    case kUtf16Be:
        out = "\xFE\xFF";
        appendUtf16(out, text, true);
        return out;
    case kUtf8:
        return "\xEF\xBB\xBF" + encodeText(kUtf8, text);
    default:
        if (AddAnsiIdent)
            out = "cp" + std::to_string(codePage) + "\r\n";
        if (codePage <= 0xFFFF)
            out += encodeText(static_cast<std::uint16_t>(codePage), text);
        return out;
    }
}

bool TCPStringList::SaveToFileExAdv(const std::filesystem::path& fileName, std::uint32_t codePage, bool AddAnsiIdent,
                                    std::string* error) const
{
    return writeFileSafely(fileName, toBytes(codePage, AddAnsiIdent), error);
}

} // namespace tabrix
