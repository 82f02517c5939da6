// The system language name the desktop host reports, from locale strings.
#include "platform/locale.h"

#include <gtest/gtest.h>

namespace {

struct LocaleCase {
    const char* locale;
    const char* language;
};

TEST(Locale, LanguageNameFromLocaleString) {
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", "German"},     {"de_AT", "German"},          {"fr_CA.utf8", "French"},
        {"es_ES@euro", "Spanish"},     {"pt_BR.UTF-8", "Portuguese"}, {"pt-PT", "Portuguese"},
        {"it", "Italian"},             {"en_GB.UTF-8", "English"},    {"EN_us", "English"},
        {"ja_JP.eucJP", "Japanese"},   {"sr_RS@latin", "Serbian"},    {"nb_NO.UTF-8", "Norwegian"},
        // No language, or one the game cannot name: English.
        {"C", "English"},              {"C.UTF-8", "English"},        {"POSIX", "English"},
        {"", "English"},               {"xx_YY", "English"},          {"deu_DE", "English"},
        {"_DE.UTF-8", "English"},      {".UTF-8", "English"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::LanguageFromLocale(c.locale), c.language) << "locale \"" << c.locale << "\"";
}

TEST(Locale, FirstSetVariableWinsInCLibraryOrder) {
    using engine::LanguageFromLocaleVariables;
    EXPECT_EQ(LanguageFromLocaleVariables("fr_FR.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"), "French");
    EXPECT_EQ(LanguageFromLocaleVariables(nullptr, "de_DE.UTF-8", "it_IT.UTF-8"), "German");
    // An empty variable counts as unset, as it does for the C library.
    EXPECT_EQ(LanguageFromLocaleVariables("", "", "it_IT.UTF-8"), "Italian");
    EXPECT_EQ(LanguageFromLocaleVariables(nullptr, nullptr, "es_MX"), "Spanish");
    EXPECT_EQ(LanguageFromLocaleVariables(nullptr, nullptr, nullptr), "English");
    // A set "C" is an answer, not a gap: the later variables are not read.
    EXPECT_EQ(LanguageFromLocaleVariables("C", "de_DE.UTF-8", nullptr), "English");
}

}  // namespace
