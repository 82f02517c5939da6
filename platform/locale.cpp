// Locale: maps POSIX locale strings to English language names.
#include "platform/locale.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// ISO 639-1 codes (and the few three-letter codes that locales use) with the
// English name of the language. The six languages the game is translated into
// come first; the others let the game report a player's language honestly
// even when it falls back to English texts.
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kLanguages{{
    {"en", "English"},    {"de", "German"},     {"fr", "French"},      {"es", "Spanish"},
    {"pt", "Portuguese"}, {"it", "Italian"},    {"nl", "Dutch"},       {"da", "Danish"},
    {"sv", "Swedish"},    {"nb", "Norwegian"},  {"nn", "Norwegian"},   {"no", "Norwegian"},
    {"fi", "Finnish"},    {"is", "Icelandic"},  {"pl", "Polish"},      {"cs", "Czech"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"hu", "Hungarian"},   {"ro", "Romanian"},
    {"bg", "Bulgarian"},  {"hr", "Croatian"},   {"sr", "Serbian"},     {"el", "Greek"},
    {"tr", "Turkish"},    {"ru", "Russian"},    {"uk", "Ukrainian"},   {"be", "Belarusian"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"et", "Estonian"},    {"ca", "Catalan"},
    {"eu", "Basque"},     {"ar", "Arabic"},     {"he", "Hebrew"},      {"fa", "Persian"},
    {"hi", "Hindi"},      {"th", "Thai"},       {"vi", "Vietnamese"},  {"id", "Indonesian"},
    {"ms", "Malay"},      {"zh", "Chinese"},    {"ja", "Japanese"},    {"ko", "Korean"},
    {"af", "Afrikaans"},  {"ga", "Irish"},
}};

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
    // The language code is the leading run of letters: "de" of "de_DE.UTF-8",
    // "pt" of "pt-BR", "sr" of "sr@latin", "c" of "C.UTF-8".
    std::string code;
    for (char ch : locale) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    for (const auto& [iso, name] : kLanguages)
        if (code == iso) return std::string(name);
    return "English";
}

std::string LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return LanguageFromLocale(value);
    return "English";
}

std::string SystemLanguageFromEnvironment() {
    return LanguageFromLocaleVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace engine
