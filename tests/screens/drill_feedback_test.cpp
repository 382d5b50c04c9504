// Answer feedback: the verdict rows, the completed question line, the pause and the wipe.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screens/drill/feedback.h"
#include "screens/drill/verdict.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "support/shot.h"

namespace {

// Draws answer feedback on the headless framebuffer and reads it back as text at a pixel position
// and colour. The first test runs a table of show calls, each on a fresh program, and compares the
// listed texts with the screen. The second calls the whole feedback step and measures its pause on
// the headless clock before counting black pixels. The third draws a verdict and the gender
// pattern below it, then checks that a noun without a pattern leaves that strip black.
struct drawn {
    int x, y;
    std::string text;
    int colour;
};

}  // namespace

TEST(DrillFeedback, verdictAndCompletedQuestionLine)
{
    // Text cells are 8 pixels wide, so the x values follow from the text before them. "The answer
    // is " has 14 characters, so the answer starts at 182 + 14 * 8 = 294; "den " at 268 puts a
    // separately drawn noun at 300. An absentx is the first cell after the answer: "den Tisch" has
    // 9 characters, giving 268 + 72 = 340.
    const struct {
        const char *what;
        std::function<void()> show;
        std::vector<drawn> texts;
        int absentx;  // a cell on row 168 or 320 that must stay empty (0: none)
        int absenty;
    } cases[] = {
        {"article right",
         [] { showarticle(true, 2); },
         {{298, 300, "Correct!", 11}, {268, 168, "die", 14}},
         0,
         0},
        {"article wrong",
         [] { showarticle(false, 3); },
         {{180, 300, "Incorrect. The answer is ", 7}, {380, 300, "das", 15}, {268, 168, "das", 14}},
         0,
         0},
        {"accusative with ending",
         [] { showaccusative(false, 1, "B\x84r", "en"); },
         {{380, 300, "den", 15}, {268, 168, "den", 14}, {300, 168, "B\x84ren", 14}},
         0,
         0},
        {"accusative without ending",
         [] { showaccusative(true, 1, "Tisch", ""); },
         {{298, 300, "Correct!", 11}, {268, 168, "den Tisch", 14}},
         340,
         168},
        {"dative of a der or das noun",
         [] { showdative(false, 1, "Tisch", ""); },
         {{380, 300, "dem", 15}, {268, 168, "dem Tisch", 14}},
         340,
         168},
        {"dative of a die noun",
         [] { showdative(true, 0, "Frau", ""); },
         {{298, 300, "Correct!", 11}, {268, 168, "der Frau", 14}},
         332,
         168},
        {"dative of a weak masculine noun",
         [] { showdative(false, 1, "Junge", "n"); },
         {{380, 300, "dem", 15}, {268, 168, "dem Jungen", 14}},
         348,
         168},
        {"translation right",
         [] { showtranslation(true, "table", "Tisch", 0); },
         {{298, 300, "Correct!", 11}, {304, 168, " = ", 14}, {328, 168, "table", 14}},
         0,
         0},
        {"translation wrong",
         [] { showtranslation(false, "Tisch", "table", 0); },
         {{182, 300, "Incorrect!", 7},
          {182, 320, "The answer is ", 7},
          {294, 320, "Tisch", 15},
          {304, 168, " = ", 14},
          {328, 168, "Tisch", 14}},
         0,
         0},
        {"plural dative ending in r",
         [] { showtranslation(false, "Lehrer", "teacher", 1); },
         {{294, 320, "Lehrern", 15}, {344, 168, "Lehrern", 14}},
         0,
         0},
        {"plural dative ending in n",
         [] { showtranslation(false, "Frauen", "woman", 1); },
         {{294, 320, "Frauen", 15}, {328, 168, "Frauen", 14}},
         342,
         320},
        {"plural dative ending in s",
         [] { showtranslation(true, "Autos", "car", 1); },
         {{312, 168, "Autos", 14}},
         352,
         168},
        {"plain plural ending in r",
         [] { showtranslation(false, "Lehrer", "teacher", 0); },
         {{294, 320, "Lehrer", 15}, {344, 168, "Lehrer", 14}},
         342,
         320},
    };
    for (const auto &c : cases) {
        freshprogram();
        c.show();
        for (const auto &t : c.texts) {
            // A case lists just the texts that matter to it, so a text missing from the list is
            // not checked at all.
            EXPECT_TRUE(showstext(t.x, t.y, t.text, t.colour))
                << c.what << ": \"" << t.text << "\" at " << t.x << "," << t.y << " reads \""
                << screentext(t.x, t.y, static_cast<int>(t.text.size()), t.colour) << '"';
        }
        if (c.absentx) {
            // One cell is 8 by 16 pixels with both corners counted. Colour 14 would catch a stray
            // letter on the question line and 15 one in the answer row, such as an "n" added to
            // "Frauen".
            EXPECT_EQ(headless::count(c.absentx, c.absenty, c.absentx + 7, c.absenty + 15, 14) +
                          headless::count(c.absentx, c.absenty, c.absentx + 7, c.absenty + 15, 15),
                      0)
                << c.what << ": nothing after the answer";
        }
        if (::testing::Test::HasFailure()) savescreen("DrillFeedback_verdict.png");
    }
}

TEST(DrillFeedback, pausesTwoSecondsThenClearsTheAnswerAreaOnly)
{
    const std::function<void()> calls[] = {
        [] { docorrect(1); },
        [] { doincorrect3(2, "Frau", ""); },
        [] { docorrect4(1, "Herr", "n"); },
        [] { doincorrect2("Lehrer", "teacher", 1); },
    };
    for (const auto &call : calls) {
        freshprogram();
        showtranslation(true, "x", "y", 0);  // something in the answer area beforehand
        // Taken after the preparatory drawing, so the difference below is the time spent in the
        // call alone.
        int64_t before = headless::nowms();
        call();
        EXPECT_GE(headless::nowms() - before, 2000);
        EXPECT_LT(headless::nowms() - before, 3000);
        // Both corners belong to the range: 499 - 161 + 1 = 339 columns and 357 - 165 + 1 = 193
        // rows. The count equals their product when no pixel of the old text or the feedback is
        // left.
        EXPECT_EQ(headless::count(161, 165, 499, 357, 0), 339 * 193);
    }
}

TEST(DrillFeedback, theGenderPatternUnderTheVerdict)
{
    freshprogram();
    showarticle(false, 1);
    showpattern("Junge", 1);
    // Junge takes article 1 although its ending points to die, so the exception wording is
    // expected. On failure 40 cells are read for a text of 39 characters, which shows one
    // character beyond it.
    EXPECT_TRUE(showstext(180, 330, "-e is mostly die, Junge is an exception", 11))
        << screentext(180, 330, 40, 11);
    if (::testing::Test::HasFailure()) savescreen("DrillFeedback_pattern.png");

    // No pattern: nothing is drawn below the verdict.
    freshprogram();
    showpattern("Tisch", 1);
    // Rows 317 to 357 are 41 rows, and all of them must be black.
    EXPECT_EQ(headless::count(161, 317, 499, 357, 0), 339 * 41);
}
