// Spoken German: what the drills say after each answer (written down by the headless voice),
// when they stay silent, the Ctrl+P switch with its mark and preference, and a real rendering
// by the synthesiser.
#include "speech/speech.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/voice.h"
#include "program/mainloop.h"
#include "screens/drill/drills.h"
#include "screens/help/help.h"
#include "screens/menus/menus.h"
#include "storage/settings/settings.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"
#include "ui/panel/panel.h"

namespace {

using strings = std::vector<std::string>;

// Nouns in the noun table's code page 437: ä 132, ß 225.
struct noun {
    uint8_t art;
    const char *noun, *english, *plural, *special;
};
const noun junge{1, "Junge", "boy", "Jungen", "n"};  // weak: takes n in every case
const noun katze{2, "Katze", "cat", "Katzen", ""};
const noun maedchen{3,
                    "M\x84"
                    "dchen",
                    "girl",
                    "M\x84"
                    "dchen",
                    ""};
const noun strasse{2,
                   "Stra\xe1"
                   "e",
                   "street",
                   "Stra\xe1"
                   "en",
                   ""};
const noun baum{1, "Baum", "tree",
                "B\x84"
                "ume",
                ""};  // plural dative adds n

int16_t startdrill(int16_t activity)
{
    maindata.activity = activity;
    return rundrill();
}

// A one-word True / False drill of `activity` about `n`, answered with `answer`.
void oneanswer(int16_t activity, const noun &n, uint8_t answer = 't')
{
    addnoun(true, 1, n.art, n.noun, n.english, n.plural, n.special);
    persondata.loaded = 1;
    maindata.start = maindata.end = 1;
    maindata.diff = 2;
    maindata.activity = activity;
    headless::key(answer);
    headless::key('n');  // a wrong answer: no second round
    EXPECT_EQ(startdrill(activity), 0);
}

// Whether the loudspeaker mark shows sound waves (on) or a cross (off), on any ground.
bool markon()
{
    return headless::count(617, 449, 625, 466, 14) > 0 && headless::pixel(622, 457) != 14;
}
bool markoff()
{
    return headless::pixel(622, 457) == 14;
}

std::string filetext(const char *path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// What the mark showed around two presses of Ctrl+P.
struct markreads {
    bool onfirst = false, offafter = false, onagain = false;
};

// Idle steps that read the mark, press Ctrl+P, read it crossed (and call `whileoff`), press
// Ctrl+P again and read it back on; then Esc, and `later` on every idle after.
std::function<void()> switchtwice(markreads &r, std::function<void()> whileoff,
                                  std::function<void()> later)
{
    return [&r, whileoff, later, step = 0]() mutable {
        switch (step++) {
            case 0:
                r.onfirst = markon();
                headless::key(speechkey);
                break;
            case 1:
                r.offafter = markoff();
                if (whileoff) whileoff();
                headless::key(speechkey);
                break;
            case 2:
                r.onagain = markon();
                headless::key(27);
                break;
            default:
                later();
                break;
        }
    };
}

}  // namespace

TEST(Speech, eachDrillSaysTheRightGermanForm)
{
    const struct {
        int16_t activity;
        const noun &n;
        const char *said;
    } cases[] = {
        {1, junge, "der Junge"},
        {6, junge, "den Jungen"},
        {7, junge, "dem Jungen"},
        {4, junge, "die Jungen"},
        {8, junge, "den Jungen"},
        {5, katze, "die Katze"},
        {6, katze, "die Katze"},
        {7, katze, "der Katze"},
        {8, katze, "den Katzen"},
        {1, maedchen,
         "das M\xc3\xa4"
         "dchen"},
        {7, maedchen,
         "dem M\xc3\xa4"
         "dchen"},
        {3, maedchen,
         "das M\xc3\xa4"
         "dchen"},
        {8, maedchen,
         "den M\xc3\xa4"
         "dchen"},
        {2, strasse,
         "die Stra\xc3\x9f"
         "e"},
        {4, strasse,
         "die Stra\xc3\x9f"
         "en"},
        {2, baum, "der Baum"},
        {3, baum, "der Baum"},
        {8, baum,
         "den B\xc3\xa4"
         "umen"},
    };
    for (const auto &c : cases) {
        freshprogram();
        headless::audiodevice(true);
        oneanswer(c.activity, c.n);
        EXPECT_EQ(headless::spoken(), strings({c.said})) << c.activity << " " << c.n.english;
    }
}

TEST(Speech, wrongAnswersHearTheRightFormAndEachQuestionStartsSilent)
{
    freshprogram();
    headless::audiodevice(true);
    oneanswer(6, junge, 'x');  // no answer at all in True / False: judged wrong
    EXPECT_EQ(headless::spoken(), strings({"den Jungen"}));
    EXPECT_EQ(persondata.data[1], 0);

    // Two words: each answer says its word, and the feedback cuts it before the next question.
    freshprogram();
    headless::audiodevice(true);
    addnoun(true, 1, katze.art, katze.noun, katze.english, katze.plural);
    addnoun(false, 1, baum.art, baum.noun, baum.english, baum.plural);
    persondata.loaded = 1;
    maindata.start = maindata.end = 1;
    maindata.diff = 2;
    int cutsbefore = -1;
    headless::onidle([&] {
        if (headless::spoken().size() == 1 && cutsbefore < 0) cutsbefore = headless::voicecuts();
        // 't' for each statement; 'n' declines the offer to drill a missed word again.
        headless::key(showstext(185, 162, "     You missed", 4) ? 'n' : 't');
    });
    EXPECT_EQ(doart(), 0);
    headless::onidle(nullptr);
    const strings said = headless::spoken();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0], said[1]);
    // Between the first word and the second question the feedback has cut the voice.
    EXPECT_GT(cutsbefore, 1);
}

TEST(Speech, noSoundDeviceMeansSilenceWithoutAWord)
{
    freshprogram();
    headless::audiodevice(false);
    oneanswer(1, maedchen);
    EXPECT_TRUE(headless::spoken().empty());
    EXPECT_FALSE(speechon());
    EXPECT_EQ(prefs.speech, -1) << "no device is no choice of the student's";

    // Switched off: silent even with a device.
    freshprogram();
    headless::audiodevice(true);
    prefs.speech = 0;
    oneanswer(1, maedchen);
    EXPECT_TRUE(headless::spoken().empty());
}

using SpeechSwitch = SessionsFolder;

TEST_F(SpeechSwitch, ctrlPSwitchesOnEveryScreenShowsTheMarkAndIsKept)
{
    headless::audiodevice(true);
    persondata.loaded = 22;
    std::strcpy(persondata.fname, "Anna");
    markreads r;
    std::string saved;
    // The save prompt after Esc: do not save.
    headless::onidle(switchtwice(
        r, [&] { saved = filetext(prefsfile); }, [] { headless::key('n'); }));
    EXPECT_EQ(mainloop(), 0);
    headless::onidle(nullptr);
    EXPECT_TRUE(r.onfirst) << "speech is on before the first word: nothing has failed yet";
    EXPECT_TRUE(r.offafter);
    EXPECT_TRUE(r.onagain);
    EXPECT_NE(saved.find("speech=0"), std::string::npos) << saved;
    EXPECT_NE(filetext(prefsfile).find("speech=1"), std::string::npos);
    EXPECT_TRUE(headless::spoken().empty()) << "a switch says nothing";

    // Inside a Multiple choice drill Ctrl+P is no answer: the drill takes the next key.
    freshprogram();
    headless::audiodevice(true);
    prefs.speech = 1;
    addnoun(true, 1, 1, "Hund", "dog", "Hunde");
    addnoun(false, 1, 1, "Baum", "tree", "B\x84ume");
    addnoun(false, 1, 1, "Tisch", "table", "Tische");
    persondata.loaded = 1;
    maindata.start = maindata.end = 1;
    maindata.diff = 1;
    headless::onidle([n = 0]() mutable { headless::key(n++ == 0 ? speechkey : 'a'); });
    EXPECT_EQ(doart(), 0);
    headless::onidle(nullptr);
    EXPECT_EQ(prefs.speech, 0);
    EXPECT_TRUE(headless::spoken().empty()) << "switched off before the first answer";
    int answered = 0;
    for (int w = 1; w <= 3; ++w) answered += persondata.data[3 * w - 2] != 0;
    EXPECT_EQ(answered, 3) << "every answer after Ctrl+P was A, the right one of der nouns";
}

// The mark follows Ctrl+P at once wherever the student is: on a help page, in a menu's list,
// in a drill, and on the start screen with no session; each screen below is left with Esc.
TEST_F(SpeechSwitch, theMarkFollowsTheSwitchOnEveryScreen)
{
    struct screen {
        const char *name;
        bool session;
        std::function<void()> run;
    };
    const screen screens[] = {
        {"help page", true, [] { help(); }},
        {"lesson menu", true, [] { doctrl3(); }},
        {"system menu", true, [] { doctrl1(); }},
        {"drill", true, [] { doart(); }},
        {"help page without a session", false, [] { help(); }},
    };
    for (const screen &sc : screens) {
        SCOPED_TRACE(sc.name);
        freshprogram();
        headless::audiodevice(true);
        prefs.speech = 1;
        addnoun(true, 1, 1, "Hund", "dog", "Hunde");
        persondata.loaded = sc.session ? 1 : 0;
        maindata.start = maindata.end = 1;
        maindata.diff = 0;
        speechinit();
        showdata();
        markreads r;
        headless::onidle(switchtwice(r, nullptr, [] { headless::key(27); }));
        sc.run();
        headless::onidle(nullptr);
        EXPECT_TRUE(r.onfirst);
        EXPECT_TRUE(r.offafter);
        EXPECT_TRUE(r.onagain);
    }
}

// With no sound device the mark is crossed from the start, before any drill tried to speak.
TEST_F(SpeechSwitch, noSoundDeviceCrossesTheMarkFromTheStart)
{
    freshprogram();
    headless::audiodevice(false);
    prefs.speech = 1;
    bool crossed = false;
    headless::onidle([&, step = 0]() mutable {
        if (step++ == 0) {
            crossed = markoff();
            headless::key(27);
        } else {
            headless::key('n');
        }
    });
    EXPECT_EQ(mainloop(), 0);
    headless::onidle(nullptr);
    EXPECT_TRUE(crossed);
    EXPECT_EQ(prefs.speech, 1) << "no device is no choice of the student's";
}

TEST(SpeechSwitchKey, onlyTheKeyByteSwitchesNeverAScanCode)
{
    freshprogram();
    static int switched = 0;
    switched = 0;
    keyswitch(speechkey, [] { ++switched; });
    headless::ext(16);         // Alt+Q: 0 and scan code 16, a key of its own
    headless::key(speechkey);  // Ctrl+P
    headless::key('a');
    std::vector<int> got;
    for (int poll = 0; poll < 10; ++poll)
        if (kbhit()) got.push_back(getch());
    EXPECT_EQ(got, std::vector<int>({0, 16, 'a'}));
    EXPECT_EQ(switched, 1);
    speechinit();
}
