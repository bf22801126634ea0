#include "text/encoded_lines.h"

#include "text/codepage.h"

#include <unicode/ustring.h>

namespace tabrix {

namespace {

// Code pages whose output depends on what came before a line break: ISO-2022-KR announces its
// character set once at the start, HZ and ISCII carry their mode across lines. Converted in
// pieces, their bytes would differ from converting the whole text; the test of every code page
// pins which ones these are.
bool hasShiftStates(std::uint32_t codePage)
{
    return codePage == 50225 || codePage == 52936 || (codePage >= 57002 && codePage <= 57011);
}

void appendUtf16(std::string& out, std::u16string_view text, bool bigEndian)
{
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2);
    char* o = out.data() + start;
    for (const char16_t unit : text) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        *o++ = bigEndian ? high : low;
        *o++ = bigEndian ? low : high;
    }
}

// Straight onto the bytes, whose room the writer reserved: a buffer of its own for each chunk
// would be a fresh allocation of three times the chunk, zeroed and then copied.
void appendUtf8(std::string& out, std::u16string_view text)
{
    if (text.empty())
        return;
    const std::size_t start = out.size();
    out.resize(start + text.size() * 3);   // UTF-8 needs at most three bytes for a UTF-16 unit
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + start, static_cast<int32_t>(text.size() * 3), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    out.resize(start + (U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0));
}

} // namespace

EncodedLines::EncodedLines(std::uint32_t codePage, bool AddAnsiIdent, std::size_t chunkUnits)
    : m_codePage(codePage), m_chunkUnits(chunkUnits), m_wholeText(hasShiftStates(codePage))
{
    switch (codePage) {
    case kUtf16Le:
        m_bytes = "\xFF\xFE";
        break;
    case kUtf16Be:
        m_bytes = "\xFE\xFF";
        break;
    case kUtf8:
        m_bytes = "\xEF\xBB\xBF";
        break;
    default:
        if (AddAnsiIdent)
            m_bytes = "cp" + std::to_string(codePage) + "\r\n";
        break;
    }
}

EncodedLines::EncodedLines(std::uint32_t codePage, std::string head, std::size_t chunkUnits)
    : m_codePage(codePage), m_chunkUnits(chunkUnits), m_wholeText(hasShiftStates(codePage)), m_bytes(std::move(head))
{
}

void EncodedLines::addLine(std::u16string_view line)
{
    addLine(line, u"\r\n");
}

void EncodedLines::addLine(std::u16string_view line, std::u16string_view lineBreak)
{
    m_chunk.append(line).append(lineBreak);
    // Chunks end after a line break, never inside a surrogate pair.
    if (!m_wholeText && m_chunk.size() >= m_chunkUnits)
        convertChunk();
}

void EncodedLines::convertChunk()
{
    switch (m_codePage) {
    case kUtf16Le:
    case kUtf16Be:
        appendUtf16(m_bytes, m_chunk, m_codePage == kUtf16Be);
        break;
    case kUtf8:
        appendUtf8(m_bytes, m_chunk);
        break;
    default:
        if (m_codePage <= 0xFFFF)
            appendEncoded(static_cast<std::uint16_t>(m_codePage), m_chunk, m_bytes);
        break;
    }
    m_chunk.clear();
}

std::string EncodedLines::finish()
{
    convertChunk();
    m_chunk.shrink_to_fit();
    return std::move(m_bytes);
}

} // namespace tabrix
