// A class folder on a server (the web page's WebDAV folder): the server's lock, its refusal of
// a write over a changed file and of a new file where one is, seen through a stand-in server
// that answers as told. The local copies in the working folder follow only what the server took.
#include <map>
#include <string>

#include "platform/folder.h"
#include "screens/sessions/sessions.h"
#include "storage/sessions/sessionlock.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"

namespace {
// What the stand-in server answers, and what it was asked.
struct standin {
    std::map<int, int> lockanswer;  // n -> the lock's answer (1 when not given)
    std::map<int, int> putanswer;   // n -> a write's answer (1 when not given)
    int removeanswer = 1;
    std::string asked;                          // "lock1 put1 unlock1 ..."
    std::map<int, std::vector<uint8_t>> files;  // what the server took
} server;

void refresh()
{
    server.asked += "refresh ";
}
int16_t lock(int16_t n)
{
    server.asked += "lock" + std::to_string(n) + ' ';
    return int16_t(server.lockanswer.count(n) ? server.lockanswer[n] : 1);
}
void unlock(int16_t n)
{
    server.asked += "unlock" + std::to_string(n) + ' ';
}
int16_t put(int16_t n, const uint8_t *bytes, size_t size, bool create)
{
    server.asked += (create ? "create" : "put") + std::to_string(n) + ' ';
    const int answer = server.putanswer.count(n) ? server.putanswer[n] : 1;
    if (answer == 1) server.files[n].assign(bytes, bytes + size);
    return int16_t(answer);
}
int16_t remove(int16_t n)
{
    server.asked += "remove" + std::to_string(n) + ' ';
    return int16_t(server.removeanswer);
}
const folderhooks hooks = {refresh, lock, unlock, put, remove};

bool showsmessage(const char *first, const char *second)
{
    return showstext(298, 210, first, 15) && showstext(298, 232, second, 15);
}

class ServerFolder : public SessionsFolder {
   protected:
    void SetUp() override
    {
        SessionsFolder::SetUp();
        server = standin{};
        makesession(1, "Anna", "Berg", "7b", "pw");  // the copy the server's list gave
        remotefolder = &hooks;
    }
    void TearDown() override
    {
        unlocksession();
        remotefolder = nullptr;
        SessionsFolder::TearDown();
    }
    // Loads STU1 with its password through the chooser.
    void loadfirst()
    {
        headless::type("\rpw\r");
        loaddata();
    }
};
}  // namespace

TEST_F(ServerFolder, ASessionHeldOnTheServerIsRefusedBeforeThePassword)
{
    server.lockanswer[1] = 0;
    headless::type("\r");  // Enter alone: nothing waits for a password
    loaddata();
    EXPECT_EQ(persondata.loaded, 0);
    EXPECT_TRUE(showsmessage("This session is open", "on another computer"));
    EXPECT_EQ(server.asked, "refresh lock1 ");
    EXPECT_EQ(lockedsession(), 0);
    EXPECT_EQ(listing(), std::vector<std::string>{"STU1"});  // no lock file left
}

TEST_F(ServerFolder, ASaveGoesToTheServerFirstAndGivesTheLockBack)
{
    const std::vector<uint8_t> before = bytesof("STU1");
    loadfirst();
    ASSERT_EQ(persondata.loaded, 1);
    persondata.data[5] = 9;
    EXPECT_EQ(savedata(), 1);
    EXPECT_EQ(server.asked, "refresh lock1 put1 unlock1 ");
    EXPECT_EQ(server.files[1], bytesof("STU1"));
    EXPECT_NE(bytesof("STU1"), before);
}

// A refused save keeps the session open (the student can still export or try again); a write
// the server did not take leaves the local copy as it was.
TEST_F(ServerFolder, ASaveTheServerRefusesOrCannotTakeKeepsTheSessionOpen)
{
    const std::vector<uint8_t> before = bytesof("STU1");
    struct {
        int answer;
        const char *first, *second;
    } cases[] = {{0, "Another computer has", "changed this session"},
                 {-1, "Could not save the session", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        freshprogram();
        loadfirst();
        ASSERT_EQ(persondata.loaded, 1);
        server.putanswer[1] = c.answer;
        persondata.data[5] = 9;
        EXPECT_EQ(savedata(), 0);
        EXPECT_TRUE(showstext(298, 210, c.first, 15));
        if (*c.second) {
            EXPECT_TRUE(showstext(298, 232, c.second, 15));
        }
        EXPECT_EQ(persondata.loaded, 1);
        EXPECT_EQ(lockedsession(), 1);
        EXPECT_EQ(bytesof("STU1"), before);
        unlocksession();
    }
}

TEST_F(ServerFolder, ANewSessionTakesTheNextNumberWhenTheServerHasOne)
{
    server.putanswer[2] = 0;  // another device made STU2 since the list was read
    headless::type("Ben\rKurz\r7b\rpw\rpw\r");
    newdata();
    EXPECT_EQ(persondata.loaded, 3);
    EXPECT_TRUE(present("STU3"));
    EXPECT_FALSE(present("STU2"));
    EXPECT_EQ(server.asked, "refresh lock2 create2 unlock2 lock3 create3 ");
    EXPECT_EQ(server.files[3], bytesof("STU3"));
    EXPECT_EQ(lockedsession(), 3);
}

TEST_F(ServerFolder, ADeleteTheServerRefusesKeepsTheFile)
{
    server.removeanswer = 0;
    loadfirst();  // the chooser's keys; loading is not needed to delete
    unlocksession();
    persondata.loaded = 0;
    headless::type("\rpw\r");
    deletedata();
    EXPECT_TRUE(showsmessage("Another computer has", "changed this session"));
    EXPECT_TRUE(present("STU1"));
    server.removeanswer = 1;
    headless::type("\rpw\r");
    deletedata();
    EXPECT_FALSE(present("STU1"));
}
