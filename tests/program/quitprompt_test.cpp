// The save prompt on quitting: its window, the keys and boxes that answer it, a failed save,
// and close requests of the window while it waits.
#include "program/quitprompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/pages.h"
#include "screens/help_checks.h"

namespace {

// A loaded session 1 with some history, as quitting finds it.
void loadedsession()
{
    persondata.loaded = 1;
    std::strcpy(persondata.fname, "Anna");
    std::strcpy(persondata.lname, "Schmidt");
    std::strcpy(persondata.clas, "10b");
    persondata.data[1] = 0x80;
    maindata.area = -1;
}

using SavePrompt = ScreenTest;

TEST_F(SavePrompt, ShowsItsTextsAndBoxes)
{
    loadedsession();
    headless::key('n');
    offersave();
    EXPECT_TRUE(showswindow(savebottom));
    expectitems(saveprompt());
    EXPECT_EQ(headless::pointercounter(), 0);
}

TEST_F(SavePrompt, EachByteIsJudgedAlone)
{
    const struct {
        const char *name;
        std::function<void()> input;
        bool saved;
    } cases[] = {
        {"y", [] { headless::key('y'); }, true},
        {"Y", [] { headless::key('Y'); }, true},
        {"s", [] { headless::key('s'); }, true},
        {"S", [] { headless::key('S'); }, true},
        {"n", [] { headless::key('n'); }, false},
        {"N", [] { headless::key('N'); }, false},
        {"d", [] { headless::key('d'); }, false},
        {"D", [] { headless::key('D'); }, false},
        {"other bytes and Esc are ignored",
         [] {
             headless::type("xq\r\x1b");
             headless::key('d');
         },
         false},
        // An extended key is one key that chooses nothing, though its scan code is the
        // code of a letter: F10 is 0 and 68 ("D"), Del 0 and 83 ("S").
        {"F10 chooses nothing, then y",
         [] {
             headless::ext(68);
             headless::key('y');
         },
         true},
        {"Del chooses nothing, then n",
         [] {
             headless::ext(83);
             headless::key('n');
         },
         false},
        {"F1, then y",
         [] {
             headless::ext(59);
             headless::key('y');
         },
         true},
        {"click Save Work", [] { headless::click(300, 175); }, true},
        {"click Dont Save", [] { headless::click(490, 175); }, false},
        {"press Save Work, release on Dont Save: neither, then n",
         [] {
             headless::press(300, 175);
             headless::release(490, 175);
             headless::key('n');
         },
         false},
        {"a click off the boxes, then n",
         [] {
             headless::click(300, 100);
             headless::key('n');
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        std::filesystem::remove("STU1");
        loadedsession();
        c.input();
        EXPECT_EQ(offersave(), 1);
        EXPECT_EQ(std::filesystem::exists("STU1"), c.saved);
        EXPECT_TRUE(headless::queueempty());
    }
}

TEST_F(SavePrompt, AFailedSaveKeepsTheProgramRunning)
{
    // STU1 is a folder with something in it: the new file cannot replace it.
    std::filesystem::create_directories("STU1/keep");
    loadedsession();
    headless::key('y');
    EXPECT_EQ(offersave(), 0);
    EXPECT_TRUE(std::filesystem::is_directory("STU1/keep"));
}

TEST_F(SavePrompt, FirstCloseRequestWaitsForAnAnswer)
{
    // The close request that led to quitting is accepted by the prompt: its Esc stream stops
    // and the student still chooses.
    loadedsession();
    headless::requestclose();
    kbhit();
    ASSERT_EQ(closerequests(), 1);
    headless::key('n');
    EXPECT_EQ(offersave(), 1);
    EXPECT_FALSE(std::filesystem::exists("STU1"));
}

TEST_F(SavePrompt, FurtherCloseRequestSaves)
{
    loadedsession();
    headless::requestclose();
    kbhit();
    headless::onidle([] {
        headless::requestclose();
        headless::onidle(nullptr);  // last: it ends this very hook
    });
    EXPECT_EQ(offersave(), 1);
    EXPECT_TRUE(std::filesystem::exists("STU1"));
}

}  // namespace
