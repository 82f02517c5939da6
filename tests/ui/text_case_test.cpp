// Letter case of UTF-8 labels and the line-break escape of the localisation file.
#include <gtest/gtest.h>

#include <string>

#include "ui/TextCase.h"

namespace {

TEST(TextCase, CodePointPairsOfTheGameLanguages) {
    struct Pair {
        char32_t upper;
        char32_t lower;
    };
    const Pair pairs[] = {
        {U'A', U'a'}, {U'Z', U'z'}, {U'À', U'à'}, {U'É', U'é'}, {U'Ñ', U'ñ'}, {U'Ç', U'ç'},
        {U'Ü', U'ü'}, {U'Ø', U'ø'}, {U'Þ', U'þ'}, {U'Ÿ', U'ÿ'}, {U'Ā', U'ā'}, {U'Ő', U'ő'},
        {U'Ł', U'ł'}, {U'Ĺ', U'ĺ'}, {U'Ň', U'ň'}, {U'Ŋ', U'ŋ'}, {U'Ś', U'ś'}, {U'Ŷ', U'ŷ'},
        {U'Ź', U'ź'}, {U'Ž', U'ž'}, {U'Ĳ', U'ĳ'},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(static_cast<unsigned>(p.upper));
        EXPECT_EQ(UpperCaseOf(p.lower), p.upper);
        EXPECT_EQ(LowerCaseOf(p.upper), p.lower);
        EXPECT_EQ(UpperCaseOf(p.upper), p.upper);
        EXPECT_EQ(LowerCaseOf(p.lower), p.lower);
    }
}

TEST(TextCase, CharactersWithoutASimplePartner) {
    struct Case {
        char32_t c;
        char32_t upper;
        char32_t lower;
    };
    const Case cases[] = {
        {U'ß', U'ß', U'ß'},  // no single capital letter
        {U'×', U'×', U'×'},  {U'÷', U'÷', U'÷'},  // between the Latin-1 letter runs
        {U'ı', U'I', U'ı'},  {U'İ', U'İ', U'i'},  // Turkish i without and with dot
        {U'ſ', U'S', U'ſ'},  // long s
        {U'ĸ', U'ĸ', U'ĸ'},  {U'ŉ', U'ŉ', U'ŉ'},  // small letters with no capital
        {U'µ', U'µ', U'µ'},  {U'¡', U'¡', U'¡'},  {U'1', U'1', U'1'},
        {U'α', U'α', U'α'},  {U'Д', U'Д', U'Д'},  {U'车', U'车', U'车'},  // beyond the covered blocks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(UpperCaseOf(c.c), c.upper);
        EXPECT_EQ(LowerCaseOf(c.c), c.lower);
    }
}

// Over the whole covered range, mapping a letter to the other case and back
// gives the letter again: catches a pair run starting on the wrong parity.
TEST(TextCase, EveryCoveredLetterMapsBackToItself) {
    for (char32_t c = 0; c < 0x180; ++c) {
        if (c == U'ı' || c == U'İ' || c == U'ſ') continue;  // map onto ASCII letters
        SCOPED_TRACE(static_cast<unsigned>(c));
        if (UpperCaseOf(c) != c) {
            EXPECT_EQ(LowerCaseOf(UpperCaseOf(c)), c);
        }
        if (LowerCaseOf(c) != c) {
            EXPECT_EQ(UpperCaseOf(LowerCaseOf(c)), c);
        }
        EXPECT_FALSE(UpperCaseOf(c) != c && LowerCaseOf(c) != c) << "a letter cannot be both cases";
    }
}

TEST(TextCase, WholeTexts) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
        const char* title;
    };
    const Case cases[] = {
        {"YOUR SCORE", "YOUR SCORE", "your score", "Your Score"},
        {"été à paris", "ÉTÉ À PARIS", "été à paris", "Été À Paris"},
        {"Einbahnstraße", "EINBAHNSTRAßE", "einbahnstraße", "Einbahnstraße"},
        {"ñandú", "ÑANDÚ", "ñandú", "Ñandú"},
        {"¡buena suerte!", "¡BUENA SUERTE!", "¡buena suerte!", "¡Buena Suerte!"},
        {"ŁÓDŹ ŻÓŁW", "ŁÓDŹ ŻÓŁW", "łódź żółw", "Łódź Żółw"},
        {"l'équipe", "L'ÉQUIPE", "l'équipe", "L'équipe"},
        {"C’È UN’AUTO", "C’È UN’AUTO", "c’è un’auto", "C’è Un’auto"},
        {"'quoted'", "'QUOTED'", "'quoted'", "'Quoted'"},
        {"contre-la-montre", "CONTRE-LA-MONTRE", "contre-la-montre", "Contre-La-Montre"},
        {"1er prix", "1ER PRIX", "1er prix", "1er Prix"},
        {"SOLDI\nINSUFFICIENTI", "SOLDI\nINSUFFICIENTI", "soldi\ninsufficienti", "Soldi\nInsufficienti"},
        {"nouveau\xC2\xA0!", "NOUVEAU\xC2\xA0!", "nouveau\xC2\xA0!", "Nouveau\xC2\xA0!"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8ToUpper(c.text), c.upper);
        EXPECT_EQ(Utf8ToLower(c.text), c.lower);
        EXPECT_EQ(Utf8ToTitle(c.text), c.title);
    }
}

TEST(TextCase, BytesThatAreNotUtf8PassThrough) {
    EXPECT_EQ(Utf8ToUpper("a\xFF" "b"), "A\xFF" "B");
    EXPECT_EQ(Utf8ToLower("\xC3" "A"), "\xC3" "a");  // lead byte without its continuation
    EXPECT_EQ(Utf8ToUpper("\xE9t\xE9"), "\xE9T\xE9");  // Latin-1 bytes stay as they are
    EXPECT_EQ(Utf8ToTitle("x\xC3"), "X\xC3");  // cut short at the end
}

TEST(TextCase, LineBreakEscape) {
    struct Case {
        const char* text;
        const char* expanded;
    };
    const Case cases[] = {
        {"two\\nlines", "two\nlines"},
        {"\\n", "\n"},
        {"a\\n\\nb", "a\n\nb"},
        {"back\\\\nslash", "back\\\nslash"},  // the pair is the last backslash and the n
        {"end\\", "end\\"},
        {"\\N and \\t", "\\N and \\t"},
        {"none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpandLineBreaks(c.text), c.expanded);
    }
}

}  // namespace

TEST(TextCase, TitlesAsEachLanguageWritesThem) {
    struct Case {
        const char* language;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        // English: every word.
        {"en", "checkpoints passed", "Checkpoints Passed"},
        {"en", "YOUR SCORE", "Your Score"},
        // German: as written, nouns keep their capitals; the first letter up.
        {"de", "Nitro gesammelt", "Nitro gesammelt"},
        {"de", "knappe Überholmanöver", "Knappe Überholmanöver"},
        {"de", "Gesamte Strecke", "Gesamte Strecke"},
        // French, Spanish, Portuguese, Italian: sentence case.
        {"fr", "Points De Contrôle", "Points de contrôle"},
        {"fr", "élan d'été", "Élan d'été"},
        {"es", "¡POR LOS PELOS!", "¡Por los pelos!"},
        {"pt", "tentar de novo", "Tentar de novo"},
        {"it", "Sorpassi Al Limite", "Sorpassi al limite"},
        {"it", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        EXPECT_EQ(Utf8ToTitleFor(c.text, c.language), c.title);
    }
}
