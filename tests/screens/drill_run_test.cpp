// Whole drills on the headless backend: a script reads each question off the screen and
// answers it by keyboard, on-screen keyboard or answer buttons; the learning history, the
// figures and the return codes show what the drill did.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/schedule/fsrs.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "program/mainloop.h"
#include "screens/drill/drills.h"
#include "storage/settings/settings.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "support/shot.h"
#include "ui/draw/windows.h"
#include "ui/panel/panel.h"

namespace {

// Plays complete drills by script: the idle callback reads the question from the screen, works out
// the answer from the noun table and queues keys or clicks, while the drill runs as it would for a
// student. Afterwards the tests compare the history bytes, memory states, figures on screen and
// return code. The helpers share maindata, persondata and the noun table, so a session is set up
// with freshprogram and a noun table before the script is installed and the drill started. Later
// tests follow the repeat rounds, help visits and review on the same principle.
constexpr int yellow = 14;

// Runs the drill of an activity the way START does.
int16_t startdrill(int16_t activity)
{
    // rundrill takes no argument and finds the activity in maindata, so it has to be stored first.
    maindata.activity = activity;
    return rundrill();
}

// Runs the drill; a drill still waiting when the script has nothing more to give fails the
// case named `what` (and returns -1) instead of ending the whole test.
int16_t drive(int16_t activity, const std::string &what)
{
    try {
        return startdrill(activity);
    } catch (const headless::Stalled &) {
        ADD_FAILURE() << what << ": the drill was still waiting for input";
        // The script may refer to locals of the calling test, so it is removed before the failed
        // case returns to it.
        headless::onidle(nullptr);
        return -1;
    }
}

// The learning history byte an activity writes for word w.
int historyindex(int16_t activity, int w)
{
    // A word has three neighbouring bytes: 3w - 2 for the article drills, 3w - 1 for the
    // translations and 3w for the plurals. Word 5 has 13, 14 and 15. Activities 1, 5, 6 and 7
    // share the article byte.
    if (activity == 2 || activity == 3) return 3 * w - 1;
    if (activity == 4 || activity == 8) return 3 * w;
    return 3 * w - 2;
}

// screentext returns the number of cells asked for, so short words come back with blanks behind
// them. A row of blanks becomes an empty string, which callers take as "nothing there". Leading
// blanks are kept.
std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Decides more than the kind of answer: the question word and the options stand at other x
// positions in noun questions than in article questions.
bool nounquestion(int16_t activity)
{
    return (activity >= 2 && activity <= 4) || activity == 8;
}

// The word number the question on screen asks about, 0 when none is shown.
int askedword(int16_t activity)
{
    std::string shown = trimmed(screentext(nounquestion(activity) ? 260 : 300, 168, 24, yellow));
    if (shown.empty()) return 0;
    // The table ends at the first entry without a noun, or after 600 words.
    for (int w = 1; w <= 600 && datatree[w].noun; ++w) {
        // Article questions and activity 2 show the German noun; activities 3, 4 and 8 show the
        // English word. If two words had the same text, the lower number would be returned, so a
        // script needs a table in which the shown texts differ.
        const char *asked =
            activity == 2 || !nounquestion(activity) ? datatree[w].noun : datatree[w].english;
        if (shown == asked) return w;
    }
    return 0;
}

// The text shown in option row y (216, 248, 280) of a Multiple choice question.
std::string optionat(int16_t activity, int y)
{
    return trimmed(screentext(nounquestion(activity) ? 260 : 240, y, 24, yellow));
}

// The letter of the option row showing `text`, or 0.
char letterof(int16_t activity, const std::string &text)
{
    const int rows[3] = {216, 248, 280};
    for (int i = 0; i < 3; ++i) {
        // The letters are lower case because the result is queued as a key. The first matching row
        // wins.
        if (optionat(activity, rows[i]) == text) return static_cast<char>('a' + i);
    }
    return 0;
}

// The right answer to word w's question in an activity, as the student would type it.
std::string rightanswer(int16_t activity, int w)
{
    const nounelement &n = datatree[w];
    // Article numbers run from 1 to 3, so index 0 is only a filler. The accusative differs from
    // the nominative in the first article alone.
    static const char *const nom[4] = {"", "der", "die", "das"};
    static const char *const acc[4] = {"", "den", "die", "das"};
    switch (activity) {
        case 2:
            return n.english;
        case 3:
            return n.noun;
        case 4:
            return n.plural;
        case 6:
            return acc[n.art];
        case 7:
            // In the dative, der and das nouns both take "dem"; a die noun takes "der".
            return n.art == 2 ? "der" : "dem";
        case 8: {
            std::string p = n.plural;
            // The rule for the plural dative is written out here again instead of calling takesn,
            // so a mistake there would not be repeated in the expected answer. An empty plural
            // yields "n".
            return p.empty() || (p.back() != 'n' && p.back() != 's') ? p + "n" : p;
        }
        default:
            return nom[n.art];
    }
}

// Is the True / False statement on screen true for word w?
bool statementtrue(int16_t activity, int w)
{
    // The articles are all three letters long, so three cells hold the whole statement.
    if (!nounquestion(activity))
        return trimmed(screentext(200, 216, 3, yellow)) == rightanswer(activity, w);
    std::string want = rightanswer(activity, w);
    if (activity == 8) want += "?";  // the mark follows the plural dative directly
    // One cell more than the wanted text is read, so a longer word does not pass for a shorter
    // one: with "Tisch" wanted, "Tische" on screen is read in full and differs. A blank in that
    // cell is trimmed off.
    return trimmed(screentext(200, 216, static_cast<int>(want.size()) + 1, yellow)) == want;
}

// Queues the keys that answer the question of word w right (or wrong) in the current format.
void answer(int16_t activity, int w, bool right)
{
    switch (maindata.diff) {
        case 0:
            // "xx" is neither an article nor a noun of the test tables, so it counts as wrong. The
            // return character submits the text.
            headless::type((right ? rightanswer(activity, w) : std::string("xx")) + "\r");
            break;
        case 1: {
            char c = letterof(activity, rightanswer(activity, w));
            // A failed assertion leaves this function alone, without queuing a key; the drill then
            // goes on waiting until drive reports it.
            ASSERT_NE(c, 0) << "no option shows the right answer";
            // The wrong letter is the next one, wrapping from c to a: (2 + 1) % 3 = 0.
            headless::key(right ? c : static_cast<char>('a' + (c - 'a' + 1) % 3));
            break;
        }
        default:
            // The key is t when truth and intention agree. A false statement to be answered
            // wrongly gives false == false, hence t, and a true one to be answered wrongly gives
            // f.
            headless::key(statementtrue(activity, w) == right ? 't' : 'f');
            break;
    }
}

// The window that offers the missed words again is up.
bool repeatoffered()
{
    // Recognised by the first line of the window in colour 4; the number of missed words comes
    // after this text and does not matter here.
    return showstext(185, 162, "     You missed", 4);
}

// Answers each question once, as it appears: right for the words `right` says. The offer to
// drill missed words again is declined.
void answereach(int16_t activity, std::function<bool(int)> right, std::set<int> *asked)
{
    // The callback keeps copies of the activity, the rule and the pointer, so the set behind
    // `asked` has to live until the drill has returned.
    headless::onidle([=] {
        if (repeatoffered()) {
            headless::key('n');
            return;
        }
        int w = askedword(activity);
        // The callback can run again while the same question is still on screen. Without the set a
        // second answer would be queued and would go to the next question.
        if (w == 0 || asked->count(w)) return;
        asked->insert(w);
        answer(activity, w, right(w));
    });
}

void shotonfailure(const std::string &name)
{
    if (::testing::Test::HasFailure()) savescreen(name + ".png");
}

// The fields stand in the order in which onewordsession passes them to addnoun. `art` is 1, 2 or 3
// for der, die and das, the same numbers that rightanswer uses as an index.
struct oneword {
    uint8_t art;
    const char *noun, *english, *plural, *special;
};

// A session over a table of one lesson holding `n`, the drill range.
void onewordsession(const oneword &n, int16_t diff)
{
    // Comes first so that nothing of an earlier case remains; the noun, the range and the format
    // are then set on top of it.
    freshprogram();
    addnoun(true, 1, n.art, n.noun, n.english, n.plural, n.special);
    persondata.loaded = 1;
    maindata.start = maindata.end = 1;
    maindata.diff = diff;
}

}  // namespace

TEST(DrillRun, everyWordAskedOnceAndTheHistoryOfTheRangeOnly)
{
    for (int16_t activity : {1, 3, 6, 7, 8}) {
        for (int16_t diff : {0, 1, 2}) {
            freshprogram(2000000 + activity * 10 + diff);
            // Three lessons of 7 words fill 21 entries, which leaves a lesson before and one after
            // the drilled range to show that their bytes stay untouched.
            loadtestnouns(3, 7);
            persondata.loaded = 1;
            maindata.activity = activity;
            maindata.start = maindata.end = 2;  // words 8..14
            maindata.diff = diff;
            std::set<int> asked;
            answereach(
                activity, [](int w) { return w % 2 == 0; }, &asked);
            EXPECT_EQ(drive(activity, "every word"), 0);
            EXPECT_EQ(asked, (std::set<int>{8, 9, 10, 11, 12, 13, 14}));
            for (int w = 1; w <= 21; ++w) {
                // A right answer sets the top bit of an empty byte, giving 0x80; a wrong one
                // leaves 0. The wrong words therefore look like unasked ones here, and the set of
                // asked words above tells them apart.
                int want = w >= 8 && w <= 14 && w % 2 == 0 ? 0x80 : 0;
                EXPECT_EQ(persondata.data[historyindex(activity, w)], want)
                    << "activity " << activity << " format " << diff << " word " << w;
            }
            // The whole history is scanned, index 0 included. Four bytes are set, for the right
            // answers to words 8, 10, 12 and 14.
            int others = 0;
            for (int i = 0; i <= 1800; ++i) others += persondata.data[i] != 0;
            EXPECT_EQ(others, 4) << "only the answered byte of each word changes";
            // 4 right of 7 is 57.14 %.
            EXPECT_TRUE(showstext(558, 450, "57.14", 15));
            EXPECT_TRUE(showstext(231, 400, "100", 15));
            EXPECT_TRUE(showstext(231, 444, "0  ", 15));
            EXPECT_EQ(headless::count(161, 68, 499, 357, yellow), 0) << "question area cleared";
            shotonfailure("DrillRun_every_" + std::to_string(activity) + std::to_string(diff));
        }
    }
}

TEST(DrillRun, judgingByFormat)
{
    const oneword der{1, "Tisch", "table", "Tische", ""};
    const oneword die{2, "Frau", "woman", "Frauen", ""};
    const oneword das{3, "Auto", "car", "Autos", ""};
    const oneword baer{1, "B\x84r", "bear", "B\x84ren", "en"};
    const oneword lehrer{1, "Lehrer", "teacher", "Lehrer", ""};
    const oneword strasse{2,
                          "Stra\xe1"
                          "e",
                          "street",
                          "Stra\xe1"
                          "en",
                          ""};
    const oneword fuss{1, "Fu\xe1", "foot",
                       "F\x81\xe1"
                       "e",
                       ""};
    // These return callbacks instead of queuing at once, so the input is given when the question
    // is on screen. The text and the coordinates are captured by value because the callback
    // outlives the helper's arguments.
    auto keys = [](std::string s) { return [s] { headless::type(s); }; };
    auto clickat = [](int x, int y) { return [x, y] { headless::click(x, y); }; };
    // With one word in the table the question is known beforehand, and a case differs just in how
    // it is answered. A key that is no option, such as d or Enter in Multiple choice, counts as a
    // wrong answer and is not ignored. Typed text is complete at the ninth character without
    // Enter, as "derderder" shows. "ss" is taken for the sharp s, a single s is not.
    const struct {
        const char *what;
        int16_t activity, diff;
        oneword noun;
        std::function<void()> input;
        bool right;
    } cases[] = {
        {"a answers A", 1, 1, der, keys("a"), true},
        {"capital B answers B", 5, 1, die, keys("B"), true},
        {"c for a der noun", 1, 1, der, keys("c"), false},
        {"d is no option", 1, 1, der, keys("d"), false},
        {"Enter is an answer", 1, 1, der, keys("\r"), false},
        {"button C", 1, 1, das, clickat(72, 295), true},
        {"button A for a die noun", 1, 1, die, clickat(72, 195), false},
        {"other keys in True / False", 1, 2, der, keys("x"), false},
        {"typed article", 1, 0, die, keys("die\r"), true},
        {"capitalised article", 1, 0, die, keys("Die\r"), false},
        {"ninth character completes", 1, 0, der, keys("derderder"), false},
        {"accusative of a der noun", 6, 0, baer, keys("den\r"), true},
        {"nominative in the accusative drill", 6, 0, baer, keys("der\r"), false},
        {"accusative A is den", 6, 1, der, keys("a"), true},
        {"dative der noun", 7, 0, der, keys("dem\r"), true},
        {"dative die noun", 7, 0, die, keys("der\r"), true},
        {"dative das noun", 7, 0, das, keys("dem\r"), true},
        {"dative den", 7, 0, der, keys("den\r"), false},
        {"umlaut by Ctrl+A", 3, 0, baer, keys("B\x01r\r"), true},
        {"missing umlaut", 3, 0, baer, keys("Bar\r"), false},
        {"umlaut on the on-screen keyboard", 3, 0, baer,
         [] {
             // Clicks are queued one after another and spell a whole word, with Enter as the last
             // one.
             headless::click(25, 105);   // B
             headless::click(121, 205);  // ä
             headless::click(13, 205);   // r
             headless::click(50, 225);   // Enter
         },
         true},
        {"translation", 2, 0, der, keys("table\r"), true},
        {"translation with a space", 2, 0, der, keys("table \r"), false},
        {"plural", 4, 0, die, keys("Frauen\r"), true},
        {"plural dative adds n", 8, 0, lehrer, keys("Lehrern\r"), true},
        {"plural dative without the n", 8, 0, lehrer, keys("Lehrer\r"), false},
        {"plural dative ending in n", 8, 0, die, keys("Frauen\r"), true},
        {"plural dative ending in s", 8, 0, das, keys("Autosn\r"), false},
        {"ss for the sharp s", 3, 0, strasse, keys("Strasse\r"), true},
        {"the sharp s by Ctrl+S", 3, 0, strasse,
         keys("Stra\x13"
              "e\r"),
         true},
        {"one s for the sharp s", 3, 0, strasse, keys("Strase\r"), false},
        {"ss in a plural dative", 8, 0, fuss, keys("F\x15ssen\r"), true},
        {"ss on the on-screen keyboard", 3, 0, strasse,
         [] {
             // The position of the small s appears twice in a row, so two clicks on one key have
             // to give two letters.
             for (auto [x, y] : {std::pair{85, 125},
                                 {37, 205},
                                 {13, 205},
                                 {13, 165},
                                 {25, 205},
                                 {25, 205},
                                 {61, 165},
                                 {50, 225}})
                 headless::click(x, y);  // S t r a s s e Enter
         },
         true},
        {"one-word True / False noun is true", 4, 2, der, keys("t"), true},
        {"button False when true", 4, 2, der, clickat(60, 285), false},
    };
    for (const auto &c : cases) {
        onewordsession(c.noun, c.diff);
        maindata.activity = c.activity;
        bool given = false;
        headless::onidle([&] {
            // A wrong answer leads to the offer to repeat the word; it is declined so that the
            // history byte keeps the result of the one answer.
            if (repeatoffered()) headless::key('n');
            // Waits until word 1 is on screen and gives the input once, even though the callback
            // runs again afterwards.
            if (given || askedword(c.activity) != 1) return;
            given = true;
            c.input();
        });
        EXPECT_EQ(drive(c.activity, c.what), 0);
        // Needed for the wrong cases: their byte stays 0, which is also what a drill without any
        // input would leave.
        EXPECT_TRUE(given) << c.what;
        EXPECT_EQ(persondata.data[historyindex(c.activity, 1)], c.right ? 0x80 : 0) << c.what;
        EXPECT_TRUE(showstext(231, 400, "100", 15)) << c.what << ": the one word was asked";
        shotonfailure(std::string("DrillRun_judging_") + c.what);
    }
}

TEST(DrillRun, trueFalseJudgedByTheStatementShown)
{
    for (int16_t activity : {1, 2, 7}) {
        for (bool right : {true, false}) {
            freshprogram(3000000 + activity);
            loadtestnouns(1, 12);
            persondata.loaded = 1;
            maindata.diff = 2;
            std::set<int> asked;
            answereach(
                activity, [right](int) { return right; }, &asked);
            EXPECT_EQ(drive(activity, "true or false"), 0);
            // For the wrong answers the bytes stay at 0, so this count is what proves that the
            // twelve questions were really put.
            EXPECT_EQ(asked.size(), 12u);
            for (int w = 1; w <= 12; ++w) {
                EXPECT_EQ(persondata.data[historyindex(activity, w)], right ? 0x80 : 0)
                    << activity << " word " << w;
            }
        }
    }
}

TEST(DrillRun, stoppingEndsTheDrillAndRecordsNothingForTheQuestion)
{
    // The code tells the caller what to do next. STOP by icon or F10 gives 1010 and Esc gives 0,
    // while keys and icons that belong to another part of the program come back as their own code.
    const struct {
        const char *what;
        std::function<void()> input;
        int16_t code;
    } cases[] = {
        {"F10", [] { headless::ext(68); }, 1010},
        {"F1", [] { headless::ext(59); }, 1001},
        {"Shift+F2", [] { headless::ext(85); }, 1012},
        {"Up", [] { headless::ext(72); }, 1100},
        {"Esc", [] { headless::key(27); }, 0},
        {"STOP icon", [] { headless::click(600, 30); }, 1010},
        {"SYSTEM icon", [] { headless::click(30, 30); }, 1001},
        {"banner", [] { headless::click(360, 30); }, 1006},
    };
    for (const auto &c : cases) {
        freshprogram();
        loadtestnouns(1, 5);
        persondata.loaded = 1;
        maindata.diff = 1;
        // Queued before the drill starts, so the first question finds it waiting and no idle
        // script is needed.
        c.input();
        // Compared again after the drill: each hiding of the pointer has to be matched by a
        // showing, or the counter would drift with every drill that is stopped.
        int16_t pointer = headless::pointercounter();
        EXPECT_EQ(drive(1, c.what), c.code) << c.what;
        // Covers 600 words with three bytes each, and index 0.
        for (int i = 0; i <= 1800; ++i) ASSERT_EQ(persondata.data[i], 0) << c.what;
        EXPECT_EQ(headless::pointercounter(), pointer) << c.what << ": pointer shown again";
        if (c.code == 1010 || c.code == 0) {
            // Stopped: START is drawn released, exactly as a fresh released icon.
            std::vector<uint8_t> icon;
            // The icon is the 64 by 64 pixel square in the top right corner. It is copied before
            // clicko draws the released icon over it.
            for (int y = 0; y < 64; ++y)
                for (int x = 576; x < 640; ++x) icon.push_back(headless::pixel(x, y));
            // Draws the reference picture in the same place, so the screen now holds what the copy
            // is compared with.
            clicko(10, 0, 1);
            // Runs through the copy in the order in which it was filled, row by row.
            size_t k = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 576; x < 640; ++x)
                    ASSERT_EQ(icon[k++], headless::pixel(x, y)) << c.what;
        }
        shotonfailure(std::string("DrillRun_stop_") + c.what);
    }
}

TEST(DrillRun, emptyRangeReturnsAtOnceWithoutAQuestion)
{
    freshprogram();
    loadtestnouns(2, 3);
    persondata.loaded = 1;
    // Lessons 3 and 4 do not exist in a table of two lessons. No idle script is installed, so a
    // drill that waited for input would not get any.
    for (int16_t activity : {1, 2, 6, 7}) {
        maindata.start = 3;
        maindata.end = 4;
        EXPECT_EQ(startdrill(activity), 0);
        EXPECT_EQ(headless::count(161, 65, 639, 479, yellow), 0) << activity;
    }
}

TEST(DrillRun, twoWordMultipleChoiceNounDrillFinishes)
{
    freshprogram();
    loadtestnouns(3, 2);
    persondata.loaded = 1;
    maindata.start = maindata.end = 3;  // words 5 and 6 of six
    maindata.diff = 1;
    // The range has two words but a question needs three options, so one option has to come from
    // outside the range for the drill to get to its end.
    std::set<int> asked;
    answereach(
        2, [](int) { return true; }, &asked);
    // Started directly with type 1, whose questions look like those of activity 2, the number the
    // script is given.
    EXPECT_EQ(onetoother(1), 0);
    EXPECT_EQ(asked, (std::set<int>{5, 6}));
    EXPECT_EQ(persondata.data[3 * 5 - 1], 0x80);
    EXPECT_EQ(persondata.data[3 * 6 - 1], 0x80);
    shotonfailure("DrillRun_two_word_choice");
}

// A help window over the drill: the question comes back and is still judged right. The
// article and noun questions come back unchanged; the dative options come back in a new
// order, which the script waits for, and are judged by the letter of the new order.
TEST(DrillRun, helpVisitRedrawsTheQuestion)
{
    // sameorder is true where the redrawn question must match the first one cell for cell, and
    // false for the dative, whose choice is drawn anew.
    const struct {
        int16_t activity, diff;
        bool sameorder;
    } cases[] = {{1, 2, true}, {6, 1, true},  {2, 1, true},
                 {8, 2, true}, {7, 1, false}, {7, 2, false}};
    for (const auto &c : cases) {
        freshprogram(4000000 + c.activity);
        loadtestnouns(1, 6);
        persondata.loaded = 1;
        maindata.diff = c.diff;
        std::string before;
        int visits = 0;
        bool given = false;
        // Joins the question line with the three rows below it, so a change in any of them,
        // including the order of the options, makes the text differ.
        auto question = [] {
            return screentext(200, 168, 36, yellow) + screentext(200, 216, 36, yellow) +
                   screentext(200, 248, 36, yellow) + screentext(200, 280, 36, yellow);
        };
        headless::onidle([&] {
            int w = askedword(c.activity);
            if (given || w == 0) return;
            if (visits == 0) before = question();
            // The first visit is made in all cases. For the dative further visits follow while the
            // new draw happens to equal the first one; the limit of 30 keeps the script from going
            // on for ever if the order does not change.
            if (visits == 0 || (!c.sameorder && question() == before && visits < 30)) {
                ++visits;
                clearslate();  // what a help page leaves behind
                // Asks the drill to redraw. Returning without an answer leaves the question open,
                // and the next call of the script finds it restored.
                maindata.screenfix = 1;
                return;
            }
            if (c.sameorder) {
                EXPECT_EQ(question(), before) << c.activity;
            }
            given = true;
            answer(c.activity, w, true);
            // Queued behind the answer, Esc ends the drill after this one word. That is why
            // exactly one byte is expected to be 0x80 below.
            headless::key(27);
        });
        EXPECT_EQ(drive(c.activity, "help visit"), 0);
        ASSERT_TRUE(given) << c.activity;
        // The drill must have taken the redraw request back, or it would still be pending for the
        // next screen.
        EXPECT_EQ(maindata.screenfix, 0);
        if (!c.sameorder) {
            EXPECT_LT(visits, 30) << "the dative order is drawn anew";
        }
        int rightbytes = 0;
        for (int w = 1; w <= 6; ++w)
            rightbytes += persondata.data[historyindex(c.activity, w)] == 0x80;
        EXPECT_EQ(rightbytes, 1) << c.activity << " format " << c.diff;
        shotonfailure("DrillRun_help_" + std::to_string(c.activity) + std::to_string(c.diff));
    }
}

TEST(DrillRun, pendingRedrawAtTheStartShowsEmptyFigures)
{
    // The request is set before the drill begins, so the redraw comes when nothing has been
    // answered yet and the figures have no division by an answered count to show.
    freshprogram();
    loadtestnouns(1, 5);
    persondata.loaded = 1;
    maindata.screenfix = 1;
    bool seen = false;
    headless::onidle([&] {
        // The poll reads the keys and the mouse before it looks at the redraw request, so
        // the figures are there once the request has been taken.
        if (seen || maindata.screenfix != 0) return;
        seen = true;
        // Three cells are read so that digits left behind a short figure would be noticed.
        EXPECT_EQ(screentext(558, 450, 3, 15), "0  ");
        EXPECT_EQ(screentext(231, 400, 3, 15), "0  ");
        EXPECT_EQ(screentext(231, 444, 3, 15), "5  ");
        EXPECT_EQ(headless::count(573, 155, 576, 355, 12), 0) << "no red in the tube";
        headless::key(27);
    });
    EXPECT_EQ(doart(), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(maindata.screenfix, 0);
}

// ---- Repeating the missed words, and review ----

namespace {

// What a drill asked, round by round, and how often it offered the missed words again.
struct roundlog {
    // Starts with one empty round, so the script can add to the last round before any offer has
    // been made.
    std::vector<std::vector<int>> asked{{}};
    int offers = 0;
};

// Runs the drill of `activity`, answering word w of round r (1, 2, ...) right when
// right(w, r) says so; at the k-th offer, reply(k) queues the student's reply.
int16_t driverounds(int16_t activity, std::function<bool(int, int)> right,
                    std::function<void(int)> reply, roundlog *log, const std::string &what)
{
    // The callback is stored as a copy and captures by value, so the flag lives behind a shared
    // pointer. It marks an offer as handled while the window stays up, and is cleared when the
    // next question appears.
    auto offered = std::make_shared<bool>(false);
    headless::onidle([=] {
        if (repeatoffered()) {
            if (!*offered) {
                *offered = true;
                ++log->offers;
                // A new round is opened at the offer, before the reply is known. After a declined
                // offer the log therefore ends with an empty round.
                log->asked.emplace_back();
                reply(log->offers);
            }
            return;
        }
        int w = askedword(activity);
        if (w == 0) return;
        *offered = false;
        auto &round = log->asked.back();
        // A question stays on screen through several calls, so a word already noted in this round
        // is passed over. The same word can be asked again in a later round, which has its own
        // list.
        if (std::find(round.begin(), round.end(), w) != round.end()) return;
        round.push_back(w);
        // The number of lists is the current round, counted from 1. The caller's rule runs while
        // the question is on screen and may read the screen itself.
        answer(activity, w, right(w, int(log->asked.size())));
    });
    return drive(activity, what);
}

// Drops the order, for rounds in which any order will do. Duplicates vanish as well, so a test
// that cares about them checks the size of the list separately.
std::set<int> asset(const std::vector<int> &v)
{
    return {v.begin(), v.end()};
}

void drillsession(int16_t lessons, int16_t perlesson, int16_t activity, int16_t diff)
{
    // Resets the program first; the table, the format and lesson 1 as the range are then set for
    // the test.
    freshprogram(5000000 + activity * 10 + diff);
    loadtestnouns(lessons, perlesson);
    persondata.loaded = 1;
    maindata.activity = activity;
    maindata.diff = diff;
    maindata.start = 1;
    maindata.end = 1;
}

}  // namespace

TEST(DrillRepeat, ThreeMissedAreAskedAgainUntilAllAreRight)
{
    for (int16_t activity : {1, 3, 7}) {
        for (int16_t diff : {0, 1, 2}) {
            SCOPED_TRACE("activity " + std::to_string(activity) + " format " +
                         std::to_string(diff));
            drillsession(1, 8, activity, diff);
            // Starting from a byte with all bits set makes a wrong answer visible, since from 0 it
            // would leave no trace.
            for (int w = 1; w <= 8; ++w) persondata.data[historyindex(activity, w)] = 0xFF;
            roundlog log;
            // Round 1 misses 2, 5 and 7; round 2 misses 5 again; round 3 gets it right.
            auto right = [](int w, int round) {
                if (round == 1) return w != 2 && w != 5 && w != 7;
                return w != 5 || round == 3;
            };
            EXPECT_EQ(driverounds(
                          activity, right, [](int) { headless::key('y'); }, &log, "repeat"),
                      0);
            ASSERT_EQ(log.asked.size(), 3u);
            EXPECT_EQ(asset(log.asked[0]), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
            EXPECT_EQ(log.asked[1].size(), 3u) << "each missed word once";
            EXPECT_EQ(asset(log.asked[1]), (std::set<int>{2, 5, 7}));
            EXPECT_EQ(log.asked[2], std::vector<int>{5});
            EXPECT_EQ(log.offers, 2) << "no offer once all are right";
            // Every answer went into the history: wrong, right / wrong, wrong, right.
            for (int w = 1; w <= 8; ++w) {
                // An answer shifts the byte right and enters at the top bit. Wrong turns 0xFF into
                // 0x7F, then right gives 0xBF. Word 5 goes 0xFF, 0x7F, 0x3F and with the last
                // right answer 0x9F.
                int want = w == 5 ? 0x9F : (w == 2 || w == 7) ? 0xBF : 0xFF;
                EXPECT_EQ(persondata.data[historyindex(activity, w)], want) << "word " << w;
            }
            // The meter is that of the last round: one word, all right.
            EXPECT_TRUE(showstext(558, 450, "100", 15));
            EXPECT_TRUE(showstext(231, 400, "100", 15));
            EXPECT_TRUE(showstext(231, 444, "0  ", 15));
            shotonfailure("DrillRepeat_three_" + std::to_string(activity) + std::to_string(diff));
        }
    }
}

TEST(DrillRepeat, TheOfferShowsTheCountAndTakesItsKeysAndButtons)
{
    // A box counts when the button is pressed and released on it; either half alone leaves the
    // offer waiting, which the following n shows. Stopping at the offer gives 0, because the drill
    // itself is finished, while TOPIC and F2 are passed to the caller as 1002.
    const struct {
        const char *what;
        std::function<void()> reply;
        bool again;
        int16_t result;
    } cases[] = {
        {"Y", [] { headless::key('Y'); }, true, 0},
        {"y", [] { headless::key('y'); }, true, 0},
        {"Enter", [] { headless::key('\r'); }, true, 0},
        {"the YES box", [] { headless::click(250, 258); }, true, 0},
        {"YES pressed, released off it: forgotten, then N",
         [] {
             headless::press(250, 258);
             headless::release(600, 470);
             headless::key('n');
         },
         false, 0},
        {"pressed beside YES, released on it, then N",
         [] {
             headless::press(250, 300);
             headless::release(250, 258);
             headless::key('n');
         },
         false, 0},
        {"N", [] { headless::key('N'); }, false, 0},
        {"n", [] { headless::key('n'); }, false, 0},
        {"Esc", [] { headless::key(27); }, false, 0},
        {"the NO box", [] { headless::click(390, 258); }, false, 0},
        {"other keys wait",
         [] {
             headless::type("x q");
             headless::ext(72);
             headless::key('n');
         },
         false, 0},
        {"STOP", [] { headless::click(600, 30); }, false, 0},
        {"F10", [] { headless::ext(68); }, false, 0},
        {"TOPIC is handed on", [] { headless::click(96, 30); }, false, 1002},
        {"F2 is handed on", [] { headless::ext(60); }, false, 1002},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        drillsession(1, 3, 1, 1);
        std::string count;
        roundlog log;
        // Word 2 is missed in the first round and right afterwards, so its byte shows whether a
        // second round took place.
        auto right = [](int w, int round) { return w != 2 || round > 1; };
        auto reply = [&](int) {
            // Read before the reply is queued, while the window is still up. The 31 and 33 cells
            // include the blanks behind the text, so leftovers of a longer wording would fail.
            count = screentext(185, 162, 31, 4) + "|" + screentext(185, 178, 33, 4);
            c.reply();
        };
        EXPECT_EQ(driverounds(1, right, reply, &log, c.what), c.result);
        EXPECT_EQ(count, "     You missed 1 word in this |drill.  Do you want to drill it  ");
        EXPECT_EQ(log.offers, 1);
        // The log has two rounds even when the offer was declined, so the content of the second
        // one makes the difference.
        EXPECT_EQ(log.asked.size() == 2 && log.asked[1] == std::vector<int>{2}, c.again);
        EXPECT_EQ(persondata.data[1 * 3 + 1], c.again ? 0x80 : 0) << "word 2's article byte";
        shotonfailure(std::string("DrillRepeat_offer_") + c.what);
    }
}

TEST(DrillRepeat, HelpOverTheOfferAndInsideTheRepeatRound)
{
    drillsession(1, 6, 2, 1);
    for (int w = 1; w <= 6; ++w) persondata.data[3 * w - 1] = 0xFF;
    roundlog log;
    // Steps of the script: 0 first round up to the offer, 1 help page over the offer, 2 offer back
    // again, 3 offer accepted, 4 first repeat question covered and awaiting its redraw, 5
    // remaining questions. Each step checks the screen before it queues the key that leads on.
    int phase = 0;
    bool helpshown = false, figures = false, behind = false;
    auto right = [](int w, int round) { return round > 1 || w > 3; };
    headless::onidle([&] {
        if (phase == 0 && repeatoffered()) {
            phase = 1;
            headless::ext(67);  // F9: the window's help page
            return;
        }
        if (phase == 1) {
            helpshown = showstext(209, 80, "     You answered some of the words of this", 4);
            phase = 2;
            headless::key(27);  // Exit Help: the offer comes back
            return;
        }
        if (phase == 2 && repeatoffered()) {
            // The drill screen is back behind the window: the meter's blue column and the
            // green progress panel.
            behind = headless::count(505, 70, 635, 400, 1) > 10000 &&
                     headless::count(165, 365, 495, 475, 2) > 10000;
            phase = 3;
            headless::key('y');
            return;
        }
        int w = askedword(2);
        // While the help page and the offer are being handled no word may be answered. In phase 0
        // the first round is played here.
        if (w == 0 || phase < 3) {
            if (phase == 0 && w != 0) {
                auto &round = log.asked.back();
                if (std::find(round.begin(), round.end(), w) == round.end()) {
                    round.push_back(w);
                    answer(2, w, right(w, 1));
                }
            }
            return;
        }
        if (phase == 3) {
            // First question of the repeat round: a help window covers it, then it comes back
            // with the figures of the round (3 words, none answered).
            phase = 4;
            // This script opens the second round at its first question instead of at the offer.
            log.asked.emplace_back();
            clearslate();
            maindata.screenfix = 1;
            return;
        }
        if (phase == 4) {
            // Read before the word is answered. Figures carried over from the first round would
            // show 0 remaining and 50 % correct.
            figures = showstext(231, 444, "3  ", 15) && showstext(558, 450, "0  ", 15);
            phase = 5;
        }
        auto &round = log.asked.back();
        if (std::find(round.begin(), round.end(), w) != round.end()) return;
        round.push_back(w);
        answer(2, w, true);
    });
    EXPECT_EQ(drive(2, "help"), 0);
    EXPECT_TRUE(helpshown) << "F9 over the offer shows its help page";
    EXPECT_TRUE(behind) << "Exit Help brings back the drill screen behind the offer";
    EXPECT_TRUE(figures) << "the redraw shows the repeat round's own figures";
    ASSERT_EQ(log.asked.size(), 2u);
    EXPECT_EQ(asset(log.asked[1]), (std::set<int>{1, 2, 3}));
    // Words 1 to 3 were wrong and then right: 0xFF, 0x7F, 0xBF. The others were right once and
    // keep all their bits.
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(persondata.data[3 * w - 1], w <= 3 ? 0xBF : 0xFF) << w;
    shotonfailure("DrillRepeat_help");
}

TEST(DrillRepeat, StoppedDrillsOfferNothingAndAStoppedRoundKeepsItsAnswers)
{
    // Stopped in the first round: no offer, whatever was missed.
    drillsession(1, 4, 1, 1);
    roundlog log;
    int answered = 0;
    headless::onidle([&] {
        if (repeatoffered()) {
            ++log.offers;
            headless::key('n');
            return;
        }
        int w = askedword(1);
        if (w == 0 || std::count(log.asked[0].begin(), log.asked[0].end(), w)) return;
        // Noted before it is known whether the question will be answered, so the one at which the
        // drill is stopped is in the list too.
        log.asked[0].push_back(w);
        // Two wrong answers have been given by now, so there would be words to offer if stopping
        // did not prevent it.
        if (++answered == 3) {
            headless::click(600, 30);  // STOP
            return;
        }
        answer(1, w, false);
    });
    EXPECT_EQ(drive(1, "stop"), 1010);
    EXPECT_EQ(log.offers, 0);

    // Stopped midway through a repeat round: what was answered there is kept.
    drillsession(1, 4, 1, 1);
    roundlog log2;
    int inround = 0;
    auto right = [](int, int round) { return round > 1; };
    // Removes the first script, which refers to the first log and counter, before the second part
    // installs its own.
    headless::onidle(nullptr);
    auto offered = std::make_shared<bool>(false);
    headless::onidle([&, offered] {
        if (repeatoffered()) {
            if (!*offered) {
                *offered = true;
                ++log2.offers;
                log2.asked.emplace_back();
                headless::key('y');
            }
            return;
        }
        int w = askedword(1);
        if (w == 0) return;
        auto &round = log2.asked.back();
        if (std::find(round.begin(), round.end(), w) != round.end()) return;
        round.push_back(w);
        // The third question of the repeat round gets Esc instead of an answer, which leaves two
        // answered and two open.
        if (log2.asked.size() == 2 && ++inround == 3) {
            headless::key(27);
            return;
        }
        answer(1, w, right(w, int(log2.asked.size())));
    });
    EXPECT_EQ(drive(1, "stop in the repeat round"), 0);
    EXPECT_EQ(log2.offers, 1);
    ASSERT_EQ(log2.asked.size(), 2u);
    int rights = 0, wrongs = 0;
    for (int w = 1; w <= 4; ++w) {
        // All four were wrong in the first round and stood at 0. The two answered again became
        // 0x80, and the other two stay at 0.
        rights += persondata.data[3 * w - 2] == 0x80;
        wrongs += persondata.data[3 * w - 2] == 0x00;
    }
    EXPECT_EQ(rights, 2) << "the two answered in the repeat round";
    EXPECT_EQ(wrongs, 2) << "the rest keep their wrong answer";
}

TEST(DrillRepeat, OneWordRangeAndAMultipleChoiceRoundOfOneWord)
{
    // One word, missed, asked again.
    onewordsession({2, "Frau", "woman", "Frauen", ""}, 0);
    roundlog log;
    auto right = [](int, int round) { return round > 1; };
    // The repeat round has to work even though the range and the list of missed words are the same
    // single word.
    EXPECT_EQ(driverounds(
                  1, right, [](int) { headless::key('y'); }, &log, "one word"),
              0);
    ASSERT_EQ(log.asked.size(), 2u);
    EXPECT_EQ(log.asked[1], std::vector<int>{1});
    EXPECT_EQ(persondata.data[1], 0x80);

    // Multiple choice with one word left: three different options, the right one among them.
    drillsession(1, 7, 2, 1);
    roundlog log2;
    std::set<std::string> options;
    // Misses word 4 alone, so the second round consists of one question.
    auto right2 = [](int w, int round) { return round > 1 || w != 4; };
    auto reply = [&](int) { headless::key('y'); };
    headless::onidle(nullptr);
    EXPECT_EQ(driverounds(
                  2,
                  [&](int w, int round) {
                      // driverounds calls this while the question is on screen, so the option rows
                      // can be read here. Round 1 is left out because its options would mix into
                      // the set.
                      if (round > 1)
                          for (int y : {216, 248, 280}) options.insert(optionat(2, y));
                      return right2(w, round);
                  },
                  reply, &log2, "one-word choice"),
              0);
    ASSERT_EQ(log2.asked.size(), 2u);
    EXPECT_EQ(log2.asked[1], std::vector<int>{4});
    // The set drops equal texts, so three entries mean three different options, although the round
    // itself has one word to draw from.
    EXPECT_EQ(options.size(), 3u);
    EXPECT_EQ(options.count(datatree[4].english), 1u);
}

TEST(DrillReview, AsksTheWordsDueLowestRecallFirstAndMovesTheirStates)
{
    drillsession(1, 6, 1, 1);
    prefs.review = 1;
    const int32_t day = today();
    // Reviewed ten days ago: words 2, 5 and 3 are due (lowest recall first), 4 is not, 1 and 6
    // were never answered; a noun state of word 4 is no matter to an article drill.
    persondata.memory[3 * 2 - 2] = {5, 1, day - 10};
    // The states lie at the same indexes as the history bytes. The middle value is the stability:
    // after the same ten days a lower one means a lower recall, so 1, 3 and 6 give the order 2, 5,
    // 3.
    persondata.memory[3 * 5 - 2] = {5, 3, day - 10};
    persondata.memory[3 * 3 - 2] = {5, 6, day - 10};
    persondata.memory[3 * 4 - 2] = {5, 40, day - 10};
    persondata.memory[3 * 4 - 1] = {5, 1, day - 10};
    // Copied, because the drill overwrites the state and the old values are needed for the
    // expected result.
    const memorystate before = persondata.memory[3 * 2 - 2];
    roundlog log;
    EXPECT_EQ(driverounds(
                  1, [](int, int) { return true; }, [](int) {}, &log, "review"),
              0);
    // Compared as lists, since here the order in which the words come matters.
    EXPECT_EQ(log.asked[0], (std::vector<int>{2, 5, 3}));
    EXPECT_EQ(log.offers, 0);
    EXPECT_TRUE(showstext(231, 400, "100", 15)) << "the meter counts the three";
    const memorystate &after = persondata.memory[3 * 2 - 2];
    EXPECT_EQ(after.lastday, day);
    EXPECT_DOUBLE_EQ(after.stability,
                     fsrsnext({before.difficulty, before.stability}, 10, gradegood).stability);
    EXPECT_EQ(persondata.memory[3 * 4 - 2].lastday, day - 10) << "a word not due is not asked";
    // Word 1 had no state and was not asked, so its stability is still 0.
    EXPECT_EQ(persondata.memory[3 * 1 - 2].stability, 0);
    shotonfailure("DrillReview_order");
}

TEST(DrillReview, AllWordsGiveEveryAnsweredWordAState)
{
    drillsession(1, 3, 2, 1);
    prefs.review = 0;
    roundlog log;
    // Word 2 is missed and the offer declined, so each word gets exactly one grade.
    EXPECT_EQ(driverounds(
                  2, [](int w, int) { return w != 2; }, [](int) { headless::key('n'); }, &log,
                  "all words"),
              0);
    const int32_t day = today();
    for (int w = 1; w <= 3; ++w) {
        const memorystate &m = persondata.memory[3 * w - 1];
        EXPECT_EQ(m.lastday, day) << w;
        // An answered word without a state begins from an empty one with no days elapsed; the
        // missed word is graded gradeagain and the others gradegood.
        EXPECT_DOUBLE_EQ(m.stability, fsrsnext({}, 0, w == 2 ? gradeagain : gradegood).stability);
        EXPECT_EQ(persondata.memory[3 * w - 2].stability, 0) << "the article area is untouched";
    }
}

TEST(DrillReview, NothingDueSaysWhenTheNextWordsAre)
{
    const struct {
        int scheduled;  // words with a state: due tomorrow
        const char *lines[3];
    } cases[] = {
        {0,
         {"   No word of these lessons is due", "for review yet.  Drill them first",
          "with WORDS set to ALL in the"}},
        {1, {"   No word of these lessons is due", "for review today.", "Next: tomorrow, 1 word"}},
        {3, {"   No word of these lessons is due", "for review today.", "Next: tomorrow, 3 words"}},
    };
    for (const auto &c : cases) {
        // Enter, Esc and a click on the box each close the message, and the session is built anew
        // for each of them.
        for (auto input : std::vector<std::function<void()>>{[] { headless::key('\r'); },
                                                             [] { headless::key(27); },
                                                             [] { headless::click(320, 258); }}) {
            drillsession(1, 3, 4, 0);
            prefs.review = 1;
            const int32_t day = today();
            // Answered today with a low stability, which makes the word due tomorrow and not yet
            // in this drill. Activity 4 uses the third entry of a word.
            for (int w = 1; w <= c.scheduled; ++w) persondata.memory[3 * w] = {5, 0.5, day};
            // A recognisable value that any recorded answer would shift, so an unchanged byte
            // proves that nothing was recorded.
            for (int w = 1; w <= 3; ++w) persondata.data[3 * w] = 0xE0;
            bool shown = false;
            int questions = 0;
            headless::onidle([&] {
                if (shown) return;
                shown = true;
                // The lines lie 16 pixels apart. If one does not match, shown falls back to false,
                // no input is given and the script looks again at its next call.
                for (int i = 0; i < 3; ++i)
                    shown = shown && showstext(185, 162 + 16 * i, c.lines[i], 4);
                // Counted while the message is still up, because the window could otherwise be
                // gone before the question area is examined.
                questions = headless::count(161, 68, 499, 149, yellow);
                if (shown) input();
            });
            EXPECT_EQ(drive(4, "nothing due"), 0);
            EXPECT_TRUE(shown) << c.lines[2];
            EXPECT_EQ(questions, 0) << "no question is drawn";
            for (int w = 1; w <= 3; ++w) EXPECT_EQ(persondata.data[3 * w], 0xE0);
            shotonfailure("DrillReview_nothing");
        }
    }
}
