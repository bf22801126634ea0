#include "text/code_page_kind.h"

#include "text/codepage.h"
#include "text/code_page_registry.h"

#include <unicode/ucnv.h>

namespace tabrix {

CodePageKind codePageKind(std::uint16_t codePage)
{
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

} // namespace tabrix
