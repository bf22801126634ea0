#pragma once
// The bytes of a text file built line by line: byte order mark or "cpNNNN" identifier line, then
// every line followed by CR LF. Lines are converted a chunk at a time, so that saving a large table
// never holds its whole text in UTF-16 beside the bytes.

#include "text/big_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix {

class EncodedLines {
public:
    // AddAnsiIdent: write the identifier line first (code pages other than 1200, 1201 and 65001).
    EncodedLines(std::uint32_t codePage, bool AddAnsiIdent, std::size_t chunkUnits = 64 * 1024);
    // With the first bytes given as they are (a file's own mark or identifier line).
    EncodedLines(std::uint32_t codePage, std::string head, std::size_t chunkUnits = 64 * 1024);

    void addLine(std::u16string_view line);
    // A line with its own break (CR LF, LF, CR, or none after a file's last line).
    void addLine(std::u16string_view line, std::u16string_view lineBreak);
    // Room for this many bytes in all, so that a large file is not copied as it grows.
    void reserve(std::size_t bytes) { reserveBig(m_bytes, bytes); }
    // The bytes so far plus what is still waiting to be converted. Call once.
    [[nodiscard]] std::string finish();

private:
    void convertChunk();

    std::uint32_t m_codePage;
    std::size_t m_chunkUnits;
    bool m_wholeText;   // converters with shift states see the text in one piece
    std::u16string m_chunk;
    std::string m_bytes;
};

} // namespace tabrix
