#include "text/codepage.h"

#include <array>
#include <cstdlib>
#include <string>

namespace tabrix {

namespace {

struct LanguageCodePages {
    std::string_view language;   // ISO 639 code, or language_TERRITORY where the territory decides
    SystemCodePages codePages;
};

// The Windows defaults for each language; territory rows come before their language's row.
constexpr std::array kLanguages{
    LanguageCodePages{"en", {1252, 437}},
    LanguageCodePages{"fr_CA", {1252, 863}},
    LanguageCodePages{"pt_PT", {1252, 860}},
    LanguageCodePages{"is", {1252, 861}},
    LanguageCodePages{"zh_TW", {950, 950}},
    LanguageCodePages{"zh_HK", {950, 950}},
    LanguageCodePages{"zh_MO", {950, 950}},
    LanguageCodePages{"zh", {936, 936}},
    LanguageCodePages{"ja", {932, 932}},
    LanguageCodePages{"ko", {949, 949}},
    LanguageCodePages{"th", {874, 874}},
    LanguageCodePages{"vi", {1258, 1258}},
    // Cyrillic
    LanguageCodePages{"ru", {1251, 866}},
    LanguageCodePages{"uk", {1251, 866}},
    LanguageCodePages{"be", {1251, 866}},
    LanguageCodePages{"bg", {1251, 866}},
    LanguageCodePages{"mk", {1251, 866}},
    LanguageCodePages{"sr", {1251, 855}},
    LanguageCodePages{"kk", {1251, 866}},
    LanguageCodePages{"ky", {1251, 866}},
    LanguageCodePages{"tt", {1251, 866}},
    LanguageCodePages{"mn", {1251, 866}},
    LanguageCodePages{"tg", {1251, 866}},
    // Central European
    LanguageCodePages{"cs", {1250, 852}},
    LanguageCodePages{"pl", {1250, 852}},
    LanguageCodePages{"hu", {1250, 852}},
    LanguageCodePages{"sk", {1250, 852}},
    LanguageCodePages{"sl", {1250, 852}},
    LanguageCodePages{"hr", {1250, 852}},
    LanguageCodePages{"bs", {1250, 852}},
    LanguageCodePages{"ro", {1250, 852}},
    LanguageCodePages{"sq", {1250, 852}},
    // Greek, Turkish, Hebrew, Arabic script, Baltic
    LanguageCodePages{"el", {1253, 737}},
    LanguageCodePages{"tr", {1254, 857}},
    LanguageCodePages{"az", {1254, 857}},
    LanguageCodePages{"he", {1255, 862}},
    LanguageCodePages{"iw", {1255, 862}},
    LanguageCodePages{"yi", {1255, 862}},
    LanguageCodePages{"ar", {1256, 720}},
    LanguageCodePages{"fa", {1256, 720}},
    LanguageCodePages{"ur", {1256, 720}},
    LanguageCodePages{"lt", {1257, 775}},
    LanguageCodePages{"lv", {1257, 775}},
    LanguageCodePages{"et", {1257, 775}},
    // Western European
    LanguageCodePages{"af", {1252, 850}},
    LanguageCodePages{"ca", {1252, 850}},
    LanguageCodePages{"da", {1252, 850}},
    LanguageCodePages{"de", {1252, 850}},
    LanguageCodePages{"es", {1252, 850}},
    LanguageCodePages{"eu", {1252, 850}},
    LanguageCodePages{"fi", {1252, 850}},
    LanguageCodePages{"fo", {1252, 850}},
    LanguageCodePages{"fr", {1252, 850}},
    LanguageCodePages{"ga", {1252, 850}},
    LanguageCodePages{"gl", {1252, 850}},
    LanguageCodePages{"id", {1252, 850}},
    LanguageCodePages{"it", {1252, 850}},
    LanguageCodePages{"ms", {1252, 850}},
    LanguageCodePages{"nb", {1252, 850}},
    LanguageCodePages{"nl", {1252, 850}},
    LanguageCodePages{"nn", {1252, 850}},
    LanguageCodePages{"no", {1252, 850}},
    LanguageCodePages{"pt", {1252, 850}},
    LanguageCodePages{"sv", {1252, 850}},
    LanguageCodePages{"sw", {1252, 437}},
};

constexpr SystemCodePages kFallback{1252, 437};   // English, and the C locale

} // namespace

SystemCodePages systemCodePagesForLocale(std::string_view localeName)
{
    // language[_TERRITORY][.codeset][@modifier]
    const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    const std::string_view language = name.substr(0, name.find('_'));
    if (language == "sr" && localeName.find("@latin") != std::string_view::npos)
        return {1250, 852};   // Serbian in Latin script
    for (const LanguageCodePages& row : kLanguages) {
        if (row.language == name || row.language == language)
            return row.codePages;
    }
    return kFallback;
}

std::uint16_t oemCodePageBeside(std::uint16_t ansiCodePage)
{
    for (const LanguageCodePages& row : kLanguages) {
        if (row.codePages.ansi == ansiCodePage)
            return row.codePages.oem;
    }
    return 0;
}

namespace {

SystemCodePages userCodePages()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return systemCodePagesForLocale(value);
    }
    return kFallback;
}

} // namespace

std::uint16_t GetACP()
{
    return userCodePages().ansi;
}

std::uint16_t GetOEMCP()
{
    return userCodePages().oem;
}

} // namespace tabrix
