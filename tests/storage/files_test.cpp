// Files planted in a shared folder: a FIFO in place of any file the program or a tool reads is
// refused at once, and links or special files planted as lock files, as the settings file or as
// the report's output never get another person's file written, truncated or opened up. The
// planted cases run as an unprivileged user, for whom the permission checks hold.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "report/report.h"
#include "storage/files/atomicfile.h"
#include "storage/files/readfile.h"
#include "storage/nouns/nounfile.h"
#include "storage/sessions/sessionlock.h"
#include "storage/settings/settings.h"
#include "support/sessions_fixture.h"
#include "tools/wordlists/wordfiles.h"

namespace {

// The user the planted cases run as when the tests run as root.
constexpr uid_t nobody = 65534;

// Runs `body` in a child process and gives its verdict: true when it returned true within
// `seconds`. A child that hangs (blocked in open, say) is killed and counts as a failure.
bool inchild(const std::function<bool()> &body, bool unprivileged = false, int seconds = 5)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
             setresuid(nobody, nobody, nobody) != 0))
            _exit(3);
        _exit(body() ? 0 : 1);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the child hung for " << seconds << " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not become an unprivileged user";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string textof(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t modeof(const std::string &file)
{
    struct stat st;
    return lstat(file.c_str(), &st) == 0 ? st.st_mode : 0;
}

}  // namespace

class PlantedFiles : public SessionsFolder {
   protected:
    void SetUp() override
    {
        SessionsFolder::SetUp();
        // The folder belongs to the user the planted cases run as, as a class folder belongs
        // to its students.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(".", nobody, nobody), 0);
        }
        // Another file of the same user that a planted link points at.
        writebytes("victim", {'m', 'i', 'n', 'e'});
        chmod("victim", 0600);
        if (geteuid() == 0) {
            ASSERT_EQ(chown("victim", nobody, nobody), 0);
        }
    }

    void victimuntouched()
    {
        EXPECT_EQ(textof("victim"), "mine");
        EXPECT_EQ(modeof("victim") & 07777, 0600u);
    }
};

TEST_F(PlantedFiles, AFifoInPlaceOfAnyFileReadIsRefusedAtOnce)
{
    // Each reader, given a FIFO with no writer, must come back at once and refuse it.
    struct reader {
        const char *name;
        const char *fifo;
        std::function<bool()> refuses;
    };
    const reader readers[] = {
        {"settings", prefsfile,
         [] {
             prefs.review = 1;
             loadprefs();
             return prefs.review == 0;
         }},
        {"session file", "STU1",
         [] {
             personaldata2 row;
             return !readsessionfile(1, &row, nullptr);
         }},
        {"lock file", "STU2.lock", [] { return !locksession(2); }},
        {"noun key", "noun.key",
         [] {
             int8_t key[40];
             return !readkey("noun.key", key);
         }},
        {"noun file's key at start-up", "noun.key",
         [] {
             std::ofstream("noun.ge") << "x";
             return readdatafrom({""}) == -1;
         }},
        {"report folder", "STU3",
         [] {
             const reportfolder f = readreportfolder(".");
             return f.students.empty() &&
                    std::find(f.damaged.begin(), f.damaged.end(), 3) != f.damaged.end();
         }},
        {"word-list input", "list.csv",
         [] {
             std::string text, error;
             return !readinput("list.csv", &text, &error) &&
                    error == "list.csv: cannot be opened (not a file)";
         }},
        {"any reader", "other",
         [] {
             readfault fault = readfault::none;
             return openregular("other", &fault) < 0 && fault == readfault::notafile;
         }},
    };
    for (const reader &r : readers) {
        std::remove(r.fifo);
        ASSERT_EQ(mkfifo(r.fifo, 0600), 0) << r.name;
        EXPECT_TRUE(inchild(r.refuses)) << r.name;
        std::remove(r.fifo);
    }
}

TEST_F(PlantedFiles, ALockFileThatIsALinkOrNoFileMeansOpenElsewhereAndIsLeftAlone)
{
    ASSERT_EQ(symlink("victim", "STU1.lock"), 0);
    ASSERT_EQ(symlink("nothing-here", "STU2.lock"), 0);
    ASSERT_EQ(mkfifo("STU3.lock", 0600), 0);
    ASSERT_EQ(mkdir("STU4.lock", 0700), 0);
    for (const char *f : {"STU1.lock", "STU2.lock", "STU3.lock", "STU4.lock"})
        if (geteuid() == 0) {
            ASSERT_EQ(lchown(f, nobody, nobody), 0);
        }
    EXPECT_TRUE(inchild(
        [] {
            bool ok = true;
            for (int16_t n = 1; n <= 4; ++n) ok = ok && !locksession(n) && lockedsession() == 0;
            // The start-up clean-up takes none of them for a stale lock.
            clearleftovers();
            return ok;
        },
        true));
    victimuntouched();
    EXPECT_TRUE(S_ISLNK(modeof("STU1.lock")));
    EXPECT_TRUE(S_ISLNK(modeof("STU2.lock")));
    EXPECT_FALSE(std::filesystem::exists("nothing-here"));
    EXPECT_TRUE(S_ISFIFO(modeof("STU3.lock")));
    EXPECT_TRUE(S_ISDIR(modeof("STU4.lock")));
}

TEST_F(PlantedFiles, ALockFileIsMadeWithTheUmasksModeAndAnotherPersonsIsNeverChanged)
{
    EXPECT_TRUE(inchild(
        [] {
            umask(077);
            const bool locked = locksession(1) && lockedsession() == 1;
            const mode_t mode = modeof("STU1.lock") & 07777;
            unlocksession();
            return locked && mode == 0600 && !std::filesystem::exists("STU1.lock");
        },
        true));

    // A stale lock file of another user (root's here) that this user may only read: not
    // truncated, not opened up, not removed, and not held by anyone, so the session opens.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    writebytes("STU5.lock", {'h', 'o', 's', 't', ' ', '1', '\n'});
    chmod("STU5.lock", 0644);
    writebytes("STU6.lock", {'x'});
    chmod("STU6.lock", 0644);
    ASSERT_EQ(chown("STU6.lock", nobody, nobody), 0);
    ASSERT_EQ(chmod(".", 01777), 0);  // a shared folder: others' files cannot be removed
    EXPECT_TRUE(inchild(
        [] {
            const bool opened = locksession(5);
            unlocksession();
            clearleftovers();
            return opened;
        },
        true));
    EXPECT_EQ(textof("STU5.lock"), "host 1\n");
    EXPECT_EQ(modeof("STU5.lock") & 07777, 0644u);
    // Our own stale lock file is proven ours and stale: the clean-up removes it.
    EXPECT_FALSE(std::filesystem::exists("STU6.lock"));
}

TEST_F(PlantedFiles, PlantedLinksAtTheSettingsAndTheReportNeverReachTheirTargets)
{
    const std::string tool = ZENDRILL_BINARY_DIR "/zendrill-report";
    // The report runs as the unprivileged user, who cannot reach a build inside a folder of
    // the owner's alone (a checkout in a fresh mktemp -d folder): then the settings file is
    // tried alone.
    const bool reachable = inchild([&] { return access(tool.c_str(), X_OK) == 0; }, true);
    if (!reachable)
        std::printf(
            "note: %s is out of the unprivileged user's reach; the report's output "
            "is not tried\n",
            tool.c_str());
    // Links where the settings file and the report's output go: each is replaced by the new
    // file, and the file a link leads to stays as it was.
    auto plant = [&](const std::string &f) {
        std::remove(f.c_str());
        ASSERT_EQ(symlink("victim", f.c_str()), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(lchown(f.c_str(), nobody, nobody), 0);
        }
    };
    for (bool unnamed : {true, false}) {
        plant(prefsfile);
        plant("report.html");
        EXPECT_TRUE(inchild(
            [&] {
                setunnamedtemporaries(unnamed);
                // Also where the settings' temporary once went, a name known beforehand.
                const std::string old =
                    std::string(prefsfile) + "." + std::to_string(getpid()) + ".tmp";
                prefs = preferences{};
                prefs.review = 1;
                return symlink("victim", old.c_str()) == 0 && saveprefs() &&
                       (!reachable ||
                        std::system((tool + " . -o report.html >/dev/null 2>&1").c_str()) == 0);
            },
            true))
            << (unnamed ? "unnamed" : "named") << " temporaries";
        victimuntouched();
        EXPECT_TRUE(S_ISREG(modeof(prefsfile)));
        EXPECT_EQ(textof(prefsfile), "review=1\nspeech=-1\n");
        if (reachable) {
            EXPECT_TRUE(S_ISREG(modeof("report.html")));
        }
    }
}

TEST(AtomicWriter, NewFilesFollowTheUmaskAndOnlyFilesAreReplaced)
{
    const std::string dir = std::filesystem::temp_directory_path() / "zendrill-writer-XXXXXX";
    std::vector<char> buf(dir.begin(), dir.end());
    buf.push_back(0);
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    const std::string d = buf.data();
    for (bool unnamed : {true, false}) {
        setunnamedtemporaries(unnamed);
        const mode_t old = umask(027);
        EXPECT_TRUE(writefile(d + "/a", "one"));
        umask(old);
        EXPECT_EQ(modeof(d + "/a") & 07777, 0640u);
        // keepexisting: the name is taken, nothing changes.
        EXPECT_EQ(writeatomic(d + "/a", "two", 3, keepexisting), 0);
        EXPECT_EQ(textof(d + "/a"), "one");
        EXPECT_EQ(writeatomic(d + "/b", "two", 3, keepexisting), 1);
        // A FIFO (as a device would) stays what it is.
        ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0600), 0);
        errno = 0;
        EXPECT_FALSE(writefile(d + "/fifo", "x"));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_TRUE(S_ISFIFO(modeof(d + "/fifo")));
        std::filesystem::remove(d + "/fifo");
        // A target in a folder that is not there: errno says why, nothing is left.
        errno = 0;
        EXPECT_FALSE(writefile(d + "/none/c", "x"));
        EXPECT_EQ(errno, ENOENT);
        std::filesystem::remove(d + "/b");
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(d))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"a"});
        std::filesystem::remove(d + "/a");
    }
    setunnamedtemporaries(true);
    std::filesystem::remove_all(d);
}
