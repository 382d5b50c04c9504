// The word forms and answer matching the drills share: the ending of the singular dative and
// "ss" accepted where the answer has "ß".
#include <gtest/gtest.h>

#include <string>

#include "model/drill/rules.h"

TEST(DrillForms, singularDativeTakesTheEndingOfAWeakMasculineNounOnly)
{
    const struct {
        uint8_t art;
        const char *special;
        const char *ending;
    } cases[] = {
        {1, "n", "n"},    // dem Jungen
        {1, "en", "en"},  // dem Menschen
        {1, "", ""},      // dem Tisch
        {2, "n", ""},     // a stray ending on a die noun is not a dative ending
        {3, "en", ""},   {1, nullptr, ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(dativeending(c.art, c.special), c.ending)
            << int(c.art) << " " << (c.special ? c.special : "null");
}

TEST(DrillForms, ssIsAcceptedWhereTheAnswerHasSharpS)
{
    const std::string strasse =
        "Stra\xe1"
        "e";
    const struct {
        std::string typed, expected;
        bool right;
    } cases[] = {
        {"Stra\xe1"
         "e",
         strasse, true},
        {"Strasse", strasse, true},
        {"Strase", strasse, false},
        {"Strassse", strasse, false},
        {"STRASSE", strasse, false},  // case still counts
        {"Stra", strasse, false},
        {"Strasses", strasse, false},
        {"Gro\xe1v\x84ter", "Gro\xe1v\x84ter", true},
        {"Grossv\x84ter", "Gro\xe1v\x84ter", true},
        {"Grossvater", "Gro\xe1v\x84ter", false},  // the umlaut is still needed
        {"F\x81sse"
         "n",
         "F\x81\xe1"
         "en",
         true},
        {"Schlo\xe1", "Schloss", false},  // only ss for a sharp s, not the other way
        {"Schloss", "Schloss", true},
        {"", "", true},
        {"x", "", false},
        {"T", "T", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sameanswer(c.typed.c_str(), c.expected.c_str()), c.right)
            << c.typed << " for " << c.expected;
}
