// Saving a session file in place: the mode, owner and group it keeps, saving through a symbolic
// link, verifiers only in the form libsodium writes, and nothing left behind by a trainer
// killed at any moment of a save.
#include <signal.h>
#include <sys/wait.h>

#include <random>

#include "program/mainloop.h"
#include "screens/sessions/sessions.h"
#include "storage/files/atomicfile.h"
#include "storage/sessions/sessionlock.h"
#include "support/sessions_fixture.h"

namespace {

personaldata sessionwith(uint8_t fill)
{
    personaldata p;
    std::strcpy(p.fname, "Anna");
    EXPECT_TRUE(makeverifier("pw", p.passw));
    std::memset(p.data + 1, fill, historybytes - 1);
    return p;
}

mode_t modeof(const char *file)
{
    struct stat st;
    return stat(file, &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

using SessionsWrite = SessionsFolder;

TEST_F(SessionsWrite, ASaveKeepsTheModeOwnerAndGroupOfTheFileItReplaces)
{
    for (bool unnamed : {true, false}) {
        setunnamedtemporaries(unnamed);
        std::remove("STU1");
        ASSERT_TRUE(writesessionfile(1, sessionbytes(sessionwith(1))));
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(modeof("STU1"), 0666 & ~mask);  // a new file follows the umask
        chmod("STU1", 0600);
        ASSERT_TRUE(writesessionfile(1, sessionbytes(sessionwith(2))));
        EXPECT_EQ(modeof("STU1"), 0600u);
        chmod("STU1", 0640);
        if (geteuid() == 0) {
            ASSERT_EQ(chown("STU1", 1234, 5678), 0);
        }
        const std::vector<uint8_t> third = sessionbytes(sessionwith(3));
        ASSERT_TRUE(writesessionfile(1, third));
        EXPECT_EQ(modeof("STU1"), 0640u);
        struct stat st;
        ASSERT_EQ(stat("STU1", &st), 0);
        if (geteuid() == 0) {
            EXPECT_EQ(st.st_uid, 1234u);
            EXPECT_EQ(st.st_gid, 5678u);
        }
        EXPECT_EQ(bytesof("STU1"), third);
        EXPECT_EQ(listing(), std::vector<std::string>{"STU1"});
    }
    setunnamedtemporaries(true);
}

TEST_F(SessionsWrite, ASaveGoesThroughASymbolicLinkToItsTarget)
{
    std::filesystem::create_directory("store");
    ASSERT_EQ(symlink("store/anna", "STU1"), 0);
    writebytes("store/anna", sessionbytes(sessionwith(1)));
    chmod("store/anna", 0600);
    for (bool unnamed : {true, false}) {
        setunnamedtemporaries(unnamed);
        const std::vector<uint8_t> bytes = sessionbytes(sessionwith(unnamed ? 7 : 8));
        ASSERT_TRUE(writesessionfile(1, bytes));
        struct stat st;
        ASSERT_EQ(lstat("STU1", &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(bytesof("store/anna"), bytes);
        EXPECT_EQ(modeof("store/anna"), 0600u);
        std::vector<std::string> stored;
        for (const auto &e : std::filesystem::directory_iterator("store"))
            stored.push_back(e.path().filename().string());
        EXPECT_EQ(stored, std::vector<std::string>{"anna"});
    }
    setunnamedtemporaries(true);
    EXPECT_EQ(listing(), (std::vector<std::string>{"STU1", "store"}));
}

TEST_F(SessionsWrite, OnlyVerifiersOfLibsodiumsOwnFormAreAccepted)
{
    // 16 bytes of salt and 32 of hash in unpadded base64.
    const std::string salt = "c29tZXNhbHRzb21lc2FsdA", hash(43, 'A');
    auto form = [&](const std::string &params) {
        return "$argon2id$v=19$" + params + "$" + salt + "$" + hash;
    };
    struct verdict {
        std::string verifier;
        bool accepted;
    };
    const verdict cases[] = {
        {form("m=8,t=1,p=1"), true},      // the least libsodium can be asked for
        {form("m=65536,t=2,p=1"), true},  // interactive
        // Up to four times the cost new verifiers get (64 MiB x 2 passes), however it is made up.
        {form("m=262144,t=2,p=1"), true},
        {form("m=131072,t=4,p=1"), true},
        {form("m=65536,t=8,p=1"), true},
        {form("m=8,t=65536,p=1"), true},
        {form("m=262145,t=1,p=1"), false},  // more memory than four times
        {form("m=262144,t=3,p=1"), false},
        {form("m=65536,t=9,p=1"), false},
        {form("m=8,t=65537,p=1"), false},
        {form("m=1048576,t=4,p=1"), false},  // libsodium's sensitive: 1 GiB at each try
        {form("m=65536,t=2,p=2"), false},    // lanes multiply each check's work
        {form("m=65536,t=2,p=131072"), false},
        {form("m=2097152,t=2,p=1"), false},
        {form("m=65536,t=0,p=1"), false},
        {form("m=7,t=1,p=1"), false},
        {form("m=065536,t=2,p=1"), false},  // libsodium writes no leading zero
        {form("m=65536,t=2,p=1,x=1"), false},
        {"$argon2i$v=19$m=65536,t=2,p=1$" + salt + "$" + hash, false},
        {"$argon2id$v=16$m=65536,t=2,p=1$" + salt + "$" + hash, false},
        {"$argon2id$v=19$m=65536,t=2,p=1$" + salt + "AA$" + hash, false},
        {"$argon2id$v=19$m=65536,t=2,p=1$" + salt + "$" + hash + "A", false},
        {"$argon2id$v=19$m=65536,t=2,p=1$" + salt + "$" + hash.substr(1) + "!", false},
    };
    for (const verdict &c : cases) {
        char v[passwbytes] = {};
        std::memcpy(v, c.verifier.data(), std::min(c.verifier.size(), sizeof v - 1));
        EXPECT_EQ(verifieraccepted(v), c.accepted) << c.verifier;
    }
    char made[passwbytes];
    ASSERT_TRUE(makeverifier("pw", made));
    EXPECT_TRUE(verifieraccepted(made));
}

TEST_F(SessionsWrite, StartUpRemovesOnlyLeftoversNoTrainerHolds)
{
    makesession(3, "Anna", "Berg", "7b", "pw");
    for (const char *f : {"STU3.new.AbC123", "STU3.lock", "STU4.new.Xyz789", "STU3.new.keep",
                          "STU23.new.AbC123", "notes.new.AbC123"})
        writebytes(f, {1, 2, 3});
    // A trainer still writing session 4 holds its lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        locksession(4);
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    clearleftovers();
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"STU23.new.AbC123", "STU3", "STU3.new.keep", "STU4.lock",
                                        "STU4.new.Xyz789", "notes.new.AbC123"}));
    clearleftovers();  // its trainer is gone now
    EXPECT_EQ(listing(), (std::vector<std::string>{"STU23.new.AbC123", "STU3", "STU3.new.keep",
                                                   "notes.new.AbC123"}));
}

// A trainer saving over and over is killed at a random moment, 200 times (half of them with
// named temporary files); each time the next start-up finds one whole session and nothing else.
TEST_F(SessionsWrite, KilledDuringSavesLeavesAWholeFileAndNothingElse)
{
    ASSERT_TRUE(writesessionfile(1, sessionbytes(sessionwith(0))));
    std::mt19937 random(20261222);
    int corrupt = 0, leftover = 0;
    // Rounds, unnamed and named, in which a named temporary file was there when it died.
    int midsave[2] = {0, 0};
    for (int round = 0; round < 200; ++round) {
        const bool unnamed = round % 2 == 0;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t trainer = fork();
        if (trainer == 0) {
            setunnamedtemporaries(unnamed);
            locksession(1);
            char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(1);
            for (uint8_t fill = 1;; ++fill) writesessionfile(1, sessionbytes(sessionwith(fill)));
        }
        char go;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        close(ready[1]);
        usleep(static_cast<useconds_t>(random() % 4000));
        kill(trainer, SIGKILL);
        waitpid(trainer, nullptr, 0);
        if (listing().size() > 2) ++midsave[unnamed ? 0 : 1];

        clearleftovers();
        personaldata2 row;
        uint8_t history[historycapacity];
        if (!readsessionfile(1, &row, history) ||
            std::count(history + 1, history + historybytes, history[1]) != historybytes - 1)
            ++corrupt;
        if (listing() != std::vector<std::string>{"STU1"}) ++leftover;
    }
    std::printf(
        "200 kills: %d corrupt, %d left behind after start-up; a named temporary was "
        "there at %d of 100 kills with unnamed and %d of 100 with named temporaries\n",
        corrupt, leftover, midsave[0], midsave[1]);
    EXPECT_EQ(corrupt, 0);
    EXPECT_EQ(leftover, 0);
}

TEST_F(SessionsWrite, TheTrainerClearsLeftoversWhenItStarts)
{
    for (const char *f : {"noun.ge", "noun.key"})
        std::filesystem::copy_file(std::string(ZENDRILL_BINARY_DIR) + "/" + f, f);
    makesession(2, "Anna", "Berg", "7b", "pw");
    writebytes("STU2.new.AbC123", {1, 2, 3});
    writebytes("STU2.lock", {});
    headless::key(27);  // Esc quits at once
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(zendrill(), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(listing(), (std::vector<std::string>{"STU2", "noun.ge", "noun.key"}));
}
