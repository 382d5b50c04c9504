// The drill screen's frame, question head and progress figures, read back from the headless
// framebuffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "screens/drill/meter.h"
#include "screens/drill/questions.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "support/shot.h"

namespace {

// Leaves a picture of the screen when a check in this test failed.
void shotonfailure(const char *name)
{
    // HasFailure covers the whole running test, so a failure in an earlier table case still causes
    // a picture after a later one.
    if (::testing::Test::HasFailure()) savescreen(std::string(name) + ".png");
}

// The pixel `radius` from the pie's centre at `degrees` counter-clockwise from the right.
uint8_t pieat(double degrees, double radius)
{
    // The cosine and sine below take radians.
    double a = degrees * 3.14159265358979 / 180;
    // Screen rows grow downwards, so the sine is subtracted to make angles run counter-clockwise.
    // Adding 0.5 before the truncating cast rounds to the nearest pixel: 90 degrees at radius 40
    // gives (417, 378).
    return headless::pixel(static_cast<int>(417 + radius * std::cos(a) + 0.5),
                           static_cast<int>(418 - radius * std::sin(a) + 0.5));
}

}  // namespace

TEST(DrillMeter, frameLabelsAndAnswerControlsByFormat)
{
    // The format in maindata.diff decides which answer controls are drawn, so a case names one
    // label found with its format. The figure labels checked in the loop are the same for the
    // three formats.
    const struct {
        int16_t diff;
        int x, y;
        const char *label;
    } cases[] = {
        {0, 10, 102, "A"},      // the on-screen keyboard's first key
        {1, 71, 242, "B"},      // answer buttons A, B, C
        {2, 62, 282, "False"},  // True and False
    };
    for (const auto &c : cases) {
        freshprogram();
        // Set after freshprogram and before displaygraph, which takes no argument and has to find
        // the format in maindata.
        maindata.diff = c.diff;
        displaygraph();
        EXPECT_TRUE(showstext(c.x, c.y, c.label, 9)) << c.diff;
        EXPECT_TRUE(showstext(510, 426, "Percent Correct", 15));
        EXPECT_TRUE(showstext(181, 378, "Percent Complete", 15));
        EXPECT_TRUE(showstext(181, 418, "Words Remaining", 15));
        EXPECT_TRUE(showstext(341, 410, "50%", 15));
        EXPECT_TRUE(showstext(472, 410, "0%", 15));
        // The range is one pixel wide and 8 rows tall, so a count of 8 means an unbroken vertical
        // stroke in colour 0.
        EXPECT_EQ(headless::count(537, 151, 537, 158, 0), 8) << "the one of the top label";
        shotonfailure("DrillMeter_frame");
    }
}

TEST(DrillMeter, figuresAfterEachAnswer)
{
    const struct {
        std::vector<int16_t> answers;
        int16_t todo;
        const char *correct, *complete, *remaining;
    } cases[] = {
        {{1}, 7, "100", "14.3", "6"},
        {{0}, 7, "0", "14.3", "6"},
        {{1, 0, 0}, 3, "33.33", "100", "0"},
        {{1, 1, 0}, 3, "66.67", "100", "0"},
        {{0, 1, 1, 1, 1, 1}, 600, "83.33", "1", "594"},
    };
    for (const auto &c : cases) {
        freshprogram();
        displaygraph();
        int16_t right = 0, total = 0;
        for (int16_t a : c.answers) updategr(&right, &total, c.todo, a);
        // Padding the expected text to six cells catches digits left over from a longer figure. In
        // the third case complete goes from 66.7 to 100, and a remaining fourth character would
        // fail the comparison.
        EXPECT_EQ(screentext(558, 450, 6, 15), (c.correct + std::string(6, ' ')).substr(0, 6));
        EXPECT_EQ(screentext(231, 400, 6, 15), (c.complete + std::string(6, ' ')).substr(0, 6));
        EXPECT_EQ(screentext(231, 444, 6, 15), (c.remaining + std::string(6, ' ')).substr(0, 6));

        // Redrawing without counting leaves counters and figures as they were.
        int16_t r = right, t = total;
        // updategr adds one to total, so lowering it first brings it back to t. The answer 0 adds
        // nothing to right, and the same figures are drawn again.
        total = static_cast<int16_t>(total - 1);
        updategr(&right, &total, c.todo, 0);
        EXPECT_EQ(right, r);
        EXPECT_EQ(total, t);
        EXPECT_EQ(screentext(558, 450, 6, 15), (c.correct + std::string(6, ' ')).substr(0, 6));
        shotonfailure("DrillMeter_figures");
    }
}

TEST(DrillMeter, pieGrowsWithTheShareDone)
{
    freshprogram();
    displaygraph();
    int16_t right = 0, total = 0;
    // The probes lie 5 degrees on either side of the expected edge: 360 / 7 is about 51, so 46
    // must be filled and 56 must not.
    updategr(&right, &total, 7, 1);  // 14.3 % = 51 degrees
    EXPECT_EQ(pieat(5, 30), 15);
    EXPECT_EQ(pieat(46, 30), 15);
    EXPECT_NE(pieat(56, 30), 15);
    EXPECT_NE(pieat(180, 30), 15);
    // Wrong answers count here as much as right ones, because the pie shows the share done: 4 of 7
    // are answered now.
    for (int k = 0; k < 3; ++k) updategr(&right, &total, 7, 0);  // 57.1 % = 205 degrees
    EXPECT_EQ(pieat(46, 30), 15);
    EXPECT_EQ(pieat(200, 30), 15);
    EXPECT_NE(pieat(210, 30), 15);
    for (int k = 0; k < 3; ++k) updategr(&right, &total, 7, 1);  // all done: a full circle
    for (double deg : {90.0, 250.0, 300.0, 355.0}) EXPECT_EQ(pieat(deg, 40), 15) << deg;
    shotonfailure("DrillMeter_pie");
}

TEST(DrillMeter, columnAddsRedOnlyWhenRightAndBlackensOnlyWhenWrong)
{
    freshprogram();
    displaygraph();
    int16_t right = 0, total = 0;
    // The column's height is two pixels for each percent above row 355. At 100 % it reaches row
    // 155, which makes 201 rows with both ends counted; columns 574 and 575 start at row 154 and
    // have 202.
    updategr(&right, &total, 10, 1);  // 100 %: the whole tube, middle columns a pixel higher
    EXPECT_EQ(headless::count(573, 155, 573, 355, 12), 201);
    EXPECT_EQ(headless::count(576, 155, 576, 355, 12), 201);
    EXPECT_EQ(headless::count(574, 154, 575, 355, 12), 2 * 202);

    // At 50 % the height is 100, so column 573 is black from 156 to 255 and red from 256 to 355.
    // In column 574 the border lies one row higher, which leaves 101 red rows.
    updategr(&right, &total, 10, 0);  // 50 %: black from the top down to the new level
    EXPECT_EQ(headless::count(573, 156, 573, 255, 0), 100);
    EXPECT_EQ(headless::count(573, 256, 573, 355, 12), 100);
    EXPECT_EQ(headless::count(574, 155, 574, 254, 0), 100);
    EXPECT_EQ(headless::count(574, 255, 574, 355, 12), 101);

    // A height of 132 puts the top at 355 - 132 = 223, hence 133 red rows. Rows 156 to 222 keep
    // the black of the previous answer.
    updategr(&right, &total, 10, 1);  // 66.67 %: red up to h = 132, the black above stays
    EXPECT_EQ(headless::count(576, 223, 576, 355, 12), 133);
    EXPECT_EQ(headless::count(576, 156, 576, 222, 0), 67);
    shotonfailure("DrillMeter_column");

    freshprogram();
    displaygraph();
    right = total = 0;
    // The percentage is 0 here, and the range starts at row 154 to include the higher middle
    // columns.
    updategr(&right, &total, 10, 0);  // a wrong first answer: nothing red in the tube
    EXPECT_EQ(headless::count(573, 154, 576, 355, 12), 0);
    shotonfailure("DrillMeter_column_wrong");
}

TEST(DrillMeter, questionHeadByKindAndFormat)
{
    // Leading and trailing blanks belong to the compared text. The case name follows the first
    // line after one blank cell: "What is the definite" has 20 characters, so 200 + 21 * 8 = 368,
    // and "Is the definite" has 15, giving 328.
    const struct {
        int16_t whichtype, diff;
        const char *first, *second, *third;
        int casex;
        const char *casename;
    } cases[] = {
        {1, 0, " What is the English", " translation of the", " German noun ", 0, ""},
        {2, 2, "  Is the German", " translation of the", " English noun ", 0, ""},
        {4, 1, " What is the plural form of", "  the German translation", "  of the English noun ",
         0, ""},
        {5, 2, "Is the plural dative", "translation of the", "English noun", 0, ""},
        {6, 1, "What is the definite", "article associated with", "the German noun ", 0, ""},
        {7, 0, "What is the definite", "article associated with", "the German noun ", 368,
         "accusative"},
        {8, 2, "Is the definite", "article associated with", "the German noun ", 328, "dative"},
    };
    for (const auto &c : cases) {
        freshprogram();
        maindata.diff = c.diff;
        displaytext(c.whichtype);
        EXPECT_TRUE(showstext(200, 90, c.first, 14)) << c.whichtype;
        EXPECT_TRUE(showstext(200, 106, c.second, 14)) << c.whichtype;
        EXPECT_TRUE(showstext(200, 122, c.third, 14)) << c.whichtype;
        // A casex of 0 marks a question kind without a case name.
        if (c.casex) {
            EXPECT_TRUE(showstext(c.casex, 90, c.casename, 14)) << c.whichtype;
        }
        shotonfailure("DrillMeter_head");
    }
}
