// Session files in a folder that several trainers share: the lock of an open session (also one
// left by a trainer killed outright), new sessions claiming their number as they are written,
// saves and deletes that refuse a file another trainer changed, and two trainer processes
// racing over the same files.
#include <signal.h>
#include <sys/wait.h>

#include <random>

#include "screens/sessions/sessions.h"
#include "storage/sessions/sessionlock.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"

namespace {

constexpr uint8_t down = 80;

// A second trainer: a child process that runs `work` and then waits to be killed; returns
// once `work` is done.
pid_t othertrainer(const std::function<void()> &work)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        work();
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char c = 0;
    if (read(ready[0], &c, 1) != 1) ADD_FAILURE() << "the other trainer did not get ready";
    close(ready[0]);
    return pid;
}

void killtrainer(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A history whose every byte follows from who wrote it (`writer`, `round`), so that a file
// made of two saves shows.
void fillhistory(uint8_t *data, int writer, int round)
{
    data[1] = static_cast<uint8_t>(writer);
    data[2] = static_cast<uint8_t>(round & 0xff);
    data[3] = static_cast<uint8_t>(round >> 8);
    for (int i = 4; i < historybytes; ++i)
        data[i] = static_cast<uint8_t>(i * 13 + writer * 7 + round);
}

// The (writer, round) a history was made with; (-1, -1) when its bytes are mixed.
std::pair<int, int> tokenof(const uint8_t *data)
{
    const int writer = data[1], round = data[2] | (data[3] << 8);
    for (int i = 4; i < historybytes; ++i)
        if (data[i] != static_cast<uint8_t>(i * 13 + writer * 7 + round)) return {-1, -1};
    return {writer, round};
}

bool showsmessage(const char *first)
{
    return showstext(298, 210, first, 15);
}

// Chooses row `row` of the chooser with the keys and types the password.
void chooserow(int row, const char *password)
{
    for (int k = 1; k < row; ++k) headless::ext(down);
    headless::type(std::string("\r") + password + "\r");
}

}  // namespace

using SessionsShared = SessionsFolder;

TEST_F(SessionsShared, ASessionOpenElsewhereCannotBeLoadedUntilItsTrainerDies)
{
    makesession(1, "Anna", "Berg", "7b", "pw");
    const pid_t other = othertrainer([] {
        freshprogram();
        chooserow(1, "pw");
        loaddata();
        if (persondata.loaded != 1) _exit(1);
    });
    ASSERT_GT(other, 0);
    EXPECT_TRUE(present("STU1.lock"));

    // Refused before the password is asked for: Enter alone chooses, and nothing waits for more.
    headless::type("\r");
    loaddata();
    EXPECT_EQ(persondata.loaded, 0);
    EXPECT_TRUE(showsmessage("This session is open"));
    EXPECT_TRUE(showstext(298, 232, "on another computer", 15));
    freshprogram();
    headless::type("\r");
    deletedata();
    EXPECT_TRUE(showsmessage("This session is open"));
    EXPECT_TRUE(present("STU1"));

    // Killed outright, the other trainer leaves its lock file, but no lock: it is taken over.
    killtrainer(other);
    EXPECT_TRUE(present("STU1.lock"));
    freshprogram();
    chooserow(1, "pw");
    loaddata();
    EXPECT_EQ(persondata.loaded, 1);
    EXPECT_EQ(lockedsession(), 1);
    // Saving closes the session and gives up its lock.
    EXPECT_EQ(savedata(), 1);
    EXPECT_EQ(lockedsession(), 0);
    EXPECT_EQ(listing(), std::vector<std::string>{"STU1"});
}

TEST_F(SessionsShared, SaveAndDeleteRefuseAFileAnotherTrainerChanged)
{
    makesession(1, "Anna", "Berg", "7b", "pw");
    chooserow(1, "pw");
    loaddata();
    ASSERT_EQ(persondata.loaded, 1);
    unlocksession();  // as on a file system without locks
    makesession(1, "Anna", "Berg", "7b", "other");
    const std::vector<uint8_t> theirs = bytesof("STU1");
    EXPECT_EQ(savedata(), 0);
    EXPECT_TRUE(showsmessage("Another computer has"));
    EXPECT_EQ(bytesof("STU1"), theirs);
    EXPECT_EQ(persondata.loaded, 1);  // the work is still there to decide about

    // Deleted meanwhile: a save does not bring it back over a session made since.
    std::remove("STU1");
    makesession(1, "Bert", "Kurz", "8a", "pw");
    EXPECT_EQ(savedata(), 0);
    personaldata2 row;
    ASSERT_TRUE(readsessionfile(1, &row, nullptr));
    EXPECT_STREQ(row.fname, "Bert");

    // The chooser listed one file; by the time the password is in, another is there.
    freshprogram();
    makesession(2, "Cem", "Dorn", "8a", "pw");
    headless::onidle([] {
        makesession(2, "Cem", "Dorn", "8a", "pw");
        headless::onidle(nullptr);
        headless::type("pw\r");
    });
    headless::ext(down);
    headless::type("\r");
    deletedata();
    headless::onidle(nullptr);
    EXPECT_TRUE(present("STU2"));
    EXPECT_TRUE(showsmessage("Another computer has"));
}

TEST_F(SessionsShared, ANewSessionTakesTheNumberFreeWhenItIsWritten)
{
    makesession(2, "Cem", "Dorn", "8a", "pw");
    // While the dialog is open (number 1 looked free), another trainer writes STU1; and STU3
    // is being created by a third, which holds its lock.
    headless::onidle([] {
        makesession(1, "Bert", "Kurz", "8a", "pw");
        headless::onidle(nullptr);
        headless::type("pw\r");
    });
    const pid_t third = othertrainer([] { locksession(3); });
    headless::type("Anna\rBerg\r7b\rpw\r");
    newdata();
    headless::onidle(nullptr);
    killtrainer(third);
    EXPECT_EQ(persondata.loaded, 4);
    personaldata2 row;
    ASSERT_TRUE(readsessionfile(1, &row, nullptr));
    EXPECT_STREQ(row.fname, "Bert");
    ASSERT_TRUE(readsessionfile(4, &row, nullptr));
    EXPECT_STREQ(row.fname, "Anna");
    EXPECT_EQ(lockedsession(), 4);
    unlocksession();
}

TEST_F(SessionsShared, AFailedDeleteIsShown)
{
    makesession(1, "Anna", "Berg", "7b", "pw");
    {
        readonlyfolder ro;
        chooserow(1, "pw");
        deletedata();
    }
    EXPECT_TRUE(showsmessage("Could not delete"));
    EXPECT_TRUE(present("STU1"));
    freshprogram();
    chooserow(1, "pw");
    deletedata();
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

// Two trainer processes on one folder, 100 commands each: load and save, delete, new session,
// on rows 1 to 3, with the timing left to chance.
TEST_F(SessionsShared, TwoTrainersRacingLoseAndMixNothing)
{
    personaldata p;
    std::strcpy(p.fname, "Anna");
    ASSERT_TRUE(makeverifier("pw", p.passw));
    fillhistory(p.data, 0, 0);
    ASSERT_TRUE(writesessionfile(1, sessionbytes(p)));

    char logtmpl[] = "/tmp/zendrill-race-XXXXXX";
    ASSERT_NE(mkdtemp(logtmpl), nullptr);
    const std::string logs = logtmpl;
    pid_t trainers[2];
    for (int c = 1; c <= 2; ++c) {
        trainers[c - 1] = fork();
        if (trainers[c - 1] != 0) continue;
        FILE *log = std::fopen((logs + "/" + std::to_string(c)).c_str(), "w");
        std::mt19937 random(static_cast<unsigned>(c * 7919));
        for (int round = 1; round <= 100; ++round) {
            freshprogram();
            const int row = 1 + static_cast<int>(random() % 3);
            unsigned what = random() % 10;
            // New sessions while one of the first rows is free, so that the two trainers
            // meet on the same few files.
            if (what >= 8 && sessionexists(1) && sessionexists(2)) what = 0;
            if (what < 6) {
                chooserow(row, "pw");
                loaddata();
                if (persondata.loaded == 0) {
                    const bool blank = screentext(262, 18 * row + 59, 4, 15) == "    ";
                    std::fprintf(log, "L %s\n",
                                 blank ? "blank"
                                 : showsmessage("This session is open") ||
                                         showsmessage("Another computer has")
                                     ? "refused"
                                     : "silent");
                    continue;
                }
                const auto parent = tokenof(persondata.data);
                usleep(static_cast<useconds_t>(random() % 3000));
                fillhistory(persondata.data, c, round);
                const int16_t saved = savedata();
                std::fprintf(log, "S %d %d %d %d %s\n", parent.first, parent.second, c, round,
                             saved                                  ? "ok"
                             : showsmessage("Another computer has") ? "refused"
                                                                    : "silent");
            } else if (what < 8) {
                const bool listed = sessionexists(static_cast<int16_t>(row));
                chooserow(row, "pw");
                deletedata();
                const bool shown =
                    showsmessage("This session is open") || showsmessage("Another computer has");
                std::fprintf(log, "D %s\n", !listed ? "blank" : shown ? "refused" : "done");
            } else {
                headless::type("Anna\r\r\rpw\rpw\r");
                newdata();
                if (persondata.loaded != 0) {
                    std::memset(persondata.data, 0, sizeof persondata.data);
                    fillhistory(persondata.data, c, round);
                    const int16_t saved = savedata();
                    std::fprintf(log, "N %d %d %s\n", c, round, saved ? "ok" : "refused");
                } else {
                    std::fprintf(log, "N none\n");
                }
            }
        }
        std::fclose(log);
        _exit(0);
    }
    for (pid_t t : trainers) {
        int status = 0;
        waitpid(t, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Every save that went through started from the last save of that file: no token has two
    // saves made from it, and every parent is a token that was really written.
    std::map<std::pair<int, int>, int> children;
    std::set<std::pair<int, int>> written{{0, 0}};
    std::map<std::string, int> counts;
    int commands = 0;
    for (int c = 1; c <= 2; ++c) {
        std::ifstream in(logs + "/" + std::to_string(c));
        for (std::string line; std::getline(in, line);) {
            ++commands;
            std::istringstream l(line);
            std::string kind;
            l >> kind;
            if (kind == "S") {
                int pw, pr, w, r;
                std::string how;
                l >> pw >> pr >> w >> r >> how;
                counts["save " + how]++;
                EXPECT_NE(pw, -1) << "a mixed file was loaded";
                if (how == "ok") {
                    ++children[{pw, pr}];
                    written.insert({w, r});
                }
            } else if (kind == "N") {
                int w, r;
                std::string how;
                if (l >> w >> r >> how && how == "ok") written.insert({w, r});
                counts["new " + (how.empty() ? std::string("none") : how)]++;
            } else {
                std::string how;
                l >> how;
                counts[kind + " " + how]++;
            }
        }
    }
    std::filesystem::remove_all(logs);
    EXPECT_EQ(commands, 200);
    for (const auto &[token, n] : children) {
        EXPECT_EQ(n, 1) << "two saves from " << token.first << "/" << token.second;
        EXPECT_TRUE(written.count(token)) << token.first << "/" << token.second;
    }
    EXPECT_EQ(counts["L silent"] + counts["save silent"], 0);
    EXPECT_GT(counts["save ok"], 0);
    std::string summary;
    for (const auto &[k, n] : counts) summary += k + ": " + std::to_string(n) + "; ";
    std::printf("race: %s\n", summary.c_str());
    // What is left are whole sessions and nothing else.
    for (const std::string &name : listing()) {
        ASSERT_EQ(name.rfind("STU", 0), 0u) << name;
        ASSERT_EQ(name.find('.'), std::string::npos) << name;
        personaldata2 row;
        uint8_t history[historycapacity];
        ASSERT_TRUE(
            readsessionfile(static_cast<int16_t>(std::stoi(name.substr(3))), &row, history));
        EXPECT_NE(tokenof(history).first, -1) << name;
    }
}
