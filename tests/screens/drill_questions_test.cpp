// Question builders: expected answers, the True / False odds, the option choices and the
// plural dative "n".
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "model/drill/rules.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/drill/questions.h"
#include "support/fixtures.h"

// Calls the question builders directly, without a running drill, and checks the expected answer
// text, the option numbers and the spread of random choices. A test first fills the noun table and
// sets maindata.diff where the builder depends on them, then passes a cleared buffer that receives
// the expected answer. The random tests set a fixed seed and count many draws, so the odds are
// checked within a tolerance and a run can be repeated.
TEST(DrillQuestions, pluralDativeTakesNUnlessItEndsInSmallNOrS)
{
    // The last character decides, and the comparison is case-sensitive: "AUTOS" gets an n and
    // "Autos" does not. An empty plural has no last character and counts as taking one.
    const struct {
        const char *plural;
        bool n;
    } cases[] = {
        {"Tische", true}, {"Lehrer", true}, {"Frauen", false}, {"Autos", false},
        {"AUTOS", true},  {"ENDEN", true},  {"", true},        {"s", false},
    };
    for (const auto &c : cases) EXPECT_EQ(takesn(c.plural), c.n) << '"' << c.plural << '"';
}

TEST(DrillQuestions, articleAnswerByFormat)
{
    freshprogram();
    loadtestnouns(1, 3);
    // Format 0 expects the article of `answer` and ignores `shown`; format 2 expects T when the
    // two are equal and F otherwise; format 1 leaves the text empty.
    const struct {
        int16_t diff, answer, shown;
        const char *tempout;
    } cases[] = {
        {0, 2, 1, "die"}, {0, 3, 3, "das"}, {2, 2, 2, "T"}, {2, 2, 3, "F"}, {1, 1, 1, ""},
    };
    for (const auto &c : cases) {
        maindata.diff = c.diff;
        char tempout[96] = {};
        computeart2(tempout, 1, "der", "die", "das", c.answer, c.shown);
        EXPECT_STREQ(tempout, c.tempout) << c.diff << " " << c.answer << " " << c.shown;
    }
}

TEST(DrillQuestions, articleStatementIsTrueOnceInFourAndNextPositionHalfTheTime)
{
    freshprogram();
    loadtestnouns(1, 3);
    maindata.diff = 2;
    sys::srand(77);
    std::map<int, int> offsets;  // shown position - right position, mod 3
    const int n = 4000;
    for (int k = 0; k < n; ++k) {
        // The right article cycles through 1, 2 and 3, so the odds are measured over the three of
        // them together.
        int16_t answer = static_cast<int16_t>(1 + k % 3);
        char tempout[96] = {};
        int16_t shown = computeart(tempout, 1, "der", "die", "das", answer);
        ASSERT_GE(shown, 1);
        ASSERT_LE(shown, 3);
        EXPECT_STREQ(tempout, shown == answer ? "T" : "F");
        // Adding 3 keeps the remainder from going negative: shown 1 with answer 3 gives (1 - 3 +
        // 3) % 3 = 1, the next position after wrapping.
        ++offsets[(shown - answer + 3) % 3];
    }
    // The tolerance is 200 draws, against expected counts of 1000, 2000 and 1000.
    EXPECT_NEAR(offsets[0], n / 4, n / 20);
    EXPECT_NEAR(offsets[1], n / 2, n / 20);
    EXPECT_NEAR(offsets[2], n / 4, n / 20);
}

TEST(DrillQuestions, dativeOptionsAreTwoOtherArticlesInAShuffledOrder)
{
    freshprogram();
    loadtestnouns(1, 3);
    maindata.diff = 0;
    sys::srand(3);
    std::set<int> wrong;
    std::map<int, int> positions;
    for (int k = 0; k < 3000; ++k) {
        // Two right answers take turns because makeothernum leaves out the right one. With 0
        // alone, the number 0 could not turn up among the wrong options, and the set checked below
        // would lack it.
        int16_t realans = k % 2 ? 4 : 0;
        // -1 lies outside the numbers 0 to 5, so an option that was not filled in shows up in the
        // set below.
        int16_t temp = -1, temp2 = -1;
        makeothernum(realans, &temp, &temp2);
        ASSERT_NE(temp, realans);
        ASSERT_NE(temp2, realans);
        ASSERT_NE(temp, temp2);
        wrong.insert(temp);
        wrong.insert(temp2);
        char tempout[96] = {};
        int16_t pos = randomorder(realans, temp, temp2, tempout, 1);
        EXPECT_STREQ(tempout, wordat(realans)) << "the expected text is the right article";
        ++positions[pos];
    }
    EXPECT_EQ(wrong, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(positions.size(), 3u);
    // Three equally likely positions over 3000 draws give about 1000 for each.
    for (auto [pos, times] : positions) EXPECT_NEAR(times, 1000, 150) << pos;
}

TEST(DrillQuestions, trueFalseNounShowsTheWordItselfOrAnOddDistanceOn)
{
    freshprogram();
    loadtestnouns(2, 10);
    sys::srand(11);
    std::map<int, int> distances;
    for (int k = 0; k < 2000; ++k) {
        // The range is words 11 to 20 and the question is about word 18.
        int16_t w = returnlvl2(11, 20, 18);
        ASSERT_GE(w, 11);
        ASSERT_LE(w, 20);
        // The distance wraps within the ten words: 11 is three steps on from 18, as (11 - 18 + 10)
        // % 10 = 3.
        ++distances[(w - 18 + 10) % 10];
    }
    EXPECT_EQ(distances.size(), 6u);  // 0, 1, 3, 5, 7, 9
    EXPECT_NEAR(distances[0], 1000, 100);
    for (int d : {1, 3, 5, 7, 9}) EXPECT_GT(distances[d], 0) << d;
}

TEST(DrillQuestions, trueFalseNounIsJudgedByWordNumberNotText)
{
    freshprogram();
    // Both nouns translate to "dog", so comparing the shown texts would call the second and third
    // cases true.
    addnoun(true, 1, 1, "Hund", "dog", "Hunde");
    addnoun(false, 1, 1,
            "R\x81"
            "de",
            "dog",
            "R\x81"
            "den");
    maindata.diff = 2;
    const struct {
        int16_t loop, shown;
        const char *tempout;
    } cases[] = {{1, 1, "T"}, {1, 2, "F"}, {2, 1, "F"}};
    for (const auto &c : cases) {
        char tempout[96] = {};
        computenoun2(c.loop, tempout, 1, c.shown, 0, 0);
        EXPECT_STREQ(tempout, c.tempout);
    }
}

TEST(DrillQuestions, fillInNounAnswerIsTheStoredTextWithTheDativeN)
{
    freshprogram();
    addnoun(true, 1, 1, "Tisch", "table", "Tische");
    addnoun(false, 1, 2, "Frau", "woman", "Frauen");
    addnoun(false, 1, 3, "Auto", "car", "Autos");
    maindata.diff = 0;
    // Type 1 expects the English word, 2 the German noun, 4 the plural and 5 the plural dative,
    // where Tische gains an n while Frauen and Autos stay as they are.
    const struct {
        int16_t loop, type;
        const char *tempout;
    } cases[] = {
        {1, 1, "table"},   {1, 2, "Tisch"},  {1, 4, "Tische"},
        {1, 5, "Tischen"}, {2, 5, "Frauen"}, {3, 5, "Autos"},
    };
    for (const auto &c : cases) {
        char tempout[96] = {};
        computenoun2(c.loop, tempout, c.type, 0, 0, 0);
        EXPECT_STREQ(tempout, c.tempout) << c.loop << " type " << c.type;
    }
}

TEST(DrillQuestions, multipleChoiceNounOptionsAreThreeDifferentWords)
{
    freshprogram();
    loadtestnouns(3, 4);  // lessons of 4 words; the table has 12
    maindata.diff = 1;
    const struct {
        int16_t start, end, loop;
    } cases[] = {
        {5, 8, 6},     // a four-word range: options from the range
        {5, 7, 7},     // exactly three words: always the whole range
        {5, 6, 6},     // two words: the third option comes from the rest of the table
        {12, 12, 12},  // one word at the end of the table: the table wraps
    };
    sys::srand(5);
    for (const auto &c : cases) {
        // A range of fewer than three words cannot supply three options, so the limits checked
        // below widen to the whole table of 12 words.
        bool small = c.end - c.start + 1 < 3;
        for (int k = 0; k < 200; ++k) {
            char tempout[96] = {};
            int16_t a = 0, b = 0, d = 0;
            computenoun(c.start, c.end, c.loop, tempout, 1, &a, &b, &d);
            ASSERT_GE(a, 1);
            ASSERT_LE(a, 3);
            // `a` is the position of the right option from 1 to 3, and the expected text is its
            // letter: 2 gives "B".
            EXPECT_EQ(tempout, std::string(1, static_cast<char>('A' + a - 1)));
            // The right word and the two others fill the set to three when no two are the same.
            // The assertion stops the test before a duplicate could be repeated through the
            // remaining draws.
            std::set<int16_t> words{c.loop, b, d};
            ASSERT_EQ(words.size(), 3u) << c.start << ".." << c.end;
            for (int16_t w : words) {
                EXPECT_GE(w, small ? 1 : c.start);
                EXPECT_LE(w, small ? 12 : c.end);
            }
        }
    }
}

TEST(DrillQuestions, multipleChoiceInATinyTableDoesNotSearchForEver)
{
    freshprogram();
    addnoun(true, 1, 1, "Hund", "dog", "Hunde");
    maindata.diff = 1;
    sys::srand(9);
    char tempout[96] = {};
    int16_t a = 0, b = 0, d = 0;
    computenoun(1, 1, 1, tempout, 2, &a, &b, &d);
    // No other word exists, so both other options fall back to the word itself instead of being
    // searched for without end.
    EXPECT_EQ(b, 1);
    EXPECT_EQ(d, 1);
}
