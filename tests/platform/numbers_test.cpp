// Numbers typed by a person: the hand-checked reader (the web build's) gives
// the same answer as the standard one for every form, good or bad.
#include <gtest/gtest.h>

#include "platform/numbers.h"

TEST(TypedNumbers, TheHandCheckedReaderAgreesWithTheStandardOne) {
    const char* cases[] = {"2.5", "1e3", "-4", "0", "5.", ".5", "1E-2", "3e+2", "007", "-0.0",
                           "",    "+5",  "0x10", "inf", "nan", "1e400", " 1", "1 ", "1e", "e3",
                           ".",   "-",   "1.2.3", "1e3.5", "--1", "1,5", "١"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        double standard = -99, byHand = -99;
        const bool a = engine::ParseDecimal(text, standard);
        const bool b = engine::ParseDecimalByHand(text, byHand);
        EXPECT_EQ(a, b);
        if (a && b) EXPECT_EQ(standard, byHand);
    }
}
