#include "text/codepage.h"
#include "text/big_buffer.h"

#include "text/code_page_codec.h"
#include "text/utf.h"
#include "text/windows_code_page_tables.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace tabrix {

namespace {

// Built on first use and kept for the program's life; lookups after that take no lock.
class CodecCache {
public:
    const CodePageCodec* get(std::uint16_t codePage)
    {
        if (const CodePageCodec* codec = codecAt(codePage).load(std::memory_order_acquire))
            return codec;
        if (failedAt(codePage).load(std::memory_order_acquire))
            return nullptr;
        const std::lock_guard lock(m_mutex);
        if (const CodePageCodec* codec = codecAt(codePage).load(std::memory_order_acquire))
            return codec;
        std::unique_ptr<CodePageCodec> created = createCodec(codePage);
        if (!created) {
            failedAt(codePage).store(true, std::memory_order_release);
            return nullptr;
        }
        m_owned.push_back(std::move(created));
        codecAt(codePage).store(m_owned.back().get(), std::memory_order_release);
        return m_owned.back().get();
    }

    bool exists(std::uint16_t codePage)
    {
        const std::atomic_ref<std::int8_t> entry(m_exists[codePage]);
        std::int8_t known = entry.load(std::memory_order_acquire);
        if (known == 0) {
            known = converterExists(codePage) ? 1 : -1;
            entry.store(known, std::memory_order_release);
        }
        return known > 0;
    }

private:
    std::atomic_ref<const CodePageCodec*> codecAt(std::uint16_t codePage) { return std::atomic_ref(m_codecs[codePage]); }
    std::atomic_ref<bool> failedAt(std::uint16_t codePage) { return std::atomic_ref(m_failed[codePage]); }

    // By code page, reached through atomic_ref; zero pages until written, where clearing them took
    // a millisecond of every process that converts a legacy code page.
    ZeroedTable<const CodePageCodec*> m_codecs{0x10000};
    ZeroedTable<bool> m_failed{0x10000};
    ZeroedTable<std::int8_t> m_exists{0x10000};
    std::vector<std::unique_ptr<CodePageCodec>> m_owned;
    std::mutex m_mutex;
};

CodecCache& cache()
{
    static CodecCache* instance = new CodecCache();   // never destroyed: usable from other static destructors
    return *instance;
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out;
    const std::size_t units = bytes.size() / 2;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    {
        PieceWriter<std::u16string> writer(out, units);
        constexpr std::size_t kPiece = PieceWriter<std::u16string>::kPiece;
        for (std::size_t at = 0; at < units; at += kPiece) {
            const std::size_t count = std::min(kPiece, units - at);
            char16_t* o = writer.room(count);
            for (std::size_t i = at; i < at + count; ++i) {
                const unsigned first = in[2 * i];
                const unsigned second = in[2 * i + 1];
                o[i - at] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
            }
            writer.wrote(count);
        }
    }
    return out;
}

std::string encodeUtf16(std::u16string_view text, bool bigEndian)
{
    auto out = makeBigBuffer<std::string>(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto high = static_cast<char>(text[i] >> 8);
        const auto low = static_cast<char>(text[i] & 0xFF);
        out[2 * i] = bigEndian ? high : low;
        out[2 * i + 1] = bigEndian ? low : high;
    }
    return out;
}

} // namespace

bool IsValidCodePage(std::uint16_t codePage)
{
    switch (codePage) {
    case kUtf16Le:
    case kUtf16Be:
    case kUtf32Le:
    case kUtf32Be:
        return false;
    case kUtf8:
        return true;
    default:
        return cache().exists(codePage);
    }
}

std::u16string decodeBytes(std::uint16_t codePage, std::string_view bytes, std::size_t* undefined)
{
    if (undefined != nullptr)
        *undefined = 0;
    switch (codePage) {
    case kUtf16Le:
    case kUtf16Be:
        if (undefined != nullptr)
            *undefined = bytes.size() % 2;
        return decodeUtf16(bytes, codePage == kUtf16Be);
    case kUtf8:
        return fromUtf8(bytes, undefined);
    default:
        if (const CodePageCodec* codec = cache().get(codePage))
            return codec->decode(bytes, undefined);
        return {};
    }
}

std::string encodeText(std::uint16_t codePage, std::u16string_view text)
{
    switch (codePage) {
    case kUtf16Le:
        return encodeUtf16(text, false);
    case kUtf16Be:
        return encodeUtf16(text, true);
    case kUtf8:
        return toUtf8(text);
    default:
        if (const CodePageCodec* codec = cache().get(codePage))
            return codec->encode(text);
        return {};
    }
}

void appendEncoded(std::uint16_t codePage, std::u16string_view text, std::string& out)
{
    switch (codePage) {
    case kUtf16Le:
    case kUtf16Be:
    case kUtf8:
        out += encodeText(codePage, text);
        return;
    default:
        if (const CodePageCodec* codec = cache().get(codePage))
            codec->encodeOnto(text, out);
        return;
    }
}

bool IsUnicodeCodePage(std::uint16_t codePage)
{
    switch (codePage) {
    case kUtf16Le:
    case kUtf16Be:
    case kUtf32Le:
    case kUtf32Be:
    case kUtf7:
    case kUtf8:
        return true;
    default:
        return false;
    }
}

bool IsCharInCodePage(char16_t ch, std::uint16_t codePage)
{
    if (ch == u'?')
        return true;
    if (U16_IS_SURROGATE(ch))
        return false;
    if (IsUnicodeCodePage(codePage))
        return true;
    const CodePageCodec* codec = cache().get(codePage);
    return codec && codec->canEncode(ch);
}

char16_t bestFitCharacter(std::uint16_t codePage, char16_t ch)
{
    const WindowsCodePageTable* table = findWindowsCodePageTable(codePage);
    if (table == nullptr || IsCharInCodePage(ch, codePage))
        return 0;
    const auto at = std::lower_bound(table->bestFitUnits.begin(), table->bestFitUnits.end(), ch);
    if (at == table->bestFitUnits.end() || *at != ch)
        return 0;
    const std::uint16_t code = table->bestFitCodes[static_cast<std::size_t>(at - table->bestFitUnits.begin())];
    std::string bytes;
    if (code > 0xFF)
        bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    const std::u16string written = decodeBytes(codePage, bytes);
    return written.size() == 1 ? written[0] : 0;
}

} // namespace tabrix
