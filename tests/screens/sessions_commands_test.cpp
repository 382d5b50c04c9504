// The session commands on the headless screen: the new-session dialog, save, load and delete.

#include "screens/sessions/sessions.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"

namespace {

constexpr uint8_t esc = 27;

// Keys that run the whole new-session dialog.
std::string dialog(const std::string &first, const std::string &last, const std::string &clas,
                   const std::string &password, const std::string &confirm)
{
    // Each Enter ends one entry, so this suits only text shorter than the entry's limit. An entry
    // that fills up ends by itself, and its Enter would then answer the next question.
    return first + "\r" + last + "\r" + clas + "\r" + password + "\r" + confirm + "\r";
}

// History bytes that differ from place to place, so a shifted or cut copy shows up. The product
// wraps to one byte: pattern(1) is 7 ^ 0x5a = 0x5d, and pattern(5) is 0x23 ^ 0x5a = 0x79.
uint8_t pattern(int i)
{
    return static_cast<uint8_t>((i * 7) ^ 0x5a);
}

}  // namespace

using SessionsCommands = SessionsFolder;

TEST_F(SessionsCommands, NewSessionWritesItsFileAndStaysOpen)
{
    maindata.diff = 0;
    const int16_t pointer = headless::pointercounter();
    // A new session must start with a cleared history; this byte has to be 0 again after
    // newdata().
    persondata.data[100] = 9;  // left over from an earlier session
    headless::type(dialog("Anna", "M\x15ller", "7b", "Geheim1", "Geheim1"));  // Ctrl+U: ü
    newdata();
    EXPECT_EQ(maindata.diff, 0);
    EXPECT_EQ(persondata.loaded, 1);
    EXPECT_STREQ(persondata.fname, "Anna");
    EXPECT_STREQ(persondata.lname, "M\x81ller");
    EXPECT_STREQ(persondata.clas, "7b");
    EXPECT_TRUE(passwordmatches("Geheim1", persondata.passw));
    EXPECT_EQ(persondata.data[100], 0);
    EXPECT_EQ(bytesof("STU1"), sessionbytes(persondata));
    const std::vector<uint8_t> file = bytesof("STU1");
    // The search takes the seven letters without the terminating zero, so it finds the plain
    // password wherever it might stand in the file.
    EXPECT_EQ(std::search(file.begin(), file.end(), "Geheim1", "Geheim1" + 7), file.end());
    // The names stand under their headings; the password is not shown.
    EXPECT_TRUE(showstext(262, 77, "First name", 15));
    EXPECT_TRUE(showstext(262, 95, "Anna", 15));
    EXPECT_TRUE(showstext(362, 95, "M\x81ller", 15));
    EXPECT_TRUE(showstext(500, 95, "7b", 15));
    EXPECT_TRUE(showstext(298, 210, "Confirm your password", 15));
    // Hiding and showing the pointer must balance over the whole dialog, or it would stay hidden
    // or be drawn twice later.
    EXPECT_EQ(headless::pointercounter(), pointer);
}

TEST_F(SessionsCommands, EmptyNamesAreAccepted)
{
    headless::type(dialog("", "", "", "pw", "pw"));
    newdata();
    ASSERT_EQ(persondata.loaded, 1);
    std::vector<uint8_t> b = bytesof("STU1");
    // Stops the test here if the file is too short, since the next lines index its first eight
    // bytes.
    ASSERT_GE(b.size(), 8u);
    // The file begins with four 16-bit lengths, low byte first. An empty name, last name or class
    // still counts as 1; the fourth length is read from the file because the expected size depends
    // on it.
    int l4 = b[6] | (b[7] << 8);
    EXPECT_EQ(b[0] | (b[1] << 8), 1);
    EXPECT_EQ(b[2] | (b[3] << 8), 1);
    EXPECT_EQ(b[4] | (b[5] << 8), 1);
    EXPECT_EQ(b.size(), 1812u + l4);
}

TEST_F(SessionsCommands, EntriesThatEndThemselvesAreCutToTheirFields)
{
    // 11, 16 and 11 characters: each entry ends by itself on its last character.
    headless::type(
        "ABCDEFGHIJK"
        "LMNOPQRSTUVWXYZa"
        "abcdefghijk"
        "pw\rpw\r");
    newdata();
    ASSERT_EQ(persondata.loaded, 1);
    // The character that ended the entry is dropped: of the 11 typed only A to J stay, and of the
    // 16 in the last name only L to Z.
    EXPECT_STREQ(persondata.fname, "ABCDEFGHIJ");
    EXPECT_STREQ(persondata.lname, "LMNOPQRSTUVWXYZ");
    EXPECT_STREQ(persondata.clas, "abcdefghij");
    personaldata2 row;
    // Reads the row back from the disk, so the cut is checked in the file as well as in memory.
    ASSERT_TRUE(readsessionfile(1, &row, nullptr));
    EXPECT_STREQ(row.lname, "LMNOPQRSTUVWXYZ");
}

TEST_F(SessionsCommands, NewSessionTakesTheFirstFreeNumber)
{
    // Leaves a gap at 3, which must be filled before 5, the number after the highest one, is used.
    for (int16_t n : {1, 2, 4}) makesession(n, "A", "B", "C", "pw");
    headless::type(dialog("Carl", "", "", "pw", "pw"));
    newdata();
    EXPECT_EQ(persondata.loaded, 3);
    personaldata2 row;
    ASSERT_TRUE(readsessionfile(3, &row, nullptr));
    EXPECT_STREQ(row.fname, "Carl");
}

TEST_F(SessionsCommands, DirectoryFullCreatesNothing)
{
    for (int16_t n = 1; n <= 22; ++n) makesession(n, "A", "B", "C", "pw");
    const std::vector<std::string> before = listing();
    maindata.diff = 2;
    headless::type(dialog("Carl", "", "", "pw", "pw"));
    const int64_t t0 = headless::nowms();
    newdata();
    // The message has to stand for at least four seconds on the headless clock before the command
    // returns.
    EXPECT_GE(headless::nowms() - t0, 4000);
    EXPECT_TRUE(showstext(298, 210, "File Directory Full", 15));
    EXPECT_EQ(headless::pixel(295, 250), 5);
    EXPECT_EQ(persondata.loaded, 0);
    EXPECT_EQ(maindata.diff, 2);
    EXPECT_EQ(listing(), before);
}

TEST_F(SessionsCommands, CancelledDialogLeavesNoFile)
{
    const std::string esc1(1, static_cast<char>(esc));
    struct cancel {
        const char *what;
        // The function key is a zero byte followed by a second byte, so its string needs the
        // explicit length 2; taken as a plain literal it would end at the zero and be empty.
        std::string keys;
    } cases[] = {
        {"Esc at the first name", "An" + esc1},
        {"Esc at the last name", "Anna\r" + esc1},
        {"Esc at the class", "Anna\rBerg\r" + esc1},
        {"Esc at the password", "Anna\rBerg\r7b\rpw" + esc1},
        {"Esc at the confirmation", "Anna\rBerg\r7b\rpw\r" + esc1},
        {"a function key", "Anna\rBerg\r7b\rpw\r" + std::string("\0;", 2)},
        {"a different confirmation", dialog("Anna", "Berg", "7b", "pw", "pX")},
        {"a confirmation in other case", dialog("Anna", "Berg", "7b", "pw", "PW")},
    };
    for (const cancel &c : cases) {
        freshprogram();
        maindata.diff = 1;
        headless::type(c.keys);
        newdata();
        EXPECT_EQ(persondata.loaded, 0) << c.what;
        EXPECT_EQ(maindata.diff, 1) << c.what;
        EXPECT_TRUE(listing().empty()) << c.what;
        // Nothing left unread means the dialog got as far as the case's last key and did not give
        // up at an earlier question.
        EXPECT_TRUE(headless::queueempty()) << c.what;
    }
}

TEST_F(SessionsCommands, NewSessionThatCannotBeWrittenOpensNothing)
{
    headless::type(dialog("Anna", "Berg", "7b", "pw", "pw"));
    {
        // The folder refuses files only while this object lives, so the braces keep the checks
        // below outside its reach.
        readonlyfolder ro;
        newdata();
    }
    EXPECT_EQ(persondata.loaded, 0);
    EXPECT_TRUE(showstext(298, 210, "Could not save the session", 15));
    EXPECT_TRUE(listing().empty());
}

TEST_F(SessionsCommands, SavedHistoryLoadsBack)
{
    headless::type(dialog("Anna", "Berg", "7b", "pw", "pw"));
    newdata();
    ASSERT_EQ(persondata.loaded, 1);
    for (int i = 1; i < historybytes; ++i) persondata.data[i] = pattern(i);
    ASSERT_EQ(savedata(), 1);
    // Copied before the program starts afresh, because loading fills persondata again and the
    // saved values are needed for comparison.
    personaldata saved = persondata;

    freshprogram();
    headless::type("\rpw\r");  // the pointer starts on row 1
    loaddata();
    EXPECT_EQ(persondata.loaded, 1);
    EXPECT_EQ(maindata.diff, 1);
    EXPECT_STREQ(persondata.fname, "Anna");
    EXPECT_STREQ(persondata.passw, saved.passw);
    // Index 0 is left out here as in the fill loop above, which starts at 1.
    EXPECT_EQ(std::memcmp(persondata.data + 1, saved.data + 1, historybytes - 1), 0);
}

TEST_F(SessionsCommands, FailedSaveKeepsTheOldFileAndTheSession)
{
    makesession(4, "Anna", "Berg", "7b", "pw");
    const std::vector<uint8_t> before = bytesof("STU4");
    // Opens session 4 by hand, without the chooser: the number, the held file and a name are set
    // directly.
    persondata.loaded = 4;
    keepopenfile(4);
    std::strcpy(persondata.fname, "Anna");
    // Gives memory a history of its own, so that the unchanged file after the failed save and the
    // new bytes after the good one can be told apart.
    for (int i = 1; i < historybytes; ++i) persondata.data[i] = pattern(i);
    const int64_t t0 = headless::nowms();
    {
        readonlyfolder ro;
        EXPECT_EQ(savedata(), 0);
    }
    EXPECT_GE(headless::nowms() - t0, 4000);
    EXPECT_TRUE(showstext(298, 210, "Could not save the session", 15));
    EXPECT_EQ(persondata.loaded, 4);
    EXPECT_EQ(bytesof("STU4"), before);
    // A failed save must not leave a half-written or temporary file beside the old one.
    EXPECT_EQ(listing(), std::vector<std::string>{"STU4"});
    // Once the folder takes files again, the same work saves.
    EXPECT_EQ(savedata(), 1);
    EXPECT_EQ(bytesof("STU4"), sessionbytes(persondata));
}

TEST_F(SessionsCommands, WrongPasswordLoadsNothing)
{
    // With this history byte 5 of the file is 0x79, so the zero expected below shows that nothing
    // of it reached persondata.
    makesession(1, "Anna", "Berg", "7b", "pw", pattern);
    struct {
        // In the last case the backspace (\x08) takes the "w" away, so "p" is what gets checked
        // and refused.
        const char *keys;
        bool told;  // "Wrong password" shown; a cancelled entry says nothing
    } cases[] = {{"\rPW\r", true}, {"\rp\x1b", false}, {"\x1b", false}, {"\rpw\x08\r", true}};
    for (const auto &c : cases) {
        freshprogram();
        bool told = false;
        // Looks during each pause and keeps a true result, so a later pause without the message
        // cannot undo it.
        headless::onpause([&] { told = told || showstext(298, 210, "Wrong password", 15); });
        headless::type(c.keys);
        loaddata();
        // The hook refers to this round's local variable and must be gone before that variable is.
        headless::onpause({});
        EXPECT_EQ(told, c.told) << c.keys;
        EXPECT_EQ(persondata.loaded, 0) << c.keys;
        EXPECT_EQ(persondata.fname[0], 0) << c.keys;
        EXPECT_EQ(persondata.data[5], 0) << c.keys;
    }
}

TEST_F(SessionsCommands, DeleteNeedsThePasswordAndNoOpenSession)
{
    makesession(1, "Anna", "Berg", "7b", "pw");
    makesession(2, "Bea", "Kurz", "8a", "pw2");

    headless::type("\rnope\r");
    deletedata();
    EXPECT_TRUE(present("STU1"));

    // Any open session blocks deleting: number 2 is open, yet the keys would have chosen row 1
    // with its right password.
    persondata.loaded = 2;
    headless::type("\rpw\r");
    deletedata();  // refused at once: the keys stay unread
    EXPECT_FALSE(headless::queueempty());
    EXPECT_TRUE(present("STU1"));

    freshprogram();
    maindata.diff = 0;
    headless::type("\rpw\r");
    deletedata();
    EXPECT_FALSE(present("STU1"));
    EXPECT_TRUE(present("STU2"));
    EXPECT_EQ(maindata.diff, 0);
    EXPECT_EQ(persondata.loaded, 0);
}

TEST_F(SessionsCommands, CloseRequestUnwindsTheDialogAndTheChooser)
{
    makesession(1, "Anna", "Berg", "7b", "pw");
    struct run {
        const char *what;
        void (*command)();
        // The keys bring the command to the place named and then run out. "Carl\r\r\rpw\r", for
        // example, answers the name, two empty entries and the password, leaving the confirmation
        // open.
        std::string keys;
    } cases[] = {
        {"at a name", newdata, "Carl\r"},
        {"at the confirmation", newdata, "Carl\r\r\rpw\r"},
        {"in the list", loaddata, ""},
        {"at the password", loaddata, "\rp"},
        {"in the delete list", deletedata, "\r"},
    };
    for (const run &c : cases) {
        freshprogram();
        headless::type(c.keys);
        headless::requestclose();
        c.command();
        EXPECT_EQ(persondata.loaded, 0) << c.what;
        // One check covers both directions: a broken-off new session adds no file, and a
        // broken-off delete removes none.
        EXPECT_EQ(listing(), std::vector<std::string>{"STU1"}) << c.what;
    }
}
