/*
 * Sorts a code page number into one of four kinds by asking ICU for the type of its converter.
 * codePageKind looks in a process-wide table and calls findKind only when that holds no answer
 * yet; findKind opens a converter just long enough to read its type.
 */
#include "text/code_page_kind.h"

#include "text/codepage.h"
#include "text/code_page_registry.h"

#include <unicode/ucnv.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace tabrix {

namespace {

CodePageKind findKind(std::uint16_t codePage)
{
    // Has to come before the null test on icuName: a row without an ICU name, such as 65001, would
    // otherwise come out as Bytes.
    if (IsUnicodeCodePage(codePage))
        return CodePageKind::Unicode;
    if (!IsValidCodePage(codePage))
        return CodePageKind::Unknown;
    const CodePageBackend* backend = findCodePageBackend(codePage);
    if (backend == nullptr || backend->icuName == nullptr)
        return CodePageKind::Bytes;   // the iconv stand-ins are all stateless
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(backend->icuName, &status);
    if (U_FAILURE(status))
        return CodePageKind::Unknown;
    const UConverterType type = ucnv_getType(converter);
    ucnv_close(converter);
    switch (type) {
    case UCNV_ISO_2022:
    case UCNV_HZ:
    case UCNV_EBCDIC_STATEFUL:
    case UCNV_ISCII:
    case UCNV_SCSU:
    case UCNV_BOCU1:
    case UCNV_IMAP_MAILBOX:
        return CodePageKind::ShiftStates;
    case UCNV_UTF7:
    case UCNV_UTF8:
    case UCNV_CESU8:
        return CodePageKind::Unicode;
    default:
        return CodePageKind::Bytes;
    }
}

} // namespace

CodePageKind codePageKind(std::uint16_t codePage)
{
    // Asking opens a converter, and detection asks of a hundred code pages at every open: each
    // answer is kept. 0: not yet known, else kind + 1.
    static std::array<std::atomic<std::uint8_t>, 0x10000> known{};
    std::atomic<std::uint8_t>& entry = known[codePage];
    std::uint8_t value = entry.load(std::memory_order_relaxed);
    if (value == 0) {
        value = static_cast<std::uint8_t>(static_cast<int>(findKind(codePage)) + 1);
        // Two threads may both find 0 here and both store, but they store the same byte, and no
        // other data depends on it, so relaxed order is enough.
        entry.store(value, std::memory_order_relaxed);
    }
    return static_cast<CodePageKind>(value - 1);
}

} // namespace tabrix
