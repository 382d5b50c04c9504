// While a password is hashed the program cannot wait for input, so nothing would be shown:
// the password window says "Checking the password ..." on the screen first. Slow file work in
// a slow shared folder says what it does, and takes its message away when done.
#include "platform/platform.h"
#include "screens/sessions/sessions.h"
#include "storage/files/filestep.h"
#include "storage/sessions/sessionlock.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"
#include "ui/draw/working.h"

namespace {
// True when the window shows what the framebuffer holds in the message's row of the dialog.
bool messageshown()
{
    for (int y = 238; y <= 258; ++y)
        for (int x = 290; x <= 495; ++x)
            if (headless::shownpixel(x, y) != headless::pixel(x, y)) return false;
    return true;
}
}  // namespace

class SessionsBusy : public SessionsFolder {};

TEST_F(SessionsBusy, CheckingAPasswordIsShownBeforeTheHashRuns)
{
    makesession(1, "Anna", "Bach", "5a", "pw1");
    freshprogram();
    headless::type("\rpw1\r");
    maindata.input = 50;
    int frames = headless::presents();
    getname();
    EXPECT_TRUE(showstext(293, 240, "Checking the password ...", 15));
    EXPECT_TRUE(showstext(298, 210, "Enter the password", 15));
    EXPECT_TRUE(messageshown()) << "on the screen, not only in the framebuffer";
    EXPECT_GT(headless::presents(), frames);
    // A wrong password is told after the check: the checking window was presented before it.
    freshprogram();
    headless::type("\rwrong\r");
    maindata.input = 50;
    frames = headless::presents();
    int beforetold = 0;
    headless::onpause([&] { beforetold = headless::presents() - frames; });
    getname();
    headless::onpause({});
    EXPECT_TRUE(showstext(298, 210, "Wrong password", 15));
    EXPECT_GE(beforetold, 2) << "the checking window, then the message";
    // Esc at the password hashes nothing and says nothing.
    freshprogram();
    headless::type("\rpw\x1b");
    maindata.input = 50;
    getname();
    EXPECT_FALSE(showstext(293, 240, "Checking the password ...", 15));
}

TEST_F(SessionsBusy, ConfirmingANewPasswordIsShownBeforeTheHashRuns)
{
    maindata.diff = 0;
    headless::type("Anna\rBach\r5a\rgeheim\rgeheim\r");
    newdata();
    ASSERT_EQ(persondata.loaded, 1);
    EXPECT_TRUE(showstext(293, 240, "Checking the password ...", 15));
    EXPECT_TRUE(showstext(298, 210, "Confirm your password", 15));
    EXPECT_TRUE(messageshown());
}

// A slow shared folder: each file-system step of the storage layer takes a virtual second.
namespace {
std::string trimmedtext(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The working messages seen on the screen (not only in the framebuffer) during the steps.
std::vector<std::string> seenwork;

void slowstep()
{
    sys::sleep(1);
    const std::string text = trimmedtext(screentext(298, 210, 26, 15));
    if (text.size() > 4 && text.compare(text.size() - 4, 4, " ...") == 0 &&
        headless::shownpixel(298, 210) == headless::pixel(298, 210) &&
        (seenwork.empty() || seenwork.back() != text))
        seenwork.push_back(text);
}

// The message window's pixels, to see it come back as it was.
std::vector<uint8_t> messagearea()
{
    std::vector<uint8_t> px;
    for (int y = 200; y <= 270; ++y)
        for (int x = 285; x <= 515; ++x) px.push_back(headless::pixel(x, y));
    return px;
}
}  // namespace

TEST_F(SessionsBusy, SlowFileWorkSaysWhatItDoesAndTakesTheMessageAwayAfter)
{
    for (int16_t n = 1; n <= 9; ++n)
        makesession(n, ("Name" + std::to_string(n)).c_str(), "B", "5a", "pw");
    struct command {
        const char *what;
        std::function<void()> run;
        std::vector<std::string> says;
    };
    const command commands[] = {
        {"load",
         [] {
             headless::type("\rpw\r");
             loaddata();
         },
         {"Reading the sessions ...", "Loading the session ..."}},
        {"save", [] { savedata(); }, {"Saving the session ..."}},
        {"delete",
         [] {
             headless::type("\x1b");  // the chooser left at once
             deletedata();
         },
         {"Reading the sessions ..."}},
        {"new",
         [] {
             headless::type("Eva\rC\r6b\rpw\rpw\r");
             newdata();
         },
         {"Reading the sessions ...", "Saving the session ..."}},
    };
    for (bool slow : {false, true}) {
        freshprogram();
        persondata.loaded = 0;
        for (const command &c : commands) {
            if (std::string(c.what) == "delete") {
                forgetopenfile();
                persondata.loaded = 0;
            }
            seenwork.clear();
            const std::vector<uint8_t> before = messagearea();
            const filestepfn old = setfilestep(slow ? slowstep : nullptr);
            c.run();
            setfilestep(old);
            EXPECT_EQ(seenwork, slow ? c.says : std::vector<std::string>{}) << c.what;
            EXPECT_FALSE(workshown()) << c.what;
            if (std::string(c.what) == "save") {
                EXPECT_EQ(messagearea(), before) << "the screen under the message comes back";
            }
        }
        // The list drawn after a slow reading has the rows the message covered meanwhile.
        maindata.diff = 11;
        headless::type("\x1b");
        const filestepfn old = setfilestep(slow ? slowstep : nullptr);
        getname();
        setfilestep(old);
        EXPECT_TRUE(showstext(262, 18 * 8 + 59, "Name8", 15)) << (slow ? "slow" : "fast");
        std::remove("STU10");
        forgetopenfile();
        persondata.loaded = 0;
    }
}
