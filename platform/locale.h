// Locale: the English name of the player's system language, from the POSIX
// locale strings the desktop host finds in its environment. Pure functions,
// so the mapping is tested without touching the real environment.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// English name of the language of a locale string such as "de_DE.UTF-8",
// "pt-BR", "fr" or "sr_RS@latin". "C", "POSIX", an empty string and codes
// the game does not know give "English".
std::string LanguageFromLocale(std::string_view locale);

// The language of the first locale variable that is set and not empty, in the
// order the C library reads them for messages: LC_ALL, LC_MESSAGES, LANG.
// Null pointers stand for unset variables.
std::string LanguageFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang);

// The same, read from this process's environment.
std::string SystemLanguageFromEnvironment();

}  // namespace engine
