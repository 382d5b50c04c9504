// The session chooser on the headless screen: its rows, pointer, keys, buttons and password.
#include "screens/sessions/sessions.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"

namespace {

// Extended keys, as scan codes.
constexpr uint8_t up = 72, down = 80, pgup = 73, pgdn = 81, f1 = 59;

// A point inside each chooser button.
struct point {
    int x, y;
};
constexpr point bup{30, 220}, bdown{30, 300}, bpgup{80, 220}, bpgdn{80, 300}, bload{128, 220},
    bexit{128, 300};

int rowtop(int n)
{
    return 18 * n + 59;
}
int rowmiddle(int n)
{
    return 75 + 18 * (n - 1) + 9;
}

// One input step of a scripted chooser run.
struct step {
    enum { keys, extkey, click } kind;
    std::string text = {};
    uint8_t scan = 0;
    point at = {};
};
step keys(const std::string &s)
{
    return {step::keys, s};
}
step extkey(uint8_t scan)
{
    return {step::extkey, {}, scan};
}
step clickat(point p)
{
    return {step::click, {}, 0, p};
}

void queue(const std::vector<step> &steps)
{
    for (const step &s : steps) {
        if (s.kind == step::keys) headless::type(s.text);
        if (s.kind == step::extkey) headless::ext(s.scan);
        if (s.kind == step::click) headless::click(s.at.x, s.at.y);
    }
}

// Once the queued input has been read and the chooser has polled a while with nothing to do,
// runs `look` on the screen as it stands and then leaves the chooser with Esc.
void lookthenleave(std::function<void()> look)
{
    auto polls = std::make_shared<int>(0);
    headless::onidle([look, polls] {
        if (++*polls < 20) return;
        look();
        headless::onidle(nullptr);
        headless::key(27);
    });
}

}  // namespace

class SessionsChooser : public SessionsFolder {
   protected:
    // Rows 1, 2, 3, 21 and 22 hold sessions whose password is "pw" and the row number.
    void SetUp() override
    {
        SessionsFolder::SetUp();
        for (int16_t n : {1, 2, 3, 21, 22})
            makesession(n, ("F" + std::to_string(n)).c_str(), "L", "C",
                        ("pw" + std::to_string(n)).c_str());
    }

    // Runs the chooser in `mode` and checks that the mode is back afterwards.
    int16_t choose(int16_t mode)
    {
        maindata.input = mode;
        int16_t n = getname();
        EXPECT_EQ(maindata.input, mode);
        return n;
    }
};

TEST_F(SessionsChooser, ListShowsFilesInTheirRowsAndDamagedOnesBlank)
{
    std::filesystem::remove("STU2");
    std::vector<uint8_t> b = bytesof("STU3");
    b.resize(b.size() - 1);  // one history byte short
    writebytes("STU3", b);
    makesession(5, "Eva", "Sch\x94n", "9c", "pw5");
    lookthenleave([] {
        EXPECT_TRUE(showstext(262, rowtop(1), "F1", 15));
        EXPECT_TRUE(showstext(262, rowtop(5), "Eva", 15));
        EXPECT_TRUE(showstext(362, rowtop(5), "Sch\x94n", 15));
        EXPECT_TRUE(showstext(500, rowtop(5), "9c", 15));
        for (int n : {2, 3, 4})
            EXPECT_EQ(headless::count(250, rowtop(n), 595, rowtop(n) + 15, 15), 0) << n;
        EXPECT_EQ(headless::pixel(215, 75 + 18), 13);  // a row separator
        EXPECT_EQ(headless::pixel(240, 200), 5);       // the column rule's middle line
        EXPECT_TRUE(showstext(223, rowtop(1), "X", 15));
        EXPECT_TRUE(showstext(112, 190, "LOAD", 9));
        EXPECT_TRUE(showstext(112, 270, "EXIT", 9));
    });
    EXPECT_EQ(choose(50), -1);
    // The key that left removed the pointer letter with the block in the window colour.
    EXPECT_EQ(headless::count(223, rowtop(1), 230, rowtop(1) + 15, 5), 8 * 16);

    // The damaged row can be neither loaded nor deleted: choosing it asks for no password.
    for (int16_t mode : {50, 11}) {
        freshprogram();
        queue({extkey(down), extkey(down), keys("\rpw3\r")});
        EXPECT_EQ(choose(mode), -1) << mode;
        EXPECT_FALSE(showstext(298, 210, "Enter the password", 15)) << mode;
        EXPECT_FALSE(headless::queueempty()) << mode;
    }
    EXPECT_TRUE(present("STU3"));
}

TEST_F(SessionsChooser, KeysMoveThePointerAndChoose)
{
    struct run {
        const char *what;
        std::vector<step> input;
        int16_t result;
    } cases[] = {
        {"Enter on the first row", {keys("\rpw1\r")}, 1},
        {"down, then l", {extkey(down), keys("lpw2\r")}, 2},
        {"down twice, up, then L", {extkey(down), extkey(down), extkey(up), keys("Lpw2\r")}, 2},
        {"up on the first row stays", {extkey(up), keys("dpw1\r")}, 1},
        {"PgDn, then D", {extkey(pgdn), keys("Dpw22\r")}, 22},
        {"down on the last row stays",
         {extkey(pgdn), extkey(down), extkey(up), keys("\rpw21\r")},
         21},
        {"PgDn then PgUp", {extkey(pgdn), extkey(pgup), keys("\rpw1\r")}, 1},
        {"a blank row asks nothing", {extkey(pgdn), extkey(up), extkey(up), keys("\r")}, -1},
        {"e leaves", {keys("e")}, -1},
        {"E leaves", {keys("E")}, -1},
        {"Esc leaves", {keys("\x1b")}, -1},
        {"F1 leaves", {extkey(f1)}, -1},
        {"a wrong password", {keys("\rpw2\r")}, -1},
        {"Esc at the password", {keys("\rpw1\x1b")}, -1},
        {"other keys do nothing", {keys("xq5 "), keys("\rpw1\r")}, 1},
    };
    for (const run &c : cases) {
        freshprogram();
        queue(c.input);
        EXPECT_EQ(choose(50), c.result) << c.what;
        EXPECT_TRUE(headless::queueempty()) << c.what;
    }
    // "d" and "l" choose in the delete list as well.
    freshprogram();
    queue({extkey(down), keys("lpw2\r")});
    EXPECT_EQ(choose(11), 2);
}

TEST_F(SessionsChooser, ButtonsMoveThePointerAndChoose)
{
    struct run {
        const char *what;
        std::vector<step> input;
        int16_t result;
    } cases[] = {
        {"DOWN, LOAD", {clickat(bdown), clickat(bload), keys("pw2\r")}, 2},
        {"PGDN, UP, LOAD", {clickat(bpgdn), clickat(bup), clickat(bload), keys("pw21\r")}, 21},
        {"PGDN, DOWN, LOAD", {clickat(bpgdn), clickat(bdown), clickat(bload), keys("pw22\r")}, 22},
        {"PGDN, PGUP, LOAD", {clickat(bpgdn), clickat(bpgup), clickat(bload), keys("pw1\r")}, 1},
        {"EXIT", {clickat(bexit)}, -1},
        // UP on the first row is used up; it does not act once a key has moved the pointer.
        {"UP on row 1, then a key", {clickat(bup), extkey(down), keys("\rpw2\r")}, 2},
    };
    for (const run &c : cases) {
        freshprogram();
        queue(c.input);
        EXPECT_EQ(choose(50), c.result) << c.what;
    }
}

TEST_F(SessionsChooser, SweepingMovesThePointerWithoutChoosing)
{
    headless::press(300, rowmiddle(1));
    headless::move(300, rowmiddle(2));
    headless::move(300, rowmiddle(3));
    headless::release(300, rowmiddle(3));
    headless::type("\rpw3\r");
    EXPECT_EQ(choose(50), 3);

    freshprogram();
    headless::press(300, rowmiddle(1));
    headless::move(300, rowmiddle(2));
    headless::release(300, rowmiddle(2));
    lookthenleave([] {
        EXPECT_TRUE(showstext(223, rowtop(2), "X", 15));
        EXPECT_EQ(headless::count(223, rowtop(1), 230, rowtop(1) + 15, 15), 0);
    });
    EXPECT_EQ(choose(50), -1);
}

TEST_F(SessionsChooser, SixteenCharacterPasswordEndsByItself)
{
    makesession(4, "Long", "", "", "abcdefghijklmnop");
    queue({extkey(down), extkey(down), extkey(down), keys("\rabcdefghijklmnop")});
    EXPECT_EQ(choose(50), 4);
}

TEST_F(SessionsChooser, DeleteListShowsDelAndIgnoresTheControlPanel)
{
    headless::click(30, 30);  // SYSTEM
    headless::type("\rpw1\r");
    EXPECT_EQ(choose(11), 1);
    EXPECT_TRUE(showstext(112, 190, "DEL", 9));

    freshprogram();
    headless::click(30, 30);
    headless::type("\rpw1\r");
    EXPECT_EQ(choose(50), -1);  // the load list ends on it
    EXPECT_FALSE(headless::queueempty());
}

TEST_F(SessionsChooser, HelpShowsOverTheLoadListWhichGoesOn)
{
    headless::click(540, 30);  // HELP
    headless::key(27);         // closes the help page
    headless::type("\rpw1\r");
    EXPECT_EQ(choose(50), 1);
    EXPECT_GT(headless::count(250, 130, 350, 180, 7), 3000);  // the help window, left standing
}
