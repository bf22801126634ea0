#pragma once
// A list of UTF-16 lines read from and written to a text file in a code page, with the byte order
// mark or "cpNNNN" identifier line that tells the code page.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding_detection.h"
#include "text/line_list.h"

namespace tabrix {

class TCPStringList {
public:
    LineList lines;
    // The code page the last load with detection decoded in: the one passed, or the detected one for 0.
    std::uint16_t LastCodePage = 0;
    // How the last load with detection found LastCodePage; empty when the caller gave the code page.
    std::optional<CodePageFoundBy> LastFoundBy;
    // Lines of the file before lines[0]: the line breaks in the mark or identifier line the last
    // load consumed (1 after an identifier line and its break, else 0).
    // Adding it and 1 to an index into `lines` gives the line number in the file.
    std::size_t SkippedLines = 0;
    // The bytes detection consumed, as they stand in the file: a byte order mark or an identifier
    // line with its break; empty when there was neither.
    std::string Head;
    // Byte sequences of the last load that its code page does not define (invalid UTF-8, a byte
    // with no character): each was read as the code page's default character.
    std::size_t UndefinedBytes = 0;

    // codePage 0: detect. False, with *error naming the file and the reason, when the file cannot
    // be read; lines and LastCodePage are unchanged then. `bytes`, when given, receives the
    // file's bytes as read.
    [[nodiscard]] bool LoadFromFl(const std::filesystem::path& fileName, std::uint16_t codePage,
                                  std::string* error = nullptr, std::string* bytes = nullptr);
    // Replaces the lines with those decoded from the bytes. WithBOM false: UTF-16 LE, no detection,
    // LastCodePage kept.
    void LoadFromStr_BOM(std::string_view bytes, bool WithBOM, std::uint16_t codePage);

    // The exact bytes a save writes: mark or identifier line, then every line followed by CR LF.
    [[nodiscard]] std::string toBytes(std::uint32_t codePage, bool AddAnsiIdent) const;
    // Writes toBytes() to a temporary file beside the target, flushes it to disk and renames it
    // over the target, so an existing file is never left half-written. False, with *error naming
    // the file and the reason, on any failure; the old file is untouched and the temporary removed.
    [[nodiscard]] bool SaveToFileExAdv(const std::filesystem::path& fileName, std::uint32_t codePage,
                                       bool AddAnsiIdent, std::string* error = nullptr) const;

    // From `position` (the start of the data): a byte order mark, or a "cp" identifier line with its
    // line break, or neither: 65001 for well-formed UTF-8 beyond ASCII, else the code page the text
    // shows (findCodePage) or the default. `position` ends after what was recognised.
    [[nodiscard]] static std::uint16_t DetectCodePage(std::string_view bytes, std::size_t& position);
    [[nodiscard]] static FoundCodePage FindCodePage(std::string_view bytes);

    // The code page of files that show none, for every load in this program: 1251 unless set.
    // A code page that cannot be converted leaves it as it was.
    static void SetDefaultCodePage(std::uint16_t codePage);
    [[nodiscard]] static std::uint16_t DefaultCodePage();
    // detectionCandidates of this system's catalogue and the default, built once per default.
    [[nodiscard]] static std::span<const std::uint16_t> DetectionCandidates();
    [[nodiscard]] static char16_t SwapBytes(char16_t unit);

private:
    // The text of the bytes after detection (WithBOM) or as UTF-16 LE; sets LastCodePage when detecting.
    [[nodiscard]] std::u16string decodeDetected(std::string_view bytes, bool WithBOM, std::uint16_t codePage);
};

} // namespace tabrix
