// Graphs: the scoring of history bytes read back as bar ends and colours, and the graph browser
// driven by clicks and keys (choices, marks, NO DATA, help over it, the way it ends).
#include "model/graphs/graphs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "help_checks.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/graphs/browser.h"
#include "ui/draw/icons.h"
#include "ui/input/buttons.h"

using GraphBars = ScreenTest;
using GraphBrowser = ScreenTest;

namespace {

// One bar as the screen shows it: its last column and colour on rows first..last.
struct barend {
    int first, last, right, colour;
};

// The bars at word row `top` (rows top + 3 .. top + 14): for each run of rows with the same
// end, the rightmost lit column and its colour. A lone white pixel on column 294 is the axis.
std::vector<barend> barsat(int top)
{
    std::vector<barend> bars;
    for (int y = top + 3; y <= top + 14; y++) {
        const int colour = headless::pixel(294, y);
        if (colour == 0) continue;
        int right = 294;
        while (right < 639 && headless::pixel(right + 1, y) == colour) right++;
        if (colour == 15 && right == 294) continue;
        if (!bars.empty() && bars.back().last == y - 1 && bars.back().right == right &&
            bars.back().colour == colour)
            bars.back().last = y;
        else
            bars.push_back({y, y, right, colour});
    }
    return bars;
}

std::string describe(const std::vector<barend> &bars)
{
    std::string s;
    for (const auto &b : bars)
        s += "[rows " + std::to_string(b.first) + ".." + std::to_string(b.last) + " to x " +
             std::to_string(b.right) + " colour " + std::to_string(b.colour) + "] ";
    return s;
}

constexpr int16_t latest = 735, overall = 736, improve = 737;

}  // namespace

TEST_F(GraphBars, HistoryBytesScoreToBarEndsAndColours)
{
    // Bar ends are 294 + 1.5 * score: 222 -> 627, 198 -> 591, 171 -> 550, 141 -> 505,
    // 135 -> 496, 89 -> 427, 81 -> 415, 0 -> a dot at 294.
    const int top = 100;
    const struct {
        uint8_t data;
        int16_t measure;
        std::vector<barend> bars;
    } cases[] = {
        {0xFF, overall, {{104, 114, 627, 15}}},
        {0xFF, improve, {{103, 114, 627, 15}}},  // three bars of 222 in a row
        {0xFF, latest, {{104, 114, 591, 15}}},
        {0x80, overall, {{104, 114, 415, 14}}},
        {0x80, improve, {{103, 106, 415, 14}, {107, 114, 294, 12}}},
        {0x80, latest, {{104, 114, 591, 15}}},
        {0x7F, overall, {{104, 114, 505, 10}}},
        {0x7F, improve, {{103, 106, 505, 10}, {107, 114, 627, 15}}},
        {0x7F, latest, {{104, 114, 294, 12}}},
        {0x00, overall, {{104, 114, 294, 12}}},
        {0x00, improve, {{103, 114, 294, 12}}},
        {0x00, latest, {{104, 114, 294, 12}}},
        {0x55, overall, {{104, 114, 427, 14}}},  // the mean of 0xFF, 0x00 and 0x00
        {0xE0, overall, {{104, 114, 550, 15}}},
        {0xE0, improve, {{103, 106, 550, 15}, {107, 110, 496, 10}, {111, 114, 415, 14}}},
    };
    for (const auto &c : cases) {
        fresh();
        computegraph(c.measure, c.data, top);
        const auto bars = barsat(top);
        bool same = bars.size() == c.bars.size();
        for (size_t i = 0; same && i < bars.size(); i++)
            same = bars[i].first == c.bars[i].first && bars[i].last == c.bars[i].last &&
                   bars[i].right == c.bars[i].right && bars[i].colour == c.bars[i].colour;
        EXPECT_TRUE(same) << "byte " << int(c.data) << ", measure " << c.measure << ": "
                          << describe(bars) << "expected " << describe(c.bars);
    }
}

TEST_F(GraphBars, ColourBandsChangeAtTheirEdges)
{
    // Overall scores on both sides of each band edge (weights 81 54 36 24 16 11 on bits 7..2).
    const struct {
        uint8_t data;
        int score;
        int colour;
    } cases[] = {
        {0x44, 54 + 11, 12},      {0x48, 54 + 16, 14},      {0x5C, 24 + 16 + 11 + 54, 14},
        {0x68, 54 + 36 + 16, 10}, {0xC8, 81 + 54 + 16, 10}, {0xB4, 81 + 36 + 24 + 11, 15},
    };
    for (const auto &c : cases) {
        fresh();
        computegraph(overall, c.data, 0);
        const auto bars = barsat(0);
        ASSERT_EQ(bars.size(), 1u) << "byte " << int(c.data);
        EXPECT_EQ(bars[0].right, 294 + c.score * 3 / 2) << "byte " << int(c.data);
        EXPECT_EQ(bars[0].colour, c.colour) << "byte " << int(c.data);
    }
}

TEST_F(GraphBars, OtherMeasuresDrawNothing)
{
    for (int16_t measure : {0, 730, 734, 738}) computegraph(measure, 0xFF, 100);
    EXPECT_EQ(headless::count(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(GraphBars, HistoryByteIsUnsigned)
{
    const uint8_t data[4] = {0, 0xFF, 0x80, 0x00};
    EXPECT_EQ(graphvalue(731, data, 1), 255);
    EXPECT_EQ(graphvalue(732, data, 1), 128);
    EXPECT_EQ(graphvalue(733, data, 1), 0);
}

// ---- The browser ----

namespace {

// Screen points of the panel's choices.
constexpr int lessony(int n)
{
    return 85 + 9 * (n - 1) + 4;
}
void clicklesson(int n)
{
    headless::click(30, lessony(n));
}
void clickchoice(int16_t code)
{
    static const int pos[9][2] = {{128, 105}, {128, 130}, {128, 155}, {128, 190}, {128, 222},
                                  {128, 246}, {128, 272}, {79, 316},  {119, 316}};
    headless::click(pos[code - 731][0] + 12, pos[code - 731][1] + 12);
}
bool marked(int16_t code)
{
    static const int pos[9][2] = {{128, 105}, {128, 130}, {128, 155}, {128, 190}, {128, 222},
                                  {128, 246}, {128, 272}, {79, 316},  {119, 316}};
    return showsimage(pos[code - 731][0], pos[code - 731][1], buttonac);
}
bool unmarked(int16_t code)
{
    static const int pos[9][2] = {{128, 105}, {128, 130}, {128, 155}, {128, 190}, {128, 222},
                                  {128, 246}, {128, 272}, {79, 316},  {119, 316}};
    return showsimage(pos[code - 731][0], pos[code - 731][1], buttonde);
}
// A lesson row drawn sunken: black top edge, white bottom edge.
bool sunken(int n)
{
    const int t = 85 + 9 * (n - 1);
    return headless::pixel(30, t) == 0 && headless::pixel(30, t + 8) == 15 &&
           headless::pixel(7, t + 4) == 0 && headless::pixel(65, t + 4) == 15;
}

// The work area right of the y axis holds nothing.
bool workareaempty()
{
    return headless::count(161, 65, 639, 479, 0) == 479 * 415;
}

// Rows are drawn: the label of word row r in yellow.
bool showsrow(int r, const std::string &label)
{
    return showstext(165, 18 * r + 70, label, 14);
}

// Runs `steps` one per idle moment of the browser, then Esc; returns the browser's result.
// Before each step a pointer move over the empty slate lets the browser finish its pass (the
// redraw after a key or a release happens after the keyboard has been polled).
int16_t browse(std::vector<std::function<void()>> steps)
{
    auto next = std::make_shared<size_t>(0);
    auto settled = std::make_shared<bool>(false);
    auto all = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    headless::onidle([next, settled, all] {
        if (!*settled) {
            *settled = true;
            headless::move(630, 470);
            return;
        }
        *settled = false;
        if (*next < all->size()) {
            (*all)[(*next)++]();
        } else {
            headless::key(27);
            headless::onidle(nullptr);  // last: it ends this very hook
        }
    });
    maindata.area = 6;
    return dographing();
}

// A session with two lessons of five words and some history.
void session()
{
    loadtestnouns(2, 5);
    persondata.loaded = 1;
    for (int w = 1; w <= 10; w++) {
        persondata.data[3 * w - 2] = 0xFF;
        persondata.data[3 * w - 1] = 0x00;
        persondata.data[3 * w] = 0x00;
    }
}

}  // namespace

TEST_F(GraphBrowser, NothingIsDrawnUntilAllFourAreChosen)
{
    session();
    browse({
        [] {
            headless::ext(59);
            headless::key('a');
            headless::key('o');
        },
        [] {
            EXPECT_TRUE(workareaempty());
            headless::key('e');
        },
        [] {
            EXPECT_TRUE(showsrow(0, datatree[1].english));
            EXPECT_TRUE(showsrow(4, datatree[5].english));
            EXPECT_EQ(barsat(70).at(0).right, 627);
        },
    });
}

TEST_F(GraphBrowser, AverageIsTheMeanOfTheThreeBytes)
{
    session();
    browse({[] {
                headless::ext(59);
                headless::type("vog");
            },
            [] {
                // (0xFF + 0 + 0) / 3 = 0x55, Overall 89: 133 pixels, yellow.
                const auto bars = barsat(70);
                ASSERT_EQ(bars.size(), 1u);
                EXPECT_EQ(bars[0].right, 427);
                EXPECT_EQ(bars[0].colour, 14);
                EXPECT_TRUE(showsrow(0, datatree[1].noun));
            }});
}

TEST_F(GraphBrowser, NoDataForALessonNotLoadedUntilALoadedOneIsChosen)
{
    session();
    browse({
        [] {
            headless::ext(63);
            headless::type("ale");
        },
        [] {
            EXPECT_TRUE(showstext(84, 344, "NO DATA", 4));
            EXPECT_EQ(headless::pixel(294, 200), 15) << "the axes are drawn";
            EXPECT_EQ(headless::count(165, 70, 293, 429, 14), 0) << "no labels";
            headless::ext(60);
        },
        [] {
            EXPECT_EQ(screentext(84, 344, 7, 4), "       ");
            EXPECT_EQ(headless::count(84, 344, 139, 359, 3), 56 * 16);
            EXPECT_TRUE(showsrow(0, datatree[6].english));
        },
    });
}

TEST_F(GraphBrowser, OnlyLowerCaseLettersChoose)
{
    session();
    browse({
        [] {
            headless::ext(59);
            headless::type("AOE");
        },
        [] {
            EXPECT_EQ(maindata.graphtype, 730);
            EXPECT_EQ(maindata.graphlen, 730);
            EXPECT_EQ(maindata.graphlan, 730);
            EXPECT_TRUE(workareaempty());
            headless::type("aoe");
        },
        [] {
            EXPECT_EQ(maindata.graphtype, 731);
            EXPECT_EQ(maindata.graphlen, 736);
            EXPECT_EQ(maindata.graphlan, 738);
            EXPECT_TRUE(marked(731) && marked(736) && marked(738));
            EXPECT_FALSE(workareaempty());
        },
    });
}

TEST_F(GraphBrowser, FunctionKeysChooseLessonsCursorKeysDoNot)
{
    session();
    browse({
        [] { headless::ext(103); },  // Ctrl+F10
        [] {
            EXPECT_EQ(maindata.graphles, 730);
            EXPECT_TRUE(sunken(30));
            headless::ext(86);  // Shift+F3
        },
        [] {
            EXPECT_EQ(maindata.graphles, 713);
            EXPECT_TRUE(sunken(13));
            EXPECT_FALSE(sunken(30));
            headless::ext(72);  // Up
        },
        [] { EXPECT_EQ(maindata.graphles, 713); },
    });
}

TEST_F(GraphBrowser, ClicksAndKeysLeaveOneMarkPerGroup)
{
    session();
    browse({
        [] { clickchoice(732); },
        [] { headless::key('p'); },
        [] { clickchoice(731); },
        [] {
            EXPECT_EQ(maindata.graphtype, 731);
            EXPECT_TRUE(marked(731));
            EXPECT_TRUE(unmarked(732));
            EXPECT_TRUE(unmarked(733));
            EXPECT_TRUE(unmarked(734));
            clicklesson(3);
        },
        [] { headless::ext(60); },
        [] { clicklesson(7); },
        [] {
            EXPECT_EQ(maindata.graphles, 707);
            EXPECT_TRUE(sunken(7));
            EXPECT_FALSE(sunken(2));
            EXPECT_FALSE(sunken(3));
        },
    });
}

TEST_F(GraphBrowser, HowTheBrowserEnds)
{
    const struct {
        const char *name;
        std::function<void()> ending;
        int16_t result;
    } cases[] = {
        {"Esc after re-clicking the chosen lesson",
         [] {
             clicklesson(1);
             headless::key(27);
         },
         0},
        // A re-clicked lesson leaves nothing behind that would keep the strip from answering.
        {"SYSTEM after re-clicking the chosen lesson",
         [] {
             clicklesson(1);
             headless::click(30, 30);
         },
         1001},
        {"GRAPHS", [] { headless::click(480, 30); }, 1008},
        {"STOP", [] { headless::click(600, 30); }, 1010},
        {"the banner", [] { headless::click(300, 30); }, 1005},
        {"F10 chooses lesson 10, then Esc",
         [] {
             headless::ext(68);
             headless::key(27);
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        session();
        maindata.diff = 2;
        maindata.area = 6;
        clicklesson(1);
        c.ending();
        EXPECT_EQ(dographing(), c.result);
        EXPECT_EQ(maindata.diff, 2);
        EXPECT_EQ(maindata.input, 0) << "no dialog open after the browser";
        EXPECT_TRUE(showsimage(579, 3, button10a)) << "START shows again";
    }
}

TEST_F(GraphBrowser, LevelClickedInTheBrowserIsDrawnPressedWithItsGauge)
{
    // The browser's input mode is no question format: the LEVEL icon still shows the format's
    // gauge, moved by one pixel like every pressed icon.
    for (int16_t format : {0, 1, 2}) {
        fresh();
        session();
        maindata.diff = format;
        maindata.area = 6;
        headless::click(220, 30);
        EXPECT_EQ(dographing(), 1004);
        EXPECT_TRUE(showsimage(196, 4, iconimage(int16_t(format + 4)))) << "format " << format;
        EXPECT_EQ(headless::pixel(195, 3), 7) << "the strip the picture left";
    }
}

TEST_F(GraphBrowser, HelpOverTheBrowser)
{
    // Incomplete choice: the work area is left empty after help. Complete: the graph is back.
    session();
    browse({
        [] {
            headless::ext(59);
            headless::type("ao");
        },
        [] {
            headless::click(540, 30);
            headless::key(27);
        },
        [] {
            EXPECT_TRUE(workareaempty());
            EXPECT_EQ(maindata.screenfix, 0);
            headless::key('e');
        },
        [] {
            headless::click(540, 30);
            headless::key(27);
        },
        [] {
            EXPECT_TRUE(showsrow(0, datatree[1].english));
            EXPECT_EQ(headless::pixel(320, 300), 0) << "the help page is gone";
            EXPECT_EQ(maindata.screenfix, 0);
        },
    });
}

TEST_F(GraphBrowser, MainHelpOverTheBrowserShowsTheGaugeOfTheQuestionFormat)
{
    // The browser has an input mode of its own; topic 7 shows the gauge of the question format
    // (True / False here).
    session();
    maindata.diff = 2;
    browse({
        [] {
            headless::click(540, 30);
            headless::click(300, 442);
            headless::key('A');
        },
        [] {
            EXPECT_TRUE(showsimage(372, 98, iconimage(6)));
            headless::key(27);
        },
    });
    EXPECT_EQ(maindata.diff, 2);
}

TEST_F(GraphBrowser, TwentyWordsFillTheRowsDownToTheAxis)
{
    loadtestnouns(1, 20);
    persondata.loaded = 1;
    for (int w = 1; w <= 20; w++) persondata.data[3 * w] = 0xFF;
    browse({
        [] {
            headless::ext(59);
            headless::type("poe");
        },
        [] {
            EXPECT_TRUE(showsrow(19, datatree[20].english));
            EXPECT_EQ(headless::pixel(200, 429), 13) << "the last row's line";
            const auto bars = barsat(18 * 19 + 70);
            ASSERT_FALSE(bars.empty());
            EXPECT_EQ(bars[0].last, 426);
            EXPECT_EQ(headless::pixel(400, 430), 15) << "the x axis";
        },
    });
}

TEST_F(GraphBrowser, PanelShowsNothingChosen)
{
    makelvl20();
    for (int16_t code = 731; code <= 739; code++) EXPECT_TRUE(unmarked(code)) << code;
    for (int n = 1; n <= 30; n++) EXPECT_FALSE(sunken(n)) << "lesson " << n;
    EXPECT_TRUE(showstext(71, 78, "Which?", 0));
    EXPECT_EQ(headless::pixel(68, 342), 11);
    EXPECT_EQ(headless::pixel(152, 361), 11);
}

TEST_F(GraphBrowser, ReleaseOffThePanelCancelsAndStopAnswers)
{
    // The lesson row is pressed and the button comes up over the work area: the choice is
    // not made and the row is raised again; a click on it then draws the graph, and a click
    // on STOP ends the browser.
    session();
    bool drawn = false, undrawn = false, raisedagain = false;
    const int16_t result = browse({
        [] { headless::type("aoe"); },
        [] {
            headless::press(30, lessony(1));
            headless::release(400, 300);
        },
        [&] {
            undrawn = !showsrow(0, datatree[1].english);
            raisedagain = headless::pixel(30, getboxy(701)) == 15;
            headless::click(30, lessony(1));
        },
        [&drawn] {
            drawn = showsrow(0, datatree[1].english);
            headless::click(600, 30);
        },
    });
    EXPECT_TRUE(undrawn) << "a cancelled press chooses nothing";
    EXPECT_TRUE(raisedagain) << "the lesson row is drawn raised again";
    EXPECT_EQ(maindata.graphles, 701);
    EXPECT_TRUE(drawn) << "the graph is drawn once all four are chosen";
    EXPECT_EQ(result, 1010);
}
