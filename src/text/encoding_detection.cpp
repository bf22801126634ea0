#include "text/encoding_detection.h"

#include "text/code_page_kind.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <unicode/uchar.h>
#include <unicode/ucsdet.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tabrix {

namespace {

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

// Cut after the last line break, so that no character is cut in two.
std::string_view boundedSample(std::string_view bytes)
{
    if (bytes.size() <= kDetectionSampleBytes)
        return bytes;
    const std::string_view head = bytes.substr(0, kDetectionSampleBytes);
    const std::size_t cut = head.find_last_of("\r\n");
    return cut == std::string_view::npos ? head : head.substr(0, cut + 1);
}

// Every table line has ASCII code digits and "=", whose UTF-16 units have a zero high byte; legacy
// text and UTF-8 hold no zero bytes at all.
std::uint16_t utf16ByZeroBytes(std::string_view sample)
{
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < sample.size(); ++i) {
        if (sample[i] == '\0')
            ++zeros[i % 2];
    }
    const std::size_t units = sample.size() / 2;
    if (units < 2)
        return 0;
    // A quarter of the units at least (a stray NUL in a legacy file is no UTF-16), and the other
    // side nearly free of zeros (a unit such as U+4E00 has a zero low byte).
    if (zeros[1] >= 4 && zeros[1] * 4 >= units && zeros[0] * 8 <= zeros[1])
        return kUtf16Le;
    if (zeros[0] >= 4 && zeros[0] * 4 >= units && zeros[1] * 8 <= zeros[0])
        return kUtf16Be;
    return 0;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The texts of the sample's lines that hold bytes beyond ASCII: after the "=" of a table line, or
// the whole line.
struct SampleTexts {
    std::string bytes;                  // each text followed by '\n'
    std::size_t count = 0;
    std::vector<bool> ownCode;          // the text's bytes are its line's code of two bytes or more
};

SampleTexts sampleTexts(std::string_view sample)
{
    SampleTexts texts;
    std::size_t start = 0;
    while (start < sample.size()) {
        std::size_t end = sample.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = sample.size();
        const std::string_view line = sample.substr(start, end - start);
        start = end + 1;
        if (std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            continue;
        const std::size_t equals = line.find('=');
        std::string_view text = line;
        bool ownCode = false;
        if (equals != std::string_view::npos && equals > 0) {
            const std::string_view code = line.substr(0, equals);
            text = line.substr(equals + 1);
            if (code.size() % 2 == 0 && code.size() >= 4 && std::all_of(code.begin(), code.end(), isHexDigit)
                && text.size() == code.size() / 2) {
                ownCode = true;
                for (std::size_t i = 0; i < text.size() && ownCode; ++i)
                    ownCode = static_cast<unsigned char>(text[i]) == hexValue(code[2 * i]) * 16 + hexValue(code[2 * i + 1]);
            }
        }
        texts.bytes.append(text);
        texts.bytes.push_back('\n');
        texts.ownCode.push_back(ownCode);
        ++texts.count;
    }
    return texts;
}

// A code page whose bytes 0x20-0x7E and line breaks are ASCII: the only kind a table's codes can be
// read in.
bool isAsciiCompatible(std::uint16_t codePage)
{
    static constexpr std::string_view kProbe = "\t\n\r 0123456789=ABCDEFabcdef";
    const std::u16string decoded = decodeBytes(codePage, kProbe);
    return decoded.size() == kProbe.size() && std::equal(kProbe.begin(), kProbe.end(), decoded.begin());
}

bool isSuspect(UChar32 c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0xFFFD || u_charType(c) == U_PRIVATE_USE_CHAR;
}

// What a table's texts mostly hold beyond ASCII: letters of any script with their marks, and
// punctuation (quotes, dashes and the ellipsis; CJK symbols, kana marks, full-width forms). Box
// drawing, Latin-1 signs and other symbols are what a wrong code page turns letters into.
bool isLetterLike(UChar32 c)
{
    if (u_isalpha(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0)
        return true;
    return (c >= 0x2010 && c <= 0x205E) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Fit {
    std::uint16_t codePage = 0;
    std::size_t order = 0;          // place among the candidates: the earlier wins a tie
    std::size_t badTexts = 0;       // texts that do not come back to their bytes, or hold suspect characters
    std::size_t characters = 0;     // characters beyond ASCII
    std::size_t letters = 0;        // of which letter-like
    std::size_t ownCodes = 0;       // texts of one character whose code is the line's own code
    std::size_t singles = 0;        // texts of one character
    std::size_t texts = 0;
    bool multiByte = false;         // some character took more than one byte
    int detector = 0;               // ICU's confidence, 0 to 100
    std::size_t detectorRank = 0;   // where ICU's charset lists this code page: the first is its usual one

    [[nodiscard]] double singleShare() const
    {
        return texts == 0 ? 0.0 : static_cast<double>(singles) / static_cast<double>(texts);
    }
    [[nodiscard]] double letterShare() const
    {
        return characters == 0 ? 0.0 : static_cast<double>(letters) / static_cast<double>(characters);
    }
};

std::vector<std::string_view> splitTexts(std::string_view bytes)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', start)) {
        parts.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Fit fitOf(std::uint16_t codePage, const SampleTexts& texts, const std::vector<std::string_view>& original)
{
    Fit fit;
    fit.codePage = codePage;
    fit.texts = texts.count;
    const std::u16string text = decodeBytes(codePage, texts.bytes);
    const std::string encoded = encodeText(codePage, text);
    const std::vector<std::string_view> back = splitTexts(encoded);
    if (back.size() != texts.count) {
        fit.badTexts = texts.count;   // a line break was swallowed: the bytes are no text of this code page
        return fit;
    }
    fit.multiByte = text.size() < texts.bytes.size();
    std::size_t i = 0;
    for (std::size_t t = 0; t < texts.count; ++t) {
        bool bad = back[t] != original[t];
        std::size_t characters = 0;
        while (i < text.size() && text[i] != u'\n') {
            UChar32 c = 0;
            U16_NEXT(text.data(), i, text.size(), c);
            ++characters;
            if (c < 0x80)
                continue;
            ++fit.characters;
            bad = bad || isSuspect(c);
            fit.letters += isLetterLike(c) ? 1 : 0;
        }
        ++i;   // the '\n'
        fit.badTexts += bad ? 1 : 0;
        fit.ownCodes += !bad && characters == 1 && texts.ownCode[t] ? 1 : 0;
        fit.singles += characters == 1 ? 1 : 0;
    }
    return fit;
}

// ICU's names for the charsets its detector knows, and the code pages that hold them.
struct DetectorName {
    std::string_view name;
    std::array<std::uint16_t, 4> codePages;
};
constexpr std::array kDetectorNames{
    DetectorName{"Shift_JIS", {932}},         DetectorName{"EUC-JP", {51932, 20932}},
    DetectorName{"EUC-KR", {949, 51949}},     DetectorName{"GB18030", {936, 54936, 51936, 20936}},
    DetectorName{"Big5", {950, 51950}},       DetectorName{"windows-1251", {1251}},
    DetectorName{"KOI8-R", {20866}},          DetectorName{"ISO-8859-5", {28595}},
    DetectorName{"windows-1252", {1252}},     DetectorName{"ISO-8859-1", {28591, 1252}},
    DetectorName{"windows-1250", {1250}},     DetectorName{"ISO-8859-2", {28592}},
    DetectorName{"windows-1253", {1253}},     DetectorName{"ISO-8859-7", {28597}},
    DetectorName{"windows-1254", {1254}},     DetectorName{"ISO-8859-9", {28599}},
    DetectorName{"windows-1255", {1255}},     DetectorName{"ISO-8859-8", {28598}},
    DetectorName{"ISO-8859-8-I", {38598}},    DetectorName{"windows-1256", {1256}},
    DetectorName{"ISO-8859-6", {28596}},
};

void addDetectorConfidence(std::string_view bytes, std::vector<Fit>& fits)
{
    struct Close {
        void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
    };
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, Close> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return;
    ucsdet_setText(detector.get(), bytes.data(), static_cast<std::int32_t>(bytes.size()), &status);
    std::int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return;
    for (std::int32_t m = 0; m < count; ++m) {
        const std::string_view name = ucsdet_getName(matches[m], &status);
        const int confidence = ucsdet_getConfidence(matches[m], &status);
        if (U_FAILURE(status))
            return;
        for (const DetectorName& known : kDetectorNames) {
            if (known.name != name)
                continue;
            for (Fit& fit : fits) {
                const auto at = std::find(known.codePages.begin(), known.codePages.end(), fit.codePage);
                if (at != known.codePages.end() && confidence > fit.detector) {
                    fit.detector = confidence;
                    fit.detectorRank = static_cast<std::size_t>(at - known.codePages.begin());
                }
            }
        }
    }
}

// Clearly better than the default: the default does not fit at all, or this code page is named by
// the table's own codes, or its text is markedly more letters, or it is an East Asian code page
// that ICU's detector is sure of, or names and that makes one character of texts the default
// reads as several (a table gives one character a code).
bool clearlyBetter(const Fit& fit, const Fit* byDefault)
{
    if (byDefault == nullptr)
        return true;
    if (fit.ownCodes >= 3 && fit.ownCodes > 2 * byDefault->ownCodes)
        return true;
    // A handful of characters can look like anything.
    if (fit.characters >= 16 && fit.letterShare() >= byDefault->letterShare() + 0.25)
        return true;
    if (!fit.multiByte || fit.letterShare() < byDefault->letterShare())
        return false;
    // ICU says 10 of almost any short East Asian text; three texts at least before that counts.
    return fit.detector >= 50
        || (fit.detector >= 10 && fit.texts >= 3 && fit.singleShare() >= 0.8 && byDefault->singleShare() <= 0.2);
}

} // namespace

const char* codePageFoundByName(CodePageFoundBy foundBy)
{
    switch (foundBy) {
    case CodePageFoundBy::Mark:
        return "mark";
    case CodePageFoundBy::Identifier:
        return "identifier";
    case CodePageFoundBy::Utf8:
        return "utf-8";
    case CodePageFoundBy::Detected:
        return "detected";
    case CodePageFoundBy::Default:
        break;
    }
    return "default";
}

std::vector<std::uint16_t> detectionCandidates(std::span<const std::uint16_t> catalogue, std::uint16_t defaultCodePage)
{
    std::vector<std::uint16_t> candidates{defaultCodePage};
    if (const std::uint16_t oem = oemCodePageBeside(defaultCodePage); oem != 0 && oem != defaultCodePage)
        candidates.push_back(oem);
    for (const std::uint16_t codePage : catalogue) {
        if (std::find(candidates.begin(), candidates.end(), codePage) == candidates.end())
            candidates.push_back(codePage);
    }
    return candidates;
}

FoundCodePage findCodePage(std::string_view data, std::span<const std::uint16_t> candidates,
                           std::uint16_t defaultCodePage)
{
    if (data.starts_with("\xFF\xFE"))
        return {kUtf16Le, CodePageFoundBy::Mark, 2};
    if (data.starts_with("\xFE\xFF"))
        return {kUtf16Be, CodePageFoundBy::Mark, 2};
    if (data.starts_with("\xEF\xBB\xBF"))
        return {kUtf8, CodePageFoundBy::Mark, 3};
    const bool identifier = data.size() > 3 && (data[0] == 'c' || data[0] == 'C') && (data[1] == 'p' || data[1] == 'P');
    if (identifier) {
        // The number runs to the first line break (CR, LF or CR LF), which is consumed with it.
        const std::size_t lineBreak = data.find_first_of("\r\n", 2);
        const std::string_view number =
            data.substr(2, lineBreak == std::string_view::npos ? std::string_view::npos : lineBreak - 2);
        std::size_t next = data.size();
        if (lineBreak != std::string_view::npos)
            next = lineBreak + (data.substr(lineBreak).starts_with("\r\n") ? 2 : 1);
        std::uint16_t codePage = 0;
        if (!parseCodePageNumber(number, codePage) || !IsValidCodePage(codePage))
            return {defaultCodePage, CodePageFoundBy::Default, next};
        return {codePage, CodePageFoundBy::Identifier, next};
    }
    // Most UTF-8 tables carry no mark; a legacy text is practically never well-formed UTF-8.
    if (isUtf8BeyondAscii(data))
        return {kUtf8, CodePageFoundBy::Utf8, 0};
    if (const std::uint16_t detected = detectCodePageFromText(data, candidates, defaultCodePage))
        return {detected, CodePageFoundBy::Detected, 0};
    return {defaultCodePage, CodePageFoundBy::Default, 0};
}

std::uint16_t detectCodePageFromText(std::string_view bytes, std::span<const std::uint16_t> candidates,
                                     std::uint16_t defaultCodePage)
{
    if (candidates.empty())
        return 0;
    const std::string_view sample = boundedSample(bytes);
    const auto offered = [&](std::uint16_t codePage) {
        return std::find(candidates.begin(), candidates.end(), codePage) != candidates.end();
    };
    if (sample.find('\0') != std::string_view::npos) {
        const std::uint16_t utf16 = utf16ByZeroBytes(bytes.substr(0, kDetectionSampleBytes & ~std::size_t{1}));
        return utf16 != 0 && utf16 != defaultCodePage && offered(utf16) ? utf16 : 0;
    }
    const SampleTexts texts = sampleTexts(sample);
    if (texts.count == 0)
        return 0;   // ASCII: every code page reads it alike

    const std::vector<std::string_view> original = splitTexts(texts.bytes);
    std::vector<Fit> fits;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::uint16_t codePage = candidates[i];
        if (codePageKind(codePage) != CodePageKind::Bytes || !isAsciiCompatible(codePage))
            continue;
        if (std::any_of(fits.begin(), fits.end(), [&](const Fit& f) { return f.codePage == codePage; }))
            continue;
        Fit fit = fitOf(codePage, texts, original);
        fit.order = i;
        // A stray byte or two in a large table does not rule a code page out.
        if (fit.badTexts * 100 <= texts.count || codePage == defaultCodePage)
            fits.push_back(fit);
    }
    addDetectorConfidence(texts.bytes, fits);

    const auto defaultFit = std::find_if(fits.begin(), fits.end(), [&](const Fit& f) { return f.codePage == defaultCodePage; });
    const Fit* byDefault = defaultFit != fits.end() && defaultFit->badTexts * 100 <= texts.count ? &*defaultFit : nullptr;
    std::vector<Fit> better;
    for (const Fit& fit : fits) {
        if (fit.codePage != defaultCodePage && fit.badTexts * 100 <= texts.count && clearlyBetter(fit, byDefault))
            better.push_back(fit);
    }
    if (better.empty())
        return 0;

    // Among those: the code page most of the table's own codes name; then the most letter-like
    // readings; of those the ones that make most texts one character (a table gives a character a
    // code, where a one-byte reading of Shift-JIS makes two letters of it); of those the one ICU's
    // detector is sure of, else the first candidate.
    const std::size_t mostOwnCodes = std::max_element(better.begin(), better.end(), [](const Fit& a, const Fit& b) {
                                         return a.ownCodes < b.ownCodes;
                                     })->ownCodes;
    if (mostOwnCodes >= 3)
        std::erase_if(better, [&](const Fit& f) { return f.ownCodes * 10 < mostOwnCodes * 9; });
    const double mostLetters = std::max_element(better.begin(), better.end(), [](const Fit& a, const Fit& b) {
                                   return a.letterShare() < b.letterShare();
                               })->letterShare();
    std::erase_if(better, [&](const Fit& f) { return f.letterShare() < mostLetters - 0.1; });
    const double mostSingles = std::max_element(better.begin(), better.end(), [](const Fit& a, const Fit& b) {
                                   return a.singleShare() < b.singleShare();
                               })->singleShare();
    std::erase_if(better, [&](const Fit& f) { return f.singleShare() < mostSingles - 0.1; });
    // Below 50 ICU is guessing (it gives 10 to 40 to Cyrillic letters read as GBK pairs): the
    // candidates' order decides then, and it puts the default's own OEM code page first.
    const auto sure = [](const Fit& f) { return f.detector >= 50 ? f.detector : 0; };
    const Fit& best = *std::min_element(better.begin(), better.end(), [&](const Fit& a, const Fit& b) {
        if (sure(a) != sure(b))
            return sure(a) > sure(b);
        return a.detectorRank != b.detectorRank ? a.detectorRank < b.detectorRank : a.order < b.order;
    });
    return best.codePage;
}

} // namespace tabrix
