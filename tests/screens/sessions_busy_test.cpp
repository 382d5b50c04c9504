// While a password is hashed the program cannot wait for input, so nothing would be shown:
// the password window says "Checking the password ..." on the screen first.
#include "screens/sessions/sessions.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"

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
    for (const char *typed : {"\rpw1\r", "\rwrong\r"}) {
        freshprogram();
        headless::type(typed);
        maindata.input = 50;
        const int frames = headless::presents();
        getname();
        EXPECT_TRUE(showstext(293, 240, "Checking the password ...", 15)) << typed;
        EXPECT_TRUE(showstext(298, 210, "Enter the password", 15)) << typed;
        EXPECT_TRUE(messageshown()) << typed << ": on the screen, not only in the framebuffer";
        EXPECT_GT(headless::presents(), frames);
    }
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
