/*
 * Turns a code page number into an object that decodes and encodes, and answers smaller questions
 * about a page without building one. createCodec() prefers a Windows table, then an ICU converter,
 * then iconv. For pages of one- and two-byte characters, a prober over one of these sources is
 * handed to ByteTableCodec::build(), which copies what it learns into tables and needs the prober
 * no more. Other ICU converters stay open inside IcuStreamCodec, which serialises its callers with
 * a mutex. Lead bytes are remembered for each page, since finding them may mean opening a
 * converter.
 */
#include "text/code_page_codec.h"
#include "text/big_buffer.h"

#include "text/byte_table_codec.h"
#include "text/code_page_mends.h"
#include "text/code_page_registry.h"
#include "text/windows_code_page_tables.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uset.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <mutex>

namespace tabrix {

namespace {

// What an undecodable byte sequence becomes where no Windows table says otherwise.
constexpr char16_t kDefaultUnit = u'?';

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openIcu(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    // Keeps ICU from writing an ordinary character as a one-way approximation, so that an unmapped
    // character is reported as such.
    ucnv_setFallback(converter.get(), false);
    return converter;
}

// Adds the characters that the converter maps in both directions. The set covers single UTF-16
// units, so ranges are cut at U+FFFF and surrogates are left out. If ICU cannot supply its set,
// nothing is added.
void fillRepresentable(UConverter* converter, RepresentableSet& set)
{
    UErrorCode status = U_ZERO_ERROR;
    USet* roundTrip = uset_openEmpty();
    ucnv_getUnicodeSet(converter, roundTrip, UCNV_ROUNDTRIP_SET, &status);
    if (U_SUCCESS(status)) {
        for (int32_t i = 0, n = uset_getItemCount(roundTrip); i < n; ++i) {
            UChar32 start = 0;
            UChar32 end = 0;
            UErrorCode itemStatus = U_ZERO_ERROR;
            if (uset_getItem(roundTrip, i, &start, &end, nullptr, 0, &itemStatus) != 0)
                continue;   // a string, not a range
            for (UChar32 c = start; c <= end && c <= 0xFFFF; ++c)
                if (c < 0xD800 || c > 0xDFFF)
                    set.insert(static_cast<char16_t>(c));
        }
    }
    uset_close(roundTrip);
}

// Puts single characters through an ICU converter that it borrows and does not close. The
// converter has to outlive it and keeps the stopping callbacks afterwards.
class IcuProber final : public ByteProber {
public:
    explicit IcuProber(UConverter* converter) : m_converter(converter)
    {
        UErrorCode status = U_ZERO_ERROR;
        // ICU would otherwise substitute a character for bad input and report success; stopping
        // turns each unmappable code into an error the probe can see.
        ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }

    Decoded decode(std::string_view bytes, char16_t& unit) override
    {
        // Bytes left pending by the previous probe would otherwise join this one.
        ucnv_resetToUnicode(m_converter);
        UChar out[4];
        UChar* target = out;
        const char* source = bytes.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(m_converter, &target, out + 4, &source, bytes.data() + bytes.size(), nullptr, true, &status);
        // This has to be tested before the general failure check, as truncation is an error too,
        // and it is the answer that marks a lead byte. ICU gives it because the flush argument is
        // true, which says that no more input follows.
        if (status == U_TRUNCATED_CHAR_FOUND)
            return Decoded::Incomplete;
        if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
            return Decoded::Invalid;
        if (target - out > 1 || status == U_BUFFER_OVERFLOW_ERROR)
            return Decoded::SeveralUnits;
        // Bytes that are accepted but give no unit, as a shift code does, cannot have a table
        // entry.
        if (target - out != 1 || source != bytes.data() + bytes.size())
            return Decoded::Invalid;
        unit = out[0];
        return Decoded::Unit;
    }

    bool encode(char16_t unit, std::string& bytes) override
    {
        ucnv_resetFromUnicode(m_converter);
        char out[8];
        char* target = out;
        const UChar* source = &unit;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(m_converter, &target, out + sizeof out, &source, &unit + 1, nullptr, true, &status);
        if (U_FAILURE(status))
            return false;
        bytes.assign(out, target);
        return true;
    }

    bool mayEncode(char16_t unit) override
    {
        if (!m_roundTripFilled) {
            fillRepresentable(m_converter, m_roundTrip);
            m_roundTripFilled = true;
        }
        return m_roundTrip.contains(unit);
    }

private:
    UConverter* m_converter;
    RepresentableSet m_roundTrip;   // filled on first use: finding lead bytes needs none of it
    bool m_roundTripFilled = false;
};

class IconvProber final : public ByteProber {
public:
    // Opens one descriptor for each direction; ok() has to be checked before probing. The byte
    // order is spelled out in the encoding name, so the units can be taken apart and put together
    // by hand.
    explicit IconvProber(const char* name)
        : m_toUnicode(iconv_open("UTF-16LE", name)), m_fromUnicode(iconv_open(name, "UTF-16LE"))
    {
    }
    ~IconvProber() override
    {
        // Either descriptor may have failed to open by itself, so each is checked separately.
        if (m_toUnicode != kNone)
            iconv_close(m_toUnicode);
        if (m_fromUnicode != kNone)
            iconv_close(m_fromUnicode);
    }
    // The descriptors have a single owner; a copy would close them a second time.
    IconvProber(const IconvProber&) = delete;
    IconvProber& operator=(const IconvProber&) = delete;

    [[nodiscard]] bool ok() const { return m_toUnicode != kNone && m_fromUnicode != kNone; }

    Decoded decode(std::string_view bytes, char16_t& unit) override
    {
        // A call without buffers returns the descriptor to its initial shift state, so that probes
        // do not affect each other.
        iconv(m_toUnicode, nullptr, nullptr, nullptr, nullptr);
        // iconv takes a pointer to writable input and advances it, hence the local copy.
        char in[8];
        bytes.copy(in, sizeof in);
        char out[8];
        char* source = in;
        std::size_t sourceLeft = bytes.size();
        char* target = out;
        std::size_t targetLeft = sizeof out;
        const std::size_t result = iconv(m_toUnicode, &source, &sourceLeft, &target, &targetLeft);
        if (result == static_cast<std::size_t>(-1)) {
            // EINVAL means the input ends inside a character, which for one byte marks a lead
            // byte. E2BIG means the output exceeded four units.
            if (errno == EINVAL)
                return Decoded::Incomplete;
            return errno == E2BIG ? Decoded::SeveralUnits : Decoded::Invalid;
        }
        if (result != 0)
            return Decoded::Invalid;   // converted, but not reversibly
        const std::size_t units = (sizeof out - targetLeft) / 2;
        if (units > 1)
            return Decoded::SeveralUnits;
        if (units != 1 || sourceLeft != 0)
            return Decoded::Invalid;
        // Low byte first: the output bytes 0x42 0x04 make U+0442.
        unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
        return Decoded::Unit;
    }

    bool encode(char16_t unit, std::string& bytes) override
    {
        iconv(m_fromUnicode, nullptr, nullptr, nullptr, nullptr);
        char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        char out[8];
        char* source = in;
        std::size_t sourceLeft = sizeof in;
        char* target = out;
        std::size_t targetLeft = sizeof out;
        // Besides the error value -1, this refuses a positive result, which counts characters
        // converted irreversibly.
        if (iconv(m_fromUnicode, &source, &sourceLeft, &target, &targetLeft) != 0)
            return false;
        bytes.assign(out, target);
        return true;
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t m_toUnicode;
    iconv_t m_fromUnicode;
};

// Windows' own table: a code decodes as the table says, and a character is written only as the
// code the table writes it as, which decodes back to it (no best fit).
class WindowsTableProber final : public ByteProber {
public:
    explicit WindowsTableProber(const WindowsCodePageTable& table) : m_table(table)
    {
        m_lead.fill(-1);
        int row = 0;
        // The ranges are a flat list of first and last lead bytes, and rows are numbered on
        // through all of them. With 0x81 to 0x9F and 0xE0 to 0xFC, 0x9F has row 30 and 0xE0 has
        // row 31.
        for (std::size_t i = 0; i + 1 < table.leadRanges.size(); i += 2)
            for (int lead = table.leadRanges[i]; lead <= table.leadRanges[i + 1]; ++lead)
                m_lead[lead] = row++;
        // The first code offered for a character wins. Single bytes are offered before pairs, and
        // both in ascending order, so the lowest code not marked as decode-only is the one
        // written. The binary search needs decodeOnly to be sorted.
        const auto written = [&](std::uint16_t code, char16_t unit) {
            if (unit != WindowsCodePageTable::kNoUnit && m_encode[unit] == kNotWritten
                && !std::binary_search(table.decodeOnly.begin(), table.decodeOnly.end(), code))
                m_encode[unit] = code + 1U;
        };
        for (int b = 0; b < 256; ++b)
            written(static_cast<std::uint16_t>(b), table.single[b]);
        for (int lead = 0; lead < 256; ++lead)
            for (int trail = table.firstTrail; m_lead[lead] >= 0 && trail <= table.lastTrail; ++trail)
                written(static_cast<std::uint16_t>(lead << 8 | trail), pairUnit(lead, trail));
    }

    Decoded decode(std::string_view bytes, char16_t& unit) override
    {
        // The caller passes at least one byte, as the first is read unchecked.
        const auto first = static_cast<unsigned char>(bytes[0]);
        if (bytes.size() == 1 && m_lead[first] >= 0)
            return Decoded::Incomplete;
        // A pair counts only after a lead byte; two bytes that begin with any other byte are
        // invalid, as is a longer sequence.
        unit = bytes.size() == 1 ? m_table.single[first]
            : bytes.size() == 2 && m_lead[first] >= 0 ? pairUnit(first, static_cast<unsigned char>(bytes[1]))
                                                      : WindowsCodePageTable::kNoUnit;
        return unit == WindowsCodePageTable::kNoUnit ? Decoded::Invalid : Decoded::Unit;
    }

    bool encode(char16_t unit, std::string& bytes) override
    {
        if (m_encode[unit] == kNotWritten)
            return false;
        // Takes off the 1 that the constructor added to tell code 0 from a character that is not
        // written.
        const std::uint32_t code = m_encode[unit] - 1;
        bytes.clear();
        if (code > 0xFF)
            bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
        return true;
    }

    bool mayEncode(char16_t unit) override { return m_encode[unit] != kNotWritten; }

private:
    static constexpr std::uint32_t kNotWritten = 0;

    // The lead byte must have a row; both callers make sure of that first. Rows hold only the
    // trail range: with trails 0x40 to 0xFC a row has 189 entries, so row 1 and trail 0x41 give
    // index 189 + 1 = 190.
    [[nodiscard]] char16_t pairUnit(int lead, int trail) const
    {
        if (trail < m_table.firstTrail || trail > m_table.lastTrail)
            return WindowsCodePageTable::kNoUnit;
        const std::size_t rowLength = m_table.lastTrail - m_table.firstTrail + 1U;
        return m_table.pairs[static_cast<std::size_t>(m_lead[lead]) * rowLength + static_cast<std::size_t>(trail - m_table.firstTrail)];
    }

    // Held by reference, so the table has to outlive the prober.
    const WindowsCodePageTable& m_table;
    std::array<int, 256> m_lead{};                  // row of each lead byte, -1 for the others
    // Entries are 32 bits wide because code 0xFFFF is stored as 0x10000.
    ZeroedTable<std::uint32_t> m_encode{0x10000};   // 1 + the code each character is written as
};

// Stateful or long-sequence code pages (ISO-2022, HZ, UTF-7, GB18030, EUC-JP, EBCDIC with shifts,
// ISCII): whole buffers through one ICU converter, kept open, one caller at a time.
class IcuStreamCodec final : public CodePageCodec {
public:
    explicit IcuStreamCodec(ConverterPtr converter) : m_converter(std::move(converter))
    {
        UErrorCode status = U_ZERO_ERROR;
        // ICU keeps the address of the counter, so the codec must stay where it was built.
        ucnv_setToUCallBack(m_converter.get(), questionMark, &m_substituted, nullptr, nullptr, &status);
        // ICU functions do nothing when handed a failed status, so it is cleared to keep one
        // failed setting from blocking the next.
        status = U_ZERO_ERROR;
        ucnv_setSubstString(m_converter.get(), u"?", 1, &status);
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(m_converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        fillRepresentable(m_converter.get(), m_representable);
    }

    std::u16string decode(std::string_view bytes, std::size_t* undefined) const override
    {
        // Decoding is const for callers but changes the converter and the counter, so both are
        // guarded for the whole conversion.
        const std::lock_guard lock(m_mutex);
        ucnv_resetToUnicode(m_converter.get());
        m_substituted = 0;
        // The extra 16 units also give empty input a buffer that is not empty, without which
        // doubling would never make it grow.
        auto out = makeBigBuffer<std::u16string>(bytes.size() + 16);
        const char* source = bytes.data();
        const char* sourceLimit = bytes.data() + bytes.size();
        std::size_t used = 0;
        for (;;) {
            UChar* target = out.data() + used;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_toUnicode(m_converter.get(), &target, out.data() + out.size(), &source, sourceLimit, nullptr, true, &status);
            used = static_cast<std::size_t>(target - out.data());
            // Only a full buffer continues the loop. ICU has advanced source and holds any units
            // that did not fit, so the next round goes on from there after the units already
            // written. Any other error gives an empty string.
            if (status != U_BUFFER_OVERFLOW_ERROR) {
                out.resize(U_SUCCESS(status) ? used : 0);
                if (undefined != nullptr)
                    *undefined = m_substituted;
                return out;
            }
            out.resize(out.size() * 2);
        }
    }

    std::string encode(std::u16string_view text) const override
    {
        // Shares the lock with decode(), as both directions use the same converter.
        const std::lock_guard lock(m_mutex);
        ucnv_resetFromUnicode(m_converter.get());
        auto out = makeBigBuffer<std::string>(text.size() * 2 + 16);
        const UChar* source = text.data();
        const UChar* sourceLimit = text.data() + text.size();
        std::size_t used = 0;
        for (;;) {
            char* target = out.data() + used;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_fromUnicode(m_converter.get(), &target, out.data() + out.size(), &source, sourceLimit, nullptr, true, &status);
            used = static_cast<std::size_t>(target - out.data());
            if (status != U_BUFFER_OVERFLOW_ERROR) {
                out.resize(U_SUCCESS(status) ? used : 0);
                return out;
            }
            out.resize(out.size() * 2);
        }
    }

private:
    static void questionMark(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                             UConverterCallbackReason reason, UErrorCode* status)
    {
        // Reasons beyond UCNV_IRREGULAR tell of a reset, close or clone, not of bad input, and
        // must not be counted.
        if (reason > UCNV_IRREGULAR)
            return;
        // Each undecodable sequence counts once, whatever its length. The status is then cleared,
        // or ICU would stop at the error instead of going on after the question mark.
        ++*static_cast<std::size_t*>(const_cast<void*>(context));
        *status = U_ZERO_ERROR;
        const UChar question = u'?';
        ucnv_cbToUWriteUChars(args, &question, 1, 0, status);
    }

    ConverterPtr m_converter;
    mutable std::mutex m_mutex;
    mutable std::size_t m_substituted = 0;   // counted by the callback, under the mutex
};

// Only converter types without shift states qualify, and only if no character takes more than two
// bytes. A multi-byte page with three-byte characters passes the type test but fails the size
// test.
bool suitsTables(UConverter* converter)
{
    switch (ucnv_getType(converter)) {
    case UCNV_SBCS:
    case UCNV_DBCS:
    case UCNV_MBCS:
    case UCNV_LATIN_1:
    case UCNV_US_ASCII:
        return ucnv_getMaxCharSize(converter) <= 2;
    default:
        return false;
    }
}

// Applies the corrections for this code page to a finished table; a failed build passes through as
// null.
std::unique_ptr<CodePageCodec> withMends(std::uint16_t codePage, std::unique_ptr<ByteTableCodec> codec)
{
    if (codec)
        applyCodePageMends(codePage, *codec);
    return codec;
}

} // namespace

// Returns null when the page has no backend, its converter does not open, or iconv's answers do
// not fit the tables. A page with an ICU name is never retried through iconv.
std::unique_ptr<CodePageCodec> createCodec(std::uint16_t codePage)
{
    // Where Windows' own table is known, it is the truth: no converter, no mends.
    if (const WindowsCodePageTable* table = findWindowsCodePageTable(codePage)) {
        auto prober = std::make_unique<WindowsTableProber>(*table);
        return ByteTableCodec::build(*prober, table->defaultUnit);
    }
    const CodePageBackend* backend = findCodePageBackend(codePage);
    if (backend == nullptr)
        return nullptr;
    if (backend->icuName != nullptr) {
        ConverterPtr converter = openIcu(backend->icuName);
        if (!converter)
            return nullptr;
        if (suitsTables(converter.get())) {
            IcuProber prober(converter.get());
            // A page may look suitable by type and still give several units for one code; build()
            // then returns null and the page is converted as a stream.
            if (auto codec = ByteTableCodec::build(prober, kDefaultUnit))
                return withMends(codePage, std::move(codec));
            converter = openIcu(backend->icuName);   // the probes changed its callbacks
        }
        return std::make_unique<IcuStreamCodec>(std::move(converter));
    }
    if (backend->iconvName != nullptr) {
        IconvProber prober(backend->iconvName);
        if (prober.ok())
            return withMends(codePage, ByteTableCodec::build(prober, kDefaultUnit));
    }
    return nullptr;
}

namespace {

// Finds the lead bytes without building a codec: from the ranges of a Windows table, or else by
// noting which single bytes a converter calls incomplete. A page that cannot be opened has none.
std::array<bool, 256> computeLeadBytes(std::uint16_t codePage)
{
    std::array<bool, 256> leads{};
    const auto probe = [&leads](ByteProber& prober) {
        std::string bytes(1, '\0');
        char16_t unit = 0;
        for (int b = 0; b < 256; ++b) {
            bytes[0] = static_cast<char>(b);
            leads[b] = prober.decode(bytes, unit) == ByteProber::Decoded::Incomplete;
        }
    };
    if (const WindowsCodePageTable* table = findWindowsCodePageTable(codePage)) {
        for (std::size_t i = 0; i + 1 < table->leadRanges.size(); i += 2)
            for (int lead = table->leadRanges[i]; lead <= table->leadRanges[i + 1]; ++lead)
                leads[lead] = true;
        return leads;
    }
    const CodePageBackend* backend = findCodePageBackend(codePage);
    if (backend == nullptr)
        return leads;
    if (backend->icuName != nullptr) {
        ConverterPtr converter = openIcu(backend->icuName);
        // A single-byte converter has no lead bytes, so its 256 probes are saved.
        if (converter && ucnv_getType(converter.get()) != UCNV_SBCS) {
            IcuProber prober(converter.get());
            probe(prober);
        }
    } else if (backend->iconvName != nullptr) {
        IconvProber prober(backend->iconvName);
        if (prober.ok())
            probe(prober);
    }
    return leads;
}

} // namespace

// A cheap way to rule a page out: false means some of the ASCII bytes read as something else,
// while true only means the codec itself has to be asked. EBCDIC code page 37, for instance, reads
// 0x41 as U+00A0, not as 'A'. Failure to open a converter gives true.
bool mayReadAsciiAsItself(std::uint16_t codePage, std::string_view ascii)
{
    const CodePageBackend* backend = findCodePageBackend(codePage);
    if (backend == nullptr || findWindowsCodePageTable(codePage) != nullptr)
        return true;   // no quicker answer than the codec's
    if (backend->icuName != nullptr) {
        ConverterPtr converter = openIcu(backend->icuName);
        if (!converter)
            return true;
        std::array<UChar, 64> out{};
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t length = ucnv_toUChars(converter.get(), out.data(), static_cast<std::int32_t>(out.size()),
                                                  ascii.data(), static_cast<std::int32_t>(ascii.size()), &status);
        // Text that does not fit the 64 units fails with an overflow and so gives true, the
        // undecided answer.
        return U_FAILURE(status) || (static_cast<std::size_t>(length) == ascii.size()
                                     && std::equal(ascii.begin(), ascii.end(), out.begin()));
    }
    if (backend->iconvName != nullptr) {
        IconvProber prober(backend->iconvName);
        if (!prober.ok())
            return true;
        for (const char c : ascii) {
            char16_t unit = 0;
            // Only a clear contradiction counts; a byte that is incomplete or invalid by itself
            // decides nothing.
            if (prober.decode(std::string_view(&c, 1), unit) == ByteProber::Decoded::Unit && unit != static_cast<char16_t>(c))
                return false;
        }
    }
    return true;
}

std::array<bool, 256> leadBytes(std::uint16_t codePage)
{
    // Detection asks of a hundred code pages at every open, and asking opens a converter.
    struct Known {
        std::mutex mutex;
        std::map<std::uint16_t, std::array<bool, 256>> leads;
    };
    static auto* known = new Known();   // never destroyed, as the codecs
    {
        const std::lock_guard lock(known->mutex);
        if (const auto found = known->leads.find(codePage); found != known->leads.end())
            return found->second;
    }
    // Computed with the lock released, so that a slow probe does not hold up other pages. Two
    // threads may both compute the same page; emplace() keeps the first result, and the two are
    // equal.
    const std::array<bool, 256> leads = computeLeadBytes(codePage);
    const std::lock_guard lock(known->mutex);
    known->leads.emplace(codePage, leads);
    return leads;
}

// Tries to open the converter and closes it again at once. The Windows tables are not consulted,
// and success does not promise that createCodec() can build its tables.
bool converterExists(std::uint16_t codePage)
{
    const CodePageBackend* backend = findCodePageBackend(codePage);
    if (backend == nullptr)
        return false;
    if (backend->icuName != nullptr)
        return openIcu(backend->icuName) != nullptr;
    if (backend->iconvName != nullptr)
        return IconvProber(backend->iconvName).ok();
    return false;
}

} // namespace tabrix
