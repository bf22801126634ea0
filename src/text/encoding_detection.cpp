#include "text/encoding_detection.h"

#include "text/code_page_codec.h"
#include "text/code_page_kind.h"
#include "text/codepage.h"
#include "text/utf.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ucsdet.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include <mutex>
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
std::string_view boundedSample(std::string_view bytes, std::size_t limit = kDetectionSampleBytes)
{
    if (bytes.size() <= limit)
        return bytes;
    const std::string_view head = bytes.substr(0, limit);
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
    std::vector<std::int64_t> code;     // the line's code of up to four bytes; -1 for none
    std::array<std::size_t, 256> oneByteTexts{};   // how many texts are just this byte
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
        std::int64_t value = -1;
        if (equals != std::string_view::npos && equals > 0) {
            const std::string_view code = line.substr(0, equals);
            text = line.substr(equals + 1);
            if (code.size() % 2 == 0 && code.size() <= 8 && std::all_of(code.begin(), code.end(), isHexDigit)) {
                value = 0;
                for (const char digit : code)
                    value = value * 16 + hexValue(digit);
            }
            if (code.size() % 2 == 0 && code.size() >= 4 && std::all_of(code.begin(), code.end(), isHexDigit)
                && text.size() == code.size() / 2) {
                ownCode = true;
                for (std::size_t i = 0; i < text.size() && ownCode; ++i)
                    ownCode = static_cast<unsigned char>(text[i]) == hexValue(code[2 * i]) * 16 + hexValue(code[2 * i + 1]);
            }
        }
        if (text.size() == 1)
            ++texts.oneByteTexts[static_cast<unsigned char>(text[0])];
        texts.bytes.append(text);
        texts.bytes.push_back('\n');
        texts.ownCode.push_back(ownCode);
        texts.code.push_back(value);
        ++texts.count;
        if (texts.bytes.size() >= kDetectionSampleBytes)
            break;
    }
    return texts;
}

// A code page whose bytes 0x20-0x7E and line breaks are ASCII: the only kind a table's codes can be
// read in.
bool isAsciiCompatible(std::uint16_t codePage)
{
    // Kept per code page: asking opens a converter, and every open asks of a hundred code pages.
    // 0: not yet known, 1: no, 2: yes.
    static std::array<std::atomic<std::uint8_t>, 0x10000> known{};
    std::atomic<std::uint8_t>& entry = known[codePage];
    if (const std::uint8_t answer = entry.load(std::memory_order_relaxed); answer != 0)
        return answer == 2;
    static constexpr std::string_view kProbe = "\t\n\r 0123456789=ABCDEFabcdef";
    bool compatible = false;
    if (mayReadAsciiAsItself(codePage, kProbe)) {   // else no tables are built to tell
        const std::u16string decoded = decodeBytes(codePage, kProbe);
        compatible = decoded.size() == kProbe.size() && std::equal(kProbe.begin(), kProbe.end(), decoded.begin());
    }
    entry.store(compatible ? 2 : 1, std::memory_order_relaxed);
    return compatible;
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

struct CharClass {
    bool suspect = false;
    bool letterLike = false;
};

// Every candidate's reading asks of the same few hundred characters: each is answered once.
CharClass classOf(UChar32 c)
{
    if (c > 0xFFFF)
        return {isSuspect(c), isLetterLike(c)};
    // Bit 0: known; bit 1: suspect; bit 2: letter-like. Relaxed: any thread computes the same bits.
    static std::array<std::atomic<std::uint8_t>, 0x10000> known{};
    std::atomic<std::uint8_t>& entry = known[static_cast<std::size_t>(c)];
    std::uint8_t bits = entry.load(std::memory_order_relaxed);
    if (bits == 0) {
        bits = static_cast<std::uint8_t>(1U | (isSuspect(c) ? 2U : 0U) | (isLetterLike(c) ? 4U : 0U));
        entry.store(bits, std::memory_order_relaxed);
    }
    return {(bits & 2U) != 0, (bits & 4U) != 0};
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

// A stray byte or two in a large table does not rule a code page out.
bool tooManyBad(std::size_t badTexts, std::size_t texts)
{
    return badTexts * 100 > texts;
}

// The texts that are a single lead byte of the code page: none of them can read as a character.
std::size_t cutShortTexts(std::uint16_t codePage, const SampleTexts& texts)
{
    if (std::all_of(texts.oneByteTexts.begin() + 0x80, texts.oneByteTexts.end(), [](std::size_t n) { return n == 0; }))
        return 0;   // no need to open the converter
    const std::array<bool, 256> leads = leadBytes(codePage);
    std::size_t cutShort = 0;
    for (std::size_t b = 0; b < leads.size(); ++b)
        cutShort += leads[b] ? texts.oneByteTexts[b] : 0;
    return cutShort;
}

Fit fitOf(std::uint16_t codePage, const SampleTexts& texts, const std::vector<std::string_view>& original)
{
    Fit fit;
    fit.codePage = codePage;
    fit.texts = texts.count;
    const std::u16string text = decodeBytes(codePage, texts.bytes);
    const std::string encoded = encodeText(codePage, text);
    // Mostly every text comes back as it was: then none need comparing on its own.
    const bool allBack = encoded == texts.bytes;
    if (!allBack && static_cast<std::size_t>(std::count(encoded.begin(), encoded.end(), '\n')) != texts.count) {
        fit.badTexts = texts.count;   // a line break was swallowed: the bytes are no text of this code page
        return fit;
    }
    fit.multiByte = text.size() < texts.bytes.size();
    std::size_t i = 0;
    std::size_t backStart = 0;
    for (std::size_t t = 0; t < texts.count; ++t) {
        bool bad = false;
        if (!allBack) {
            const std::size_t backEnd = encoded.find('\n', backStart);
            bad = std::string_view(encoded).substr(backStart, backEnd - backStart) != original[t];
            backStart = backEnd + 1;
        }
        std::size_t characters = 0;
        while (i < text.size() && text[i] != u'\n') {
            UChar32 c = 0;
            U16_NEXT(text.data(), i, text.size(), c);
            ++characters;
            if (c < 0x80)
                continue;
            ++fit.characters;
            const CharClass kind = classOf(c);
            bad = bad || kind.suspect;
            fit.letters += kind.letterLike ? 1 : 0;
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
    // A character at its own code is evidence enough when every text is one.
    if ((fit.ownCodes >= 3 || fit.ownCodes == fit.texts) && fit.ownCodes > 2 * byDefault->ownCodes)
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


// The letters beyond ASCII of one language, in lower case and in its alphabet's order, and the
// Windows code page it is written in. The byte values of a Western table's few accented letters
// are those of scattered Cyrillic letters, and a Russian table read as 1252 gives accented Latin
// letters: what tells them apart is how much of one alphabet a reading holds, and how little else.
// Every Cyrillic text needs its alphabet's commonest vowels: a reading without them is no Cyrillic
// table, however many Cyrillic letters it shows.
struct Alphabet {
    std::uint16_t codePage;
    std::u16string_view letters;
    std::u16string_view essential = {};
};
constexpr std::array kAlphabets{
    // Russian, Ukrainian, Belarusian, Bulgarian, Serbian, Macedonian.
    Alphabet{1251, u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", u"аеои"},
    Alphabet{1251, u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя", u"аеои"},
    Alphabet{1251, u"абвгдеёжзійклмнопрстуўфхцчшыьэюя", u"аеоі"},
    Alphabet{1251, u"абвгдежзийклмнопрстуфхцчшщъьюя", u"аеои"},
    Alphabet{1251, u"абвгдђежзијклљмнњопрстћуфхцчџш", u"аеои"},
    Alphabet{1251, u"абвгдѓежзѕијклљмнњопрстќуфхцчџш", u"аеои"},
    // German, French, Spanish (with its opening marks), Portuguese, Italian, Catalan, Swedish,
    // Danish and Norwegian, Icelandic; and every Latin-1 letter, as tables for several of them hold.
    Alphabet{1252, u"äöüß"}, Alphabet{1252, u"àâæçéèêëîïôœùûüÿ"}, Alphabet{1252, u"¡¿áéíñóúü"},
    Alphabet{1252, u"àáâãçéêíóôõúü"}, Alphabet{1252, u"àèéìòù"}, Alphabet{1252, u"àçèéíïòóúü"},
    Alphabet{1252, u"åäö"}, Alphabet{1252, u"æøå"}, Alphabet{1252, u"áðéíóúýþæö"},
    Alphabet{1252, u"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿß"},
    // Polish, Czech, Slovak, Hungarian, Slovenian, Croatian, Romanian.
    Alphabet{1250, u"ąćęłńóśźż"}, Alphabet{1250, u"áčďéěíňóřšťúůýž"}, Alphabet{1250, u"áäčďéíĺľňóôŕšťúýž"},
    Alphabet{1250, u"áéíóöőúüű"}, Alphabet{1250, u"čšž"}, Alphabet{1250, u"čćđšž"}, Alphabet{1250, u"ăâîşţ"},
    // Lithuanian, Latvian, Estonian.
    Alphabet{1257, u"ąčęėįšųūž"}, Alphabet{1257, u"āčēģīķļņšūž"}, Alphabet{1257, u"äõöüšž"},
};

bool hasAlphabet(std::uint16_t codePage)
{
    return std::any_of(kAlphabets.begin(), kAlphabets.end(), [&](const Alphabet& a) { return a.codePage == codePage; });
}

bool isOpeningMark(char16_t c)
{
    return c == u'¡' || c == u'¿';
}

// What a table's texts hold read in one code page: its distinct letters beyond ASCII in lower
// case, the texts of one letter with their codes, and the words that mix ASCII letters with
// letters of another script (Botгo: a Portuguese word read in 1251).
struct Reading {
    std::u16string letters;   // sorted, each once
    struct Single {
        std::int64_t code;
        char16_t lower;
        bool upper;
    };
    std::vector<Single> singles;   // by code
    std::size_t mixedWords = 0;
};

Reading readingOf(std::uint16_t codePage, const SampleTexts& texts)
{
    Reading reading;
    std::bitset<0x10000> seen;   // the letters, in lower case
    const std::u16string text = decodeBytes(codePage, texts.bytes);
    std::size_t i = 0;
    bool asciiInWord = false;
    bool otherInWord = false;
    const auto endWord = [&] {
        reading.mixedWords += asciiInWord && otherInWord ? 1 : 0;
        asciiInWord = otherInWord = false;
    };
    for (std::size_t t = 0; t < texts.count && i < text.size(); ++t) {
        std::size_t characters = 0;
        char16_t only = 0;
        bool upper = false;
        for (; i < text.size() && text[i] != u'\n'; ++i) {
            const char16_t c = text[i];
            ++characters;
            if (c < 0x80) {
                if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z')
                    asciiInWord = true;
                else
                    endWord();
                continue;
            }
            if (U16_IS_SURROGATE(c) || (!u_isalpha(c) && !isOpeningMark(c))) {
                endWord();
                continue;
            }
            if (u_isalpha(c) && uscript_getScript(c, nullptr) != USCRIPT_LATIN)
                otherInWord = true;
            const char16_t lower = static_cast<char16_t>(u_tolower(c));
            seen.set(lower);
            if (characters == 1) {
                only = lower;
                upper = lower != c;
            }
        }
        endWord();
        ++i;   // the '\n'
        if (characters == 1 && only != 0 && texts.code[t] >= 0)
            reading.singles.push_back({texts.code[t], only, upper});
    }
    for (std::size_t u = 0x80; u < seen.size(); ++u) {
        if (seen.test(u))
            reading.letters.push_back(static_cast<char16_t>(u));
    }
    std::sort(reading.singles.begin(), reading.singles.end(),
              [](const Reading::Single& a, const Reading::Single& b) { return a.code < b.code; });
    return reading;
}

struct AlphabetFit {
    std::uint16_t codePage = 0;
    std::size_t matched = 0;   // distinct letters of the alphabet the reading holds
    double score = 0.0;        // share of the reading's letters in the alphabet × share of the alphabet held
    std::size_t inOrder = 0;   // letters that follow the one at the code before them in the alphabet
    bool whole = false;        // the reading can be this language: its essential letters, no mixed words
};

AlphabetFit alphabetFit(const Alphabet& alphabet, const Reading& reading)
{
    AlphabetFit fit;
    fit.codePage = alphabet.codePage;
    for (const char16_t letter : reading.letters)
        fit.matched += alphabet.letters.find(letter) != std::u16string_view::npos ? 1 : 0;
    if (fit.matched == 0)
        return fit;
    fit.score = static_cast<double>(fit.matched) / static_cast<double>(reading.letters.size())
              * static_cast<double>(fit.matched) / static_cast<double>(alphabet.letters.size());
    fit.whole = reading.mixedWords == 0 && std::all_of(alphabet.essential.begin(), alphabet.essential.end(), [&](char16_t c) {
                    return std::binary_search(reading.letters.begin(), reading.letters.end(), c);
                });
    for (std::size_t s = 1; s < reading.singles.size(); ++s) {
        const Reading::Single& before = reading.singles[s - 1];
        const Reading::Single& letter = reading.singles[s];
        const std::size_t at = alphabet.letters.find(letter.lower);
        fit.inOrder += letter.code == before.code + 1 && letter.upper == before.upper && at != 0
                    && at != std::u16string_view::npos && alphabet.letters[at - 1] == before.lower ? 1 : 0;
    }
    return fit;
}

// Among the one-byte code pages that have alphabets here: the one whose reading holds one
// language's alphabet clearly better than any reading in the default. 0 when none does, or the
// default is not one of them.
std::uint16_t codePageByAlphabet(const SampleTexts& texts, const std::vector<Fit>& fits, std::uint16_t defaultCodePage)
{
    if (!hasAlphabet(defaultCodePage))
        return 0;
    std::vector<std::pair<std::uint16_t, Reading>> readings;
    for (const Fit& fit : fits) {
        if (hasAlphabet(fit.codePage) && !tooManyBad(fit.badTexts, texts.count))
            readings.emplace_back(fit.codePage, readingOf(fit.codePage, texts));
    }
    AlphabetFit best;
    AlphabetFit byDefault;
    for (const Alphabet& alphabet : kAlphabets) {
        const auto reading = std::find_if(readings.begin(), readings.end(),
                                          [&](const auto& r) { return r.first == alphabet.codePage; });
        if (reading == readings.end())
            continue;
        const AlphabetFit fit = alphabetFit(alphabet, reading->second);
        AlphabetFit& side = alphabet.codePage == defaultCodePage ? byDefault : best;
        if (fit.score > side.score || (fit.score == side.score && fit.whole && !side.whole))
            side = fit;
    }
    // Three letters at least, and a clear majority of one alphabet.
    if (best.codePage == 0 || best.matched < 3 || best.score < 0.5)
        return 0;
    // Where the default reads as a language too: twice its evidence, and the default's reading is
    // no alphabet in order at neighbouring codes (А, Б, В, Г at 80-83). A default reading that
    // cannot be its language counts for nothing, however many of its letters it shows.
    if (byDefault.whole
        && (best.score < 2 * byDefault.score || (byDefault.inOrder >= 3 && byDefault.inOrder >= best.inOrder)))
        return 0;
    return best.codePage;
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

namespace {

std::uint16_t weigh(std::string_view bytes, std::span<const std::uint16_t> candidates, std::uint16_t defaultCodePage)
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
    // A table's letters beyond ASCII may stand after a long run of ASCII lines (control codes first).
    const SampleTexts texts = sampleTexts(boundedSample(bytes, kDetectionScanBytes));
    if (texts.count == 0)
        return 0;   // ASCII: every code page reads it alike

    const std::vector<std::string_view> original = splitTexts(texts.bytes);
    std::vector<Fit> fits;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::uint16_t codePage = candidates[i];
        if (codePageKind(codePage) != CodePageKind::Bytes)
            continue;
        // A text of one lead byte is cut short in any reading: where those are too many, the
        // code page could not fit, and its tables (a few milliseconds for a two-byte code page)
        // need not be built to tell.
        if (codePage != defaultCodePage && tooManyBad(cutShortTexts(codePage, texts), texts.count))
            continue;
        if (!isAsciiCompatible(codePage))
            continue;
        if (std::any_of(fits.begin(), fits.end(), [&](const Fit& f) { return f.codePage == codePage; }))
            continue;
        Fit fit = fitOf(codePage, texts, original);
        fit.order = i;
        if (!tooManyBad(fit.badTexts, texts.count) || codePage == defaultCodePage)
            fits.push_back(fit);
    }
    addDetectorConfidence(texts.bytes, fits);

    const auto defaultFit = std::find_if(fits.begin(), fits.end(), [&](const Fit& f) { return f.codePage == defaultCodePage; });
    const Fit* byDefault = defaultFit != fits.end() && !tooManyBad(defaultFit->badTexts, texts.count) ? &*defaultFit : nullptr;
    std::vector<Fit> better;
    for (const Fit& fit : fits) {
        if (fit.codePage != defaultCodePage && !tooManyBad(fit.badTexts, texts.count) && clearlyBetter(fit, byDefault))
            better.push_back(fit);
    }
    // One-byte readings that are all letters alike are told apart by the alphabets they hold.
    const auto byAlphabet = [&] { return codePageByAlphabet(texts, fits, defaultCodePage); };
    if (better.empty())
        return byAlphabet();

    // Among those: the code page most of the table's own codes name; then the most letter-like
    // readings; of those the ones that make most texts one character (a table gives a character a
    // code, where a one-byte reading of Shift-JIS makes two letters of it); of those the one ICU's
    // detector is sure of, else the first candidate.
    const std::size_t mostOwnCodes = std::max_element(better.begin(), better.end(), [](const Fit& a, const Fit& b) {
                                         return a.ownCodes < b.ownCodes;
                                     })->ownCodes;
    if (mostOwnCodes >= 3 || mostOwnCodes == texts.count)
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
    if (hasAlphabet(best.codePage)) {
        if (const std::uint16_t alphabetic = byAlphabet())
            return alphabetic;
    }
    return best.codePage;
}

// The last answer and what it was asked of: saving a table's lines as they were read asks again
// of the same bytes. Only the head of the bytes is weighed, and whether they go on beyond it.
struct LastAnswer {
    std::mutex mutex;
    std::string head;
    bool longer = false;
    std::vector<std::uint16_t> candidates;
    std::uint16_t defaultCodePage = 0;
    std::uint16_t answer = 0;
    bool known = false;
};

} // namespace

std::uint16_t detectCodePageFromText(std::string_view bytes, std::span<const std::uint16_t> candidates,
                                     std::uint16_t defaultCodePage)
{
    static auto* last = new LastAnswer();   // never destroyed: usable from other static destructors
    const std::string_view head = bytes.substr(0, kDetectionScanBytes);
    const bool longer = bytes.size() > kDetectionScanBytes;
    {
        const std::lock_guard lock(last->mutex);
        if (last->known && last->head == head && last->longer == longer && last->defaultCodePage == defaultCodePage
            && std::equal(candidates.begin(), candidates.end(), last->candidates.begin(), last->candidates.end()))
            return last->answer;
    }
    const std::uint16_t answer = weigh(bytes, candidates, defaultCodePage);
    const std::lock_guard lock(last->mutex);
    last->head.assign(head);
    last->longer = longer;
    last->candidates.assign(candidates.begin(), candidates.end());
    last->defaultCodePage = defaultCodePage;
    last->answer = answer;
    last->known = true;
    return answer;
}

} // namespace tabrix
