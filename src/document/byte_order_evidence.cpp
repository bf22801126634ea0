#include "document/byte_order_evidence.h"

#include "text/code_page_kind.h"
#include "text/codepage.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>
#include <string_view>
#include <unordered_set>

namespace tabrix {

namespace {

constexpr std::uint16_t kShiftJis = 932;

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Compatibility forms composed (ｶﾞ is ガ) and katakana as hiragana, so that a code of half-width
// kana names the kana its text writes in either script.
std::u16string folded(std::u16string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status))
        return std::u16string(text);
    icu::UnicodeString normal =
        nfkc->normalize(icu::UnicodeString(false, text.data(), static_cast<std::int32_t>(text.size())), status);
    if (U_FAILURE(status))
        return std::u16string(text);
    std::u16string result(normal.getBuffer(), static_cast<std::size_t>(normal.length()));
    for (char16_t& c : result) {
        if (c >= u'\u30A1' && c <= u'\u30F6')
            c = static_cast<char16_t>(c - 0x60);
    }
    return result;
}

bool readsAs(std::uint16_t codePage, const std::string& bytes, std::u16string_view text)
{
    const std::u16string decoded = decodeBytes(codePage, bytes);
    if (decoded == text)
        return true;
    // Most texts are plainly not the code: only a decoded text of the same letters is folded.
    if (decoded.size() < text.size() || decoded.find(u'\uFFFD') != std::u16string::npos)
        return false;
    return folded(decoded) == folded(text);
}

} // namespace

const char* byteOrderFoundByName(ByteOrderFoundBy foundBy)
{
    switch (foundBy) {
    case ByteOrderFoundBy::OwnCodes:
        return "own-codes";
    case ByteOrderFoundBy::Blocks:
        return "blocks";
    case ByteOrderFoundBy::Default:
        break;
    }
    return "default";
}

ByteOrderEvidence byteOrderEvidence(const LineList& lines, std::uint16_t codePage)
{
    // A Unicode file's codes are a game's, not the file's: the commonest two-byte game encoding.
    const std::uint16_t codesIn = codePageKind(codePage) == CodePageKind::Bytes ? codePage : kShiftJis;
    ByteOrderEvidence evidence;
    std::unordered_set<std::u16string_view> asWritten;
    std::unordered_set<std::u16string_view> reversed;
    std::string bytes;
    std::string backwards;
    for (const std::u16string_view line : lines) {
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos || eq < 4 || eq % 2 != 0)
            continue;
        const std::u16string_view code = line.substr(0, eq);
        bytes.clear();
        bool hex = true;
        for (std::size_t i = 0; i < code.size() && hex; i += 2) {
            const int high = hexDigit(code[i]);
            const int low = hexDigit(code[i + 1]);
            hex = high >= 0 && low >= 0;
            bytes.push_back(static_cast<char>(high * 16 + low));
        }
        if (!hex)
            continue;
        asWritten.insert(code.substr(0, code.size() - 2));
        reversed.insert(code.substr(2));
        backwards.assign(bytes.rbegin(), bytes.rend());
        const std::u16string_view text = line.substr(eq + 1);
        // A code that reads the same both ways tells no order.
        if (!text.empty() && backwards != bytes) {
            if (readsAs(codesIn, bytes, text))
                ++evidence.ownCodesAsWritten;
            else if (readsAs(codesIn, backwards, text))
                ++evidence.ownCodesReversed;
        }
        if (++evidence.entries == kByteOrderSampleEntries)
            break;
    }
    // Hex letters of either case name one block; the sets hold the codes as written, so a table
    // that mixes cases counts a block twice, on both sides alike.
    evidence.blocksAsWritten = asWritten.size();
    evidence.blocksReversed = reversed.size();
    return evidence;
}

FoundByteOrder findByteOrder(const ByteOrderEvidence& evidence, bool littleEndianByDefault)
{
    // Characters at their own codes are certain once they are more than chance: in a table of
    // game codes one code in a thousand or two happens to be its text's bytes in one order.
    const std::size_t big = evidence.ownCodesAsWritten;
    const std::size_t little = evidence.ownCodesReversed;
    const auto shows = [&](std::size_t own, std::size_t other) {
        return own > 2 * other && own >= 2 && own * 20 >= evidence.entries;
    };
    if (shows(big, little))
        return {false, ByteOrderFoundBy::OwnCodes};
    if (shows(little, big))
        return {true, ByteOrderFoundBy::OwnCodes};
    // Read in the wrong order, a few full blocks scatter over many sparse ones: a quarter or less,
    // and 8 fewer at least, so that a table of a few blocks is never turned round.
    const auto farFewer = [](std::size_t fewer, std::size_t more) { return fewer * 4 <= more && more - fewer >= 8; };
    if (farFewer(evidence.blocksAsWritten, evidence.blocksReversed))
        return {false, ByteOrderFoundBy::Blocks};
    if (farFewer(evidence.blocksReversed, evidence.blocksAsWritten))
        return {true, ByteOrderFoundBy::Blocks};
    return {littleEndianByDefault, ByteOrderFoundBy::Default};
}

} // namespace tabrix
