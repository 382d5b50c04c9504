// The main loop: press, slide and release on the control panel, function keys, Esc, the
// hand-back from drills, the save prompt at quitting, and the start-up failure paths.
#include "program/mainloop.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "storage/nouns/nounfile.h"
#include "storage/sessions/verifier.h"
#include "support/fixtures.h"
#include "support/memscan.h"
#include "support/screentext.h"
#include "support/shot.h"
#include "ui/draw/icons.h"

namespace fs = std::filesystem;

namespace {

// True when the stored image is on the screen with its top left corner at (x, y).
bool imageshown(const uint8_t *image, int x, int y)
{
    if (image == nullptr) return false;
    const int w = image[0] + 256 * image[1] + 1, h = image[2] + 256 * image[3] + 1;
    const int bytes = (w + 7) / 8;
    const uint8_t *row = image + 4;
    for (int r = 0; r < h; r++, row += 4 * bytes)
        for (int k = 0; k < w; k++) {
            int colour = 0;
            for (int plane = 0; plane < 4; plane++)
                if (row[plane * bytes + k / 8] & (0x80 >> (k % 8))) colour |= 8 >> plane;
            if (headless::pixel(x + k, y + r) != colour) return false;
        }
    return true;
}

// START/STOP shows STOP (released or pressed) while a drill or the graph browser runs.
bool stopshown()
{
    return imageshown(iconimage(11), 579, 3) || imageshown(iconimage(11), 580, 4);
}

// Where the program is waiting when the input runs dry, told by the help context, the menu
// flag, the STOP picture and whether a help window covers the slate. (The main loop brings
// the help context up to date only after its first poll, so the context alone is not enough.)
std::string scene()
{
    const bool page = headless::pixel(201, 100) == 15 && headless::pixel(203, 100) == 7;
    if (maindata.area == -1 && page) return "saveprompt";
    if (ifctrl == 1) return "menu";
    if (maindata.area == 6 && stopshown()) return page ? "graphhelp" : "graphs";
    if (maindata.area >= 10 && stopshown()) return page ? "drillhelp" : "drill";
    if (page) return "help" + std::to_string(maindata.area);
    return "main";
}

// Centre of control-panel position n.
int panelx(int n)
{
    return 64 * (n - 1) + 30;
}
constexpr int panely = 30;

// A pixel on the slate that only a repaint wipes.
constexpr int markx = 620, marky = 460;

class MainLoop : public ::testing::Test {
   protected:
    // One entry per idle poll: what to queue next. When they run out, Esc unwinds every loop
    // (and 'n' declines the save prompt).
    std::vector<std::function<void()>> steps;
    // The scene seen at every idle poll.
    std::vector<std::string> scenes;
    fs::path workdir, olddir;

    void SetUp() override
    {
        freshprogram();
        loadtestnouns(3, 4);
        // Session files go to the working directory: give each test its own.
        olddir = fs::current_path();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        workdir = fs::path(ZENDRILL_BINARY_DIR) / "mainloop-work" / info->name();
        fs::remove_all(workdir);
        fs::create_directories(workdir);
        fs::current_path(workdir);
    }
    void TearDown() override
    {
        headless::onidle({});
        fs::current_path(olddir);
        fs::remove_all(workdir);
        if (!HasFailure()) return;
        const char *dir = std::getenv("ZENDRILL_FAIL_DIR");
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        savescreen(std::string(dir ? dir : ".") + "/" + info->test_suite_name() + "." +
                   info->name() + ".png");
    }

    void opensession()
    {
        persondata.loaded = 22;
        std::strcpy(persondata.fname, "Anna");
        std::strcpy(persondata.lname, "Becker");
        std::strcpy(persondata.clas, "9c");
    }

    // Installs the script and the recorder; returns the idle callback.
    std::function<void()> recorder()
    {
        return [this, next = size_t(0), extra = 0]() mutable {
            const std::string s = scene();
            scenes.push_back(s);
            if (next < steps.size()) {
                steps[next++]();
                return;
            }
            if (++extra > 12)
                throw std::runtime_error("the loops do not unwind on Esc: " +
                                         ::testing::PrintToString(scenes));
            headless::key(s == "saveprompt" ? 'n' : 27);
        };
    }

    int16_t run()
    {
        headless::onidle(recorder());
        return mainloop();
    }
};

using Scenes = std::vector<std::string>;

// The password the memory tests type, stored only with every byte flipped by `mask`, so the
// test itself never holds it in the clear and finds only the program's copies.
constexpr uint8_t mask = 0x5A;
constexpr uint8_t hiddenpassword[] = {'q' ^ mask, 'Z' ^ mask, '7' ^ mask, 'w' ^ mask,
                                      'K' ^ mask, 'x' ^ mask, '2' ^ mask, 'v' ^ mask};

void typepassword()
{
    for (uint8_t c : hiddenpassword) headless::key(uint8_t(c ^ mask));
    headless::key('\r');
}

int passwordcopies()
{
    return memcopies(hiddenpassword, sizeof hiddenpassword, mask);
}

}  // namespace

TEST_F(MainLoop, EscQuits)
{
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main"}));
}

TEST_F(MainLoop, EscWithASessionOffersToSaveFirst)
{
    opensession();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main", "saveprompt"}));
    EXPECT_FALSE(fs::exists("STU22"));
}

TEST_F(MainLoop, IconsThatNeedASessionShowHowToBegin)
{
    for (int n : {2, 3, 4, 8, 10}) {
        scenes.clear();
        freshprogram();
        steps = {[n] { headless::click(panelx(n), panely); }};
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(scenes, Scenes({"main", "help1", "main"})) << "position " << n;
    }
}

// Clicks and function keys reach the same actions; the banner only repaints.
TEST_F(MainLoop, IconsAndFunctionKeysWithASession)
{
    const struct {
        int position;
        const char *scene;
    } cases[] = {{1, "menu"}, {2, "menu"}, {3, "menu"},   {4, "menu"},  {5, "main"},
                 {6, "main"}, {7, "main"}, {8, "graphs"}, {9, "help2"}, {10, "drill"}};
    for (const auto &c : cases) {
        for (bool bykey : {false, true}) {
            scenes.clear();
            freshprogram();
            loadtestnouns(3, 4);
            opensession();
            const int n = c.position;
            steps = {[n, bykey] {
                putpixel(markx, marky, 13);
                if (bykey) {
                    headless::ext(uint8_t(58 + n));
                } else {
                    headless::click(panelx(n), panely);
                }
            }};
            // A function key is read, then the loop polls once more before the icon fires.
            if (bykey) steps.push_back([] { headless::move(400, 300); });
            EXPECT_EQ(run(), 0);
            const size_t at = bykey ? 2 : 1;
            ASSERT_GT(scenes.size(), at + 1) << n;
            EXPECT_EQ(scenes[at], c.scene) << "position " << n << (bykey ? " by key" : " by click");
            EXPECT_EQ(scenes.back(), "saveprompt");
            EXPECT_EQ(headless::pixel(markx, marky), 0) << "position " << n << ": repainted";
        }
    }
}

// An icon acts only when the button comes up on it: slid onto another icon or off the panel,
// the press is drawn released and forgotten.
TEST_F(MainLoop, SlideToAnotherIconCancelsThePress)
{
    opensession();
    steps = {
        [] { headless::press(panelx(9), panely); },
        [] {
            EXPECT_EQ(headless::pixel(512 + 30, 0), 0) << "HELP drawn pressed";
            headless::move(panelx(10), panely);
        },
        [] {
            EXPECT_EQ(headless::pixel(512 + 30, 0), 0) << "HELP still held";
            EXPECT_EQ(headless::pixel(576 + 30, 0), 7) << "START not pressed";
            headless::release(panelx(10), panely);
        },
        [] {
            EXPECT_EQ(headless::pixel(512 + 30, 0), 7) << "HELP released again";
            EXPECT_EQ(headless::pixel(576 + 30, 0), 7);
        },
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main", "main", "main", "main", "main", "saveprompt"}));
}

TEST_F(MainLoop, ReleaseOffThePanelCancelsThePressedIcon)
{
    opensession();
    steps = {
        [] {
            headless::press(panelx(9), panely);
            headless::move(400, 300);
            headless::move(100, 200);
        },
        [] { headless::release(300, 400); },
        [] { EXPECT_EQ(headless::pixel(512 + 30, 0), 7) << "HELP released again"; },
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main", "main", "main", "main", "saveprompt"}));
}

TEST_F(MainLoop, OnlyTheLeftButtonAlonePresses)
{
    steps = {
        [] {
            headless::move(panelx(9), panely);
            headless::buttons(2);
            headless::buttons(0);
            headless::buttons(3);
            headless::buttons(0);
        },
        [] {
            EXPECT_EQ(headless::pixel(512 + 30, 0), 7) << "HELP not pressed";
            headless::click(panelx(9), panely);
        },
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main", "main", "help1", "main"}));
}

TEST_F(MainLoop, ShiftCtrlAltAndCursorKeysDoNothing)
{
    opensession();
    std::vector<uint8_t> panel;
    steps = {
        [&panel] {
            for (int y = 0; y < 65; y++)
                for (int x = 0; x < 640; x++) panel.push_back(headless::pixel(x, y));
            putpixel(markx, marky, 13);
            for (uint8_t scan : {86, 96, 106, 72, 80, 73, 81}) headless::ext(scan);
        },
        [&panel] {
            std::vector<uint8_t> now;
            for (int y = 0; y < 65; y++)
                for (int x = 0; x < 640; x++) now.push_back(headless::pixel(x, y));
            EXPECT_EQ(now, panel) << "the control panel is unchanged";
            EXPECT_EQ(headless::pixel(markx, marky), 13) << "no repaint";
            // A press on the panel works as usual afterwards.
            headless::click(panelx(9), panely);
        },
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main", "main", "help2", "main", "saveprompt"}));
}

TEST_F(MainLoop, StoppingADrillDoesNotRestartItWhileTheButtonIsHeld)
{
    opensession();
    steps = {
        [] { headless::click(panelx(10), panely); },
        [] { headless::press(panelx(10), panely); },  // STOP, held down
        [] { headless::move(panelx(9), panely); },    // sliding with the button still held
        [] {
            EXPECT_EQ(headless::pixel(512 + 30, 0), 7) << "HELP not pressed while held";
            headless::release(panelx(9), panely);
        },
        [] { headless::click(panelx(10), panely); },
    };
    // STOP held and released on HELP is no click: the drill goes on until STOP is clicked.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main", "drill", "drill", "drill", "drill", "main", "saveprompt"}));
}

TEST_F(MainLoop, IconClickedDuringADrillOpensItsActionDirectly)
{
    const struct {
        int position;
        const char *then;
    } cases[] = {{1, "menu"}, {9, "drillhelp"}, {6, "main"}, {8, "graphs"}};
    for (const auto &c : cases) {
        scenes.clear();
        freshprogram();
        loadtestnouns(3, 4);
        opensession();
        const int n = c.position;
        steps = {[] { headless::click(panelx(10), panely); },
                 [n] { headless::click(panelx(n), panely); }};
        EXPECT_EQ(run(), 0);
        ASSERT_GE(scenes.size(), 3u);
        EXPECT_EQ(scenes[1], "drill");
        // The drill ends at the release; the next scene apart from the start screen is the
        // icon's (the banner has none).
        std::string next = "main";
        for (size_t k = 2; k < scenes.size() && next == "main"; ++k)
            if (scenes[k] != "main" && scenes[k] != "saveprompt") next = scenes[k];
        EXPECT_EQ(next, c.then) << "position " << n << ": " << ::testing::PrintToString(scenes);
    }
}

TEST_F(MainLoop, FunctionKeyDuringADrillOpensItsActionDirectly)
{
    opensession();
    // The handed-back key's icon is carried out as the drill ends, before the main loop looks
    // at the keyboard again.
    steps = {[] { headless::click(panelx(10), panely); }, [] { headless::ext(59); },
             [] { headless::move(400, 300); }};
    EXPECT_EQ(run(), 0);
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[1], "drill");
    EXPECT_EQ(scenes[2], "menu") << ::testing::PrintToString(scenes);
}

TEST_F(MainLoop, FailedSaveAtQuittingGoesBackToTheMainLoop)
{
    opensession();
    fs::create_directory("STU22");  // a folder in the way: the session file cannot be written
    steps = {[] { headless::key(27); }, [] { headless::key('y'); }};
    EXPECT_EQ(run(), 0);
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[1], "saveprompt") << ::testing::PrintToString(scenes);
    EXPECT_EQ(scenes[2], "main") << "the student can try again";
    EXPECT_EQ(persondata.loaded, 22);
    EXPECT_TRUE(showstext(82 - 16, 385, "Anna", 15)) << "the session is still shown";
}

// Start-up runs in a working directory of its own: a noun file placed there is read first.
class Startup : public MainLoop {
   protected:
    int status = -99;
    std::string console;

    void start()
    {
        headless::onidle(recorder());
        ::testing::internal::CaptureStdout();
        status = zendrill();
        console = ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(Startup, NounFileWithoutItsKey)
{
    std::FILE *f = std::fopen("noun.ge", "wb");
    std::fputs("x", f);
    std::fclose(f);
    start();
    EXPECT_EQ(status, 0);
    EXPECT_NE(console.find("Unable to read datafile NOUN.GE"), std::string::npos) << console;
    EXPECT_EQ(console.back(), 'E') << "no line break after the message";
    EXPECT_TRUE(scenes.empty()) << "the screen was never opened";
}

TEST_F(Startup, NounFileThatBreaksTheRules)
{
    std::FILE *f = std::fopen("noun.ge", "wb");
    std::fputs("1\r\nHund", f);
    std::fclose(f);
    const int8_t key[40] = {};
    ASSERT_TRUE(writekey("noun.key", key));
    start();
    EXPECT_EQ(status, 2);
    EXPECT_NE(console.find("Record"), std::string::npos) << console;
    EXPECT_EQ(console.find("Unable to read"), std::string::npos) << console;
    EXPECT_TRUE(scenes.empty());
}

TEST_F(Startup, ShippedNounsThenTheStartScreen)
{
    // The working directory holds no noun file; the one beside the executable is found.
    maindata.diff = 0;
    persondata.loaded = 5;
    start();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(console, "");
    EXPECT_EQ(scenes, Scenes({"main"}));
    EXPECT_STRNE(datatree[1].noun, "Wort1") << "the shipped nouns replace the test table";
    EXPECT_EQ(maindata.diff, 1) << "the settings start afresh";
    EXPECT_EQ(persondata.loaded, 0);
    EXPECT_TRUE(showstext(283, 17, "Zendrill", 15));
}

TEST_F(MainLoop, CloseRequestQuits)
{
    steps = {[] { headless::requestclose(); }};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes.front(), "main");
}

TEST_F(MainLoop, CloseRequestDuringADrillUnwindsToTheSavePrompt)
{
    opensession();
    steps = {[] { headless::click(panelx(10), panely); }, [] { headless::requestclose(); }};
    EXPECT_EQ(run(), 0);
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[1], "drill");
    EXPECT_EQ(scenes.back(), "saveprompt") << ::testing::PrintToString(scenes);
}

TEST_F(MainLoop, SavingFromTheSystemMenuClosesTheSession)
{
    opensession();
    steps = {[] { headless::click(panelx(1), panely); },
             [] { headless::ext(60); },  // F2 chooses the menu's second row, save
             [] { headless::click(panelx(2), panely); }};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(scenes, Scenes({"main", "menu", "main", "help1", "main"}));
    EXPECT_TRUE(fs::exists("STU22"));
    EXPECT_EQ(persondata.loaded, 0);
    EXPECT_EQ(headless::count(6, 377, 154, 472, 15), 0) << "the name panel is empty";
}

TEST_F(MainLoop, FailedSaveFromTheSystemMenuKeepsTheSessionOpen)
{
    opensession();
    fs::create_directory("STU22");
    steps = {[] { headless::click(panelx(1), panely); }, [] { headless::ext(60); }};
    EXPECT_EQ(run(), 0);
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[1], "menu");
    EXPECT_EQ(scenes.back(), "saveprompt") << "still open at quitting";
    EXPECT_EQ(persondata.loaded, 22);
}

// The offer after a drill with words missed: another icon clicked there closes it and is
// carried out by the main loop, as a click during the drill would be.
TEST_F(MainLoop, IconClickedAtTheRepeatOfferIsCarriedOut)
{
    opensession();
    maindata.diff = 1;
    bool offered = false, menu = false;
    steps = {[] { headless::click(panelx(10), panely); }};
    for (int k = 0; k < 40; k++)
        steps.push_back([&] {
            if (!offered && showstext(185, 162, "     You missed 4 words in this", 4)) {
                offered = true;
                headless::click(panelx(2), panely);
            } else if (!offered) {
                headless::key('d');  // no option: wrong
            } else {
                menu = menu || ifctrl == 1;
                headless::key(27);
            }
        });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(menu) << "TOPIC opened the activity menu: " << ::testing::PrintToString(scenes);
}

// STOP at the offer to drill the missed words again means no: the drill ends at the release
// and nothing starts again. While the offer is up the last icon reads STOP, in every drill.
TEST_F(MainLoop, StopAtTheRepeatOfferEndsTheDrill)
{
    for (int16_t activity : {1, 2}) {
        SCOPED_TRACE("activity " + std::to_string(activity));
        scenes.clear();
        freshprogram();
        loadtestnouns(3, 4);
        opensession();
        maindata.activity = activity;
        maindata.diff = 1;
        std::vector<uint8_t> stopicon, atoffer;
        std::vector<std::string> afterstop;  // the scenes after STOP came up
        auto icon = [] {
            std::vector<uint8_t> px;
            for (int y = 3; y < 60; y++)
                for (int x = 579; x < 636; x++) px.push_back(headless::pixel(x, y));
            return px;
        };
        int phase = 0;
        steps = {[] { headless::click(panelx(10), panely); }};
        for (int k = 0; k < 40; k++)
            steps.push_back([&] {
                if (phase == 0 && scene() == "drill" && stopicon.empty()) stopicon = icon();
                if (phase == 0 && showstext(185, 162, "     You missed 4 words in this", 4)) {
                    atoffer = icon();
                    phase = 1;
                    headless::press(panelx(10), panely);
                } else if (phase == 0) {
                    headless::key('d');  // no option: wrong
                } else if (phase == 1) {
                    phase = 2;
                    headless::release(panelx(10), panely);
                } else {
                    afterstop.push_back(scene());
                    if (afterstop.size() < 4)
                        headless::move(400 + int(afterstop.size()), 300);
                    else
                        headless::key(27);
                }
            });
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(phase, 2);
        EXPECT_FALSE(stopicon.empty());
        EXPECT_EQ(atoffer, stopicon) << "STOP stands while the offer is up";
        EXPECT_EQ(std::count(afterstop.begin(), afterstop.end(), "drill"), 0)
            << "no new drill after STOP: " << ::testing::PrintToString(afterstop);
    }
}

TEST_F(MainLoop, TwoCloseRequestsDuringADrillSaveAndQuit)
{
    opensession();
    steps = {[] { headless::click(panelx(10), panely); },
             [] {
                 headless::requestclose();
                 headless::requestclose();
             }};
    EXPECT_EQ(run(), 0);
    // (The prompt is drawn, but no answer is waited for: the idle script would decline it.)
    EXPECT_TRUE(fs::exists("STU22"))
        << "the second close request saved: " << ::testing::PrintToString(scenes);
}

TEST_F(MainLoop, AfterASaveByClosingTwiceFailsTheNextQuitAsksAgain)
{
    opensession();
    fs::create_directory("STU22");  // a folder in the way: the session file cannot be written
    steps = {[] { headless::click(panelx(10), panely); },
             [] {
                 headless::requestclose();
                 headless::requestclose();
             }};
    // Then Esc quits, and the prompt waits for the student, who declines.
    EXPECT_EQ(run(), 0);
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], "main") << ::testing::PrintToString(scenes);
    EXPECT_EQ(scenes.back(), "saveprompt");
}

TEST_F(MainLoop, ABacklogOfKeysLeavesTheClickAfterItLive)
{
    // 60 keys typed while a message was shown, then a click on HELP, all taken in at once as a
    // window takes them: the keys are worked off without a wait and the click is answered
    // within a frame of the last key.
    int64_t start = -1, keysdone = -1, helpshown = -1;
    headless::onidle([&] {
        const std::string s = scene();
        if (start < 0) {
            for (int i = 0; i < 60; ++i) keyinput('x');
            mouseinput(1, int16_t(panelx(9)), panely);
            mouseinput(0, int16_t(panelx(9)), panely);
            start = headless::nowms();
            return;
        }
        if (keysdone < 0 && keyqueueempty()) keysdone = headless::nowms();
        if (helpshown < 0 && s.rfind("help", 0) == 0) helpshown = headless::nowms();
        if (helpshown >= 0) headless::key(27);
    });
    EXPECT_EQ(mainloop(), 0);
    ASSERT_GE(keysdone, 0);
    ASSERT_GE(helpshown, 0) << "the click on HELP was answered";
    EXPECT_LE(keysdone - start, 2 * 60) << "a poll costs a virtual millisecond, a wait a second";
    EXPECT_LE(helpshown - keysdone, 16) << "within a frame of the last key";
    RecordProperty("click_after_keys_virtual_ms", std::to_string(helpshown - keysdone));
}

TEST_F(MainLoop, NoCopyOfATypedPasswordStaysInMemoryOnceTheSessionIsOpen)
{
    setpwcost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    ASSERT_EQ(passwordcopies(), 0) << "the test itself holds no copy";
    int afternew = -1, afterload = -1;
    steps = {
        [] { headless::click(panelx(1), panely); },
        [] { headless::ext(61); },  // F3: a new session
        [] {
            headless::type("Anna\rBecker\r9c\r");
            typepassword();
            typepassword();  // the confirmation
        },
        [&] { afternew = persondata.loaded != 0 ? passwordcopies() : -2; },
        [] { headless::click(panelx(1), panely); },
        [] { headless::ext(60); },  // F2: save, which closes the session
        [] { headless::click(panelx(1), panely); },
        [] { headless::ext(59); },  // F1: load
        [] {
            headless::key('\r');  // the first row
            typepassword();
        },
        [&] { afterload = persondata.loaded != 0 ? passwordcopies() : -2; },
    };
    EXPECT_EQ(run(), 0);
    setpwcostinteractive();
    EXPECT_EQ(afternew, 0) << "after the new-session dialog";
    EXPECT_EQ(afterload, 0) << "after the password prompt of the chooser";
}

TEST_F(MainLoop, ClicksDuringATypedEntryAreNotCarriedOutAfterIt)
{
    // START clicked during the first-name prompt, HELP during the chooser's password prompt:
    // neither acts once its dialog closes.
    setpwcost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    steps = {
        [] { headless::click(panelx(1), panely); },
        [] { headless::ext(61); },  // F3: a new session
        [] {
            headless::click(panelx(10), panely);
            headless::type("Anna\rBecker\r9c\r");
            typepassword();
            typepassword();
        },
        [] { headless::click(panelx(1), panely); },
        [] { headless::ext(60); },  // F2: save, which closes the session
        [] { headless::click(panelx(1), panely); },
        [] { headless::ext(59); },  // F1: load
        [] {
            headless::key('\r');  // the first row
            headless::click(panelx(9), panely);
            typepassword();
        },
    };
    EXPECT_EQ(run(), 0);
    setpwcostinteractive();
    ASSERT_GE(scenes.size(), 9u);
    EXPECT_EQ(scenes[3], "main") << "no drill after the new-session dialog: "
                                 << ::testing::PrintToString(scenes);
    EXPECT_EQ(scenes[8], "main") << "no help after the session loaded";
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "drill"), 0);
}

TEST_F(MainLoop, SettingsThatCannotBeWrittenAreToldOnce)
{
    fs::create_directory("zendrill.cfg");  // a folder in the way: the settings cannot be kept
    std::vector<std::string> told;
    headless::onpause([&] {
        told.push_back(showstext(298, 210, "Your settings will", 15) &&
                               showstext(298, 232, "not be kept", 15)
                           ? "unkept"
                           : "other");
    });
    steps = {[] { headless::key(16); }, [] { headless::key(16); }, [] {}};
    EXPECT_EQ(run(), 0);
    headless::onpause({});
    EXPECT_EQ(told, std::vector<std::string>({"unkept"})) << "once, at the first failed save";
    EXPECT_EQ(scenes.back(), "main");
    EXPECT_FALSE(showstext(298, 210, "Your settings will", 15)) << "the screen is drawn again";
}
