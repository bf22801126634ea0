#include "text/cp_string_list.h"

#include "text/codepage.h"
#include "text/big_buffer.h"
#include "text/code_page_catalogue.h"
#include "text/encoded_lines.h"
#include "text/safe_file.h"
#include "text/utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace tabrix {

namespace {

// Line breaks (CR LF, CR, LF) inside the bytes that detection consumed. A CR that ends them while
// an LF follows is not counted: that LF breaks the first decoded line, which then is empty.
std::size_t lineBreaksIn(std::string_view consumed, std::string_view rest)
{
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < consumed.size(); ++i) {
        if (consumed[i] == '\n') {
            ++breaks;
        } else if (consumed[i] == '\r') {
            if (i + 1 < consumed.size()) {
                breaks += consumed[i + 1] == '\n' ? 0 : 1;
            } else if (rest.empty() || rest[0] != '\n') {
                ++breaks;
            }
        }
    }
    return breaks;
}

std::atomic<std::uint16_t> defaultCodePage{1251};

} // namespace

void TCPStringList::SetDefaultCodePage(std::uint16_t codePage)
{
    if (IsValidCodePage(codePage) || codePage == kUtf16Le || codePage == kUtf16Be)
        defaultCodePage = codePage;
}

std::uint16_t TCPStringList::DefaultCodePage()
{
    return defaultCodePage;
}

std::span<const std::uint16_t> TCPStringList::DetectionCandidates()
{
    thread_local std::uint16_t builtFor = 0;
    thread_local std::vector<std::uint16_t> candidates;
    const std::uint16_t byDefault = DefaultCodePage();
    if (builtFor != byDefault || candidates.empty()) {
        // The catalogue's order (FillCodePageList) without its names: building those opens every
        // converter, which a file that shows its code page never needs.
        std::vector<std::uint16_t> catalogue{GetACP(), GetOEMCP(), kUtf7, kUtf8, kUtf16Le, kUtf16Be};
        catalogue.insert(catalogue.end(), CandidateCodePages.begin(), CandidateCodePages.end());
        candidates = detectionCandidates(catalogue, byDefault);
        builtFor = byDefault;
    }
    return candidates;
}

FoundCodePage TCPStringList::FindCodePage(std::string_view bytes)
{
    return findCodePage(bytes, DetectionCandidates(), DefaultCodePage());
}

std::uint16_t TCPStringList::DetectCodePage(std::string_view bytes, std::size_t& position)
{
    const std::size_t start = std::min(position, bytes.size());
    const FoundCodePage found = FindCodePage(bytes.substr(start));
    position = start + found.dataStart;
    return found.codePage;
}

char16_t TCPStringList::SwapBytes(char16_t unit)
{
    return static_cast<char16_t>((unit << 8) | (unit >> 8));
}

std::u16string TCPStringList::decodeDetected(std::string_view bytes, bool WithBOM, std::uint16_t codePage)
{
    std::size_t position = 0;
    std::uint16_t decodeAs = kUtf16Le;
    if (WithBOM) {
        // A code page given by the caller needs no detection beyond the mark or identifier line to skip.
        const FoundCodePage found = codePage != 0 ? findCodePage(bytes, {}, codePage) : FindCodePage(bytes);
        position = found.dataStart;
        decodeAs = codePage != 0 ? codePage : found.codePage;
        LastCodePage = decodeAs;
        LastFoundBy = codePage != 0 ? std::nullopt : std::optional(found.foundBy);
    }
    SkippedLines = lineBreaksIn(bytes.substr(0, position), bytes.substr(position));
    Head.assign(bytes.substr(0, position));
    return decodeBytes(decodeAs, bytes.substr(position), &UndefinedBytes);
}

void TCPStringList::LoadFromStr_BOM(std::string_view bytes, bool WithBOM, std::uint16_t codePage)
{
    // The decoded text becomes the list's storage: the table is in memory once, not once per line.
    lines = LineList::fromText(decodeDetected(bytes, WithBOM, codePage));
}

bool TCPStringList::LoadFromFl(const std::filesystem::path& fileName, std::uint16_t codePage, std::string* error,
                               std::string* bytesRead)
{
    const std::uint16_t lastCodePage = LastCodePage;
    const std::optional<CodePageFoundBy> lastFoundBy = LastFoundBy;
    const std::size_t skippedLines = SkippedLines;
    const std::size_t undefinedBytes = UndefinedBytes;
    std::u16string text;
    {
        // The file's bytes go before the lines are split, so that a large table is never in
        // memory three times over.
        std::string bytes;
        std::string reason;
        if (!readWholeFile(fileName, bytes, &reason)) {
            if (error != nullptr)
                *error = fileError("cannot read", fileName, reason);
            return false;
        }
        text = decodeDetected(bytes, true, codePage);
        if (bytesRead != nullptr)
            *bytesRead = std::move(bytes);
    }
    if (text.size() > LineList::kMaxUnits) {
        LastCodePage = lastCodePage;
        LastFoundBy = lastFoundBy;
        SkippedLines = skippedLines;
        UndefinedBytes = undefinedBytes;
        if (error != nullptr)
            *error = "cannot read '" + fileName.string() + "': the file is too large";
        return false;
    }
    lines = LineList::fromText(std::move(text));
    return true;
}

std::string TCPStringList::toBytes(std::uint32_t codePage, bool AddAnsiIdent) const
{
    EncodedLines bytes(codePage, AddAnsiIdent);
    for (const std::u16string_view line : lines)
        bytes.addLine(line);
    return bytes.finish();
}

bool TCPStringList::SaveToFileExAdv(const std::filesystem::path& fileName, std::uint32_t codePage, bool AddAnsiIdent,
                                    std::string* error) const
{
    return writeFileSafely(fileName, toBytes(codePage, AddAnsiIdent), error);
}

} // namespace tabrix
