// Letter case of UTF-8 texts for interface labels: upper case, lower case and
// title case (every word's first letter capitalised). Covers the letters of
// the game's languages: ASCII, Latin-1 and Latin Extended-A (é/É, ñ/Ñ, ő/Ő,
// ÿ/Ÿ ...). Other characters, and bytes that are not valid UTF-8, pass
// through unchanged. ß has no single capital letter and stays ß.
#pragma once

#include <string>
#include <string_view>

// Simple one-to-one case mapping of one code point.
char32_t UpperCaseOf(char32_t codePoint);
char32_t LowerCaseOf(char32_t codePoint);

std::string Utf8ToUpper(std::string_view text);
std::string Utf8ToLower(std::string_view text);
// Lower case, then the first letter of every word in upper case. A word is a
// run of letters and digits; an apostrophe inside a word keeps it going
// ("l'équipe" → "L'équipe"), anything else (blank, line break, hyphen,
// punctuation) ends it ("¡buena suerte!" → "¡Buena Suerte!").
std::string Utf8ToTitle(std::string_view text);
// Title case as a language writes it (a language code: "en", "de", ...).
// English capitalises every word (Utf8ToTitle). German keeps the text as it
// is written, its nouns capitalised, and only makes its first letter a
// capital ("Nitro gesammelt"); French, Spanish, Portuguese and Italian
// write titles in sentence case: lower case with the first letter a capital
// ("Points de contrôle").
std::string Utf8ToTitleFor(std::string_view text, std::string_view language);

// Replaces every backslash followed by "n" (the two characters authors
// write for a line break in the localisation file) with a line break.
std::string ExpandLineBreaks(std::string_view text);
