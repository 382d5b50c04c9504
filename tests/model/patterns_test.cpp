// The gender pattern of a noun and the line the drills show after a wrong article, over the
// compiled-in table, and what the patterns do for the shipped nouns.
#include "model/patterns/patterns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "storage/nouns/listcheck.h"
#include "storage/nouns/nounlist.h"

namespace {

std::vector<nounentry> shippednouns()
{
    std::ifstream in(ZENDRILL_SOURCE_DIR "/data/nouns.tsv", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::vector<std::string> faults;
    return parsenounlist(s.str(), "nouns.tsv", &faults);
}

}  // namespace

TEST(GenderPatterns, theTaughtTableHoldsOnlyReliableWidelyMeasuredPatterns)
{
    ASSERT_GT(genderpatterncount, 0u);
    for (size_t i = 0; i < genderpatterncount; ++i) {
        const genderpattern &p = genderpatterns[i];
        EXPECT_GE(p.share, 90) << p.letters;
        EXPECT_LE(p.share, 100) << p.letters;
        EXPECT_GE(p.count, 50) << p.letters;
        EXPECT_TRUE(p.art >= 1 && p.art <= 3) << p.letters;
    }
}

TEST(GenderPatterns, theLongestPatternWinsAndAnExceptionIsNamed)
{
    const struct {
        const char *noun;
        uint8_t art;
        const char *line;
    } cases[] = {
        {"Zeitung", 2, "-ung: always die, 99 %"},
        {"M\x84"
         "dchen",
         3, "-chen: das, 90 %"},
        // -ette (die) is longer than -ett (das) and -e (die).
        {"Toilette", 2, "-ette: die, 98 %"},
        {"Bett", 3, "-ett: das, 98 %"},
        {"Familie", 2, "-ie: die, 98 %"},
        {"Junge", 1, "-e is mostly die, Junge is an exception"},
        {"K\x84se", 1, "-e is mostly die, K\x84se is an exception"},
        {"Kuchen", 1, "-chen is mostly das, an exception"},
        // Capitals and umlauts fold: the pattern -tät.
        {"UNIVERSIT\x8e"
         "T",
         2, "-t\x84t: always die, 100 %"},
        // No pattern, or nothing left of the noun outside it.
        {"Tisch", 1, ""},
        {"E", 2, ""},
        {"Ung", 2, ""},
        {"", 2, ""},
        {nullptr, 2, ""},
        {"Zeitung", 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(patternline(c.noun, c.art, patternlinechars), c.line)
            << (c.noun ? c.noun : "(null)");
}

TEST(GenderPatterns, anExceptionTooLongForItsAreaLeavesOutTheNoun)
{
    EXPECT_EQ(patternline("Junge", 1, 30), "-e is mostly die, an exception");
    EXPECT_EQ(patternline("Buchstabe", 1, patternlinechars), "-e is mostly die, an exception");
    EXPECT_EQ(patternline("Junge", 1, 20), "");
    EXPECT_EQ(patternline("Zeitung", 2, 22), "-ung: always die, 99 %");
    EXPECT_EQ(patternline("Zeitung", 2, 21), "");
}

// Every shipped noun's line fits the question area in every article drill, and the figures
// for the closing note: the nouns a pattern covers, and after how many of a guessing student's
// wrong articles a pattern is shown.
TEST(GenderPatterns, theShippedNounsLinesFitAndHowOftenAPatternIsShown)
{
    const std::vector<nounentry> entries = shippednouns();
    ASSERT_EQ(entries.size(), 600u);
    int covered = 0, exceptions = 0;
    for (const auto &e : entries) {
        if (const genderpattern *p = findpattern(e.noun.c_str())) {
            ++covered;
            if (p->art != e.art) ++exceptions;
        }
        // A noun with a pattern always gets its line, short enough for the area.
        const std::string line = patternline(e.noun.c_str(), e.art, patternlinechars);
        EXPECT_EQ(line.empty(), findpattern(e.noun.c_str()) == nullptr) << e.noun;
        for (int16_t activity : {1, 5, 6, 7})
            EXPECT_LE(widestline(activity, e).right, questionarearight) << e.noun;
    }
    // A student guessing der, die or das at random in the four article drills.
    std::mt19937 guesses(31);
    int wrong = 0, shown = 0;
    for (int round = 0; round < 100; ++round)
        for (const auto &e : entries) {
            if (static_cast<uint8_t>(1 + guesses() % 3) == e.art) continue;
            ++wrong;
            if (!patternline(e.noun.c_str(), e.art, patternlinechars).empty()) ++shown;
        }
    std::printf(
        "Shipped nouns with a pattern: %d of 600 (%d of them exceptions); a pattern "
        "shown after %d of %d wrong random guesses (%.1f %%)\n",
        covered, exceptions, shown, wrong, 100.0 * shown / wrong);
    EXPECT_GT(covered, 0);
}
