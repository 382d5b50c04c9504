// Session files without the screen: the byte layout, damaged files, safe writing, verifiers.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "support/sessions_fixture.h"

namespace {

// A session with known names, a real verifier and history bytes i % 251.
personaldata knownsession()
{
    personaldata p;
    std::strcpy(p.fname, "Anna");
    std::strcpy(p.lname, "M\x81ller");  // Müller in code page 437
    std::strcpy(p.clas, "7b");
    EXPECT_TRUE(makeverifier("geheim", p.passw));
    // 251 does not divide 256, so data read or written at an offset wrong by one or by 256 no
    // longer matches: index 256 holds 5, not 0.
    for (int i = 0; i < historybytes; ++i) p.data[i] = static_cast<uint8_t>(i % 251);
    return p;
}

// Low byte first, and the cast keeps the sign: the bytes fd ff give -3. The caller makes sure that
// `at + 1` lies inside the vector.
int16_t le16(const std::vector<uint8_t> &b, size_t at)
{
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

// Reads a stored string back the way any reader of the format would.
std::string unstored(const std::vector<uint8_t> &b, size_t at, int16_t len)
{
    std::string s;
    // `len` counts the terminator, so the loop stops one short of it; the cast to char lets a sum
    // past 255 wrap round to the original character.
    for (int16_t i = 0; i < len - 1; ++i) s += static_cast<char>(b[at + i] + storedoffset);
    return s;
}

// Files may grow to at most `limit` bytes while this lives; writing more fails.
struct filesizelimit {
    explicit filesizelimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        // The default action of SIGXFSZ ends the process. With the signal ignored before the limit
        // drops, a write past it returns an error the code under test can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit now = old;
        // Only the soft limit drops; the hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        now.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~filesizelimit() { setrlimit(RLIMIT_FSIZE, &old); }
    rlimit old{};
};

}  // namespace

TEST(SessionsStoredForm, ShiftsAllButTheTerminatorAndWraps)
{
    char s[4] = {static_cast<char>('A' - storedoffset), static_cast<char>(5 - storedoffset),
                 static_cast<char>(250 - storedoffset), 0};
    incvtname(s, 4);
    EXPECT_STREQ(s, "A\x05\xfa");
    // No character the line editor can type is stored as 0.
    for (int c : {31, int('z'), 127, 129, 154})
        EXPECT_NE(static_cast<uint8_t>(c - storedoffset), 0);
}

TEST_F(SessionsFolder, FileLayoutIsFieldByField)
{
    personaldata p = knownsession();
    std::vector<uint8_t> b = sessionbytes(p);
    int16_t l4 = static_cast<int16_t>(std::strlen(p.passw) + 1);
    // 1809 is the 8-byte header of four lengths plus 1801 history bytes. The lengths count the
    // terminators, so "Anna" adds 5.
    ASSERT_EQ(b.size(), 1809u + 5 + 7 + 3 + l4);
    EXPECT_EQ(le16(b, 0), 5);
    EXPECT_EQ(le16(b, 2), 7);
    EXPECT_EQ(le16(b, 4), 3);
    EXPECT_EQ(le16(b, 6), l4);
    EXPECT_EQ(unstored(b, 8, 5), "Anna");
    EXPECT_EQ(unstored(b, 13, 7), "M\x81ller");
    EXPECT_EQ(unstored(b, 20, 3), "7b");
    EXPECT_EQ(unstored(b, 23, l4), p.passw);
    // Each string ends at its start plus its length less one: 8 + 5 - 1 = 12, 13 + 7 - 1 = 19, 20
    // + 3 - 1 = 22.
    for (size_t end : {12u, 19u, 22u, 22u + l4}) EXPECT_EQ(b[end], 0) << end;
    EXPECT_NE(b[8], 'A');  // stored, not plain
    size_t h = 23 + l4;
    for (int i = 0; i < historybytes; ++i) ASSERT_EQ(b[h + i], i % 251) << i;

    personaldata2 row;
    uint8_t history[historycapacity];
    // A non-zero fill, so that the zero found behind the history at the end must have been written
    // by parsesession.
    std::memset(history, 0xee, sizeof history);
    ASSERT_TRUE(parsesession(b.data(), b.size(), &row, history));
    EXPECT_EQ(row.exists, 1);
    EXPECT_STREQ(row.fname, "Anna");
    EXPECT_STREQ(row.lname, "M\x81ller");
    EXPECT_STREQ(row.clas, "7b");
    EXPECT_STREQ(row.passw, p.passw);
    EXPECT_EQ(std::memcmp(history, p.data, historybytes), 0);
    EXPECT_EQ(history[historybytes], 0);  // capacity the file does not fill is cleared
}

TEST_F(SessionsFolder, DamagedOrForeignFilesAreRefused)
{
    const std::vector<uint8_t> good = sessionbytes(knownsession());
    const int16_t l4 = le16(good, 6);
    // Changes the k-th length in the header and leaves the strings alone: -3 becomes fd ff, which
    // le16 reads as -3 again.
    auto setlen = [](std::vector<uint8_t> &b, int k, int v) {
        b[2 * k] = static_cast<uint8_t>(v & 0xff);
        b[2 * k + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
    };
    // The verifier with its text replaced, the file's lengths adjusted.
    auto withverifier = [&](const std::string &text) {
        personaldata p = knownsession();
        // Clearing the whole field first keeps a shorter text terminated; the text has to be
        // shorter than passwbytes.
        std::memset(p.passw, 0, sizeof p.passw);
        std::memcpy(p.passw, text.data(), text.size());
        return sessionbytes(p);
    };
    struct damage {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    std::vector<damage> cases;
    auto add = [&](const char *what, auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        cases.push_back({what, b});
    };
    add("empty file", [](auto &b) { b.clear(); });
    add("half a header", [](auto &b) { b.resize(5); });
    add("first name of 11 characters", [&](auto &b) { setlen(b, 0, 12); });
    add("last name of 16 characters", [&](auto &b) { setlen(b, 1, 17); });
    add("class of 11 characters", [&](auto &b) { setlen(b, 2, 12); });
    add("verifier beyond its field", [&](auto &b) { setlen(b, 3, passwbytes + 1); });
    add("length 0, no terminator", [&](auto &b) { setlen(b, 0, 0); });
    add("negative length", [&](auto &b) { setlen(b, 1, -3); });
    add("length beyond the file", [&](auto &b) { setlen(b, 3, 0x7fff); });
    // Byte 12 is the 0 after "Anna", at 8 + 4.
    add("a terminator missing", [](auto &b) { b[12] = 'x'; });
    add("one history byte short", [](auto &b) { b.pop_back(); });
    add("strings only", [&](auto &b) { b.resize(8 + 5 + 7 + 3 + l4); });
    cases.push_back({"empty verifier", withverifier("")});
    cases.push_back({"not a hash", withverifier("geheim")});
    // Hashes libsodium reads, but whose cost would stall every password check.
    const std::string salthash =
        "$c29tZXNhbHRzb21lc2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
    // Argon2 gives m in KiB: 2097152 KiB are 2 GiB.
    cases.push_back(
        {"2 GiB of memory", withverifier("$argon2id$v=19$m=2097152,t=2,p=1" + salthash)});
    cases.push_back(
        {"a million passes", withverifier("$argon2id$v=19$m=8,t=1000000,p=1" + salthash)});

    // A refusal must leave the caller's row and history as they were, so both get marks beforehand
    // that have to survive the call.
    for (const damage &c : cases) {
        personaldata2 row;
        std::strcpy(row.fname, "keep");
        uint8_t history[historycapacity] = {7};
        EXPECT_FALSE(parsesession(c.bytes.data(), c.bytes.size(), &row, history)) << c.what;
        EXPECT_STREQ(row.fname, "keep") << c.what;
        EXPECT_EQ(row.exists, 0) << c.what;
        EXPECT_EQ(history[0], 7) << c.what;
    }

    // Bytes beyond the history are no damage; the reader takes what fits.
    std::vector<uint8_t> longer = good;
    // 5000 bytes are more than the spare room after the history, so the last byte of the buffer
    // gets 0x55 and the surplus is ignored.
    longer.insert(longer.end(), 5000, 0x55);
    personaldata2 row;
    uint8_t history[historycapacity];
    EXPECT_TRUE(parsesession(longer.data(), longer.size(), &row, history));
    EXPECT_EQ(history[historycapacity - 1], 0x55);
}

TEST_F(SessionsFolder, ReadingNeedsARegularSoundFile)
{
    makesession(1, "Anna", "Berg", "7b", "pw");
    std::filesystem::create_directory("STU2");
    writebytes("STU3", {1, 0, 1, 0});
    personaldata2 row;
    EXPECT_TRUE(readsessionfile(1, &row, nullptr));
    EXPECT_STREQ(row.lname, "Berg");
    // 2 is a folder, 3 holds only half of the 8-byte header, 4 has no file, and 0 and 23 are
    // outside the range of session numbers.
    for (int16_t n : {2, 3, 4, 0, 23}) EXPECT_FALSE(readsessionfile(n, &row, nullptr)) << n;
    // A number counts as taken as soon as something bears its name, even a folder or a file that
    // cannot be read as a session.
    for (int16_t n : {1, 2, 3}) EXPECT_TRUE(sessionexists(n)) << n;
    EXPECT_FALSE(sessionexists(4));
}

TEST_F(SessionsFolder, WritingReplacesTheFileAndLeavesNothingElse)
{
    makesession(5, "Anna", "Berg", "7b", "pw");
    makesession(5, "Bea", "Kurz", "8a", "pw");
    personaldata2 row;
    ASSERT_TRUE(readsessionfile(5, &row, nullptr));
    EXPECT_STREQ(row.fname, "Bea");
    EXPECT_EQ(listing(), std::vector<std::string>{"STU5"});
    // The file has the permissions of any new file there, not those of the temporary file.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat("STU5", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(SessionsFolder, FailedWritesKeepTheOldFile)
{
    makesession(2, "Anna", "Berg", "7b", "pw");
    const std::vector<uint8_t> before = bytesof("STU2");
    personaldata p = knownsession();
    {
        // A session takes more than 1800 bytes, so the write fails after it has begun; the braces
        // lift the limit before the next case.
        filesizelimit limit(100);  // the disk fills up half way through
        EXPECT_FALSE(writesessionfile(2, sessionbytes(p)));
    }
    {
        readonlyfolder ro;  // no new file can be made
        EXPECT_FALSE(writesessionfile(2, sessionbytes(p)));
    }
    EXPECT_FALSE(writesessionfile(0, sessionbytes(p)));
    EXPECT_FALSE(writesessionfile(23, sessionbytes(p)));
    EXPECT_EQ(bytesof("STU2"), before);
    EXPECT_EQ(listing(), std::vector<std::string>{"STU2"});
}

TEST_F(SessionsFolder, VerifierMatchesOnlyItsPassword)
{
    char v[passwbytes];
    ASSERT_TRUE(makeverifier("Geheim\x84", v));
    EXPECT_TRUE(verifieraccepted(v));
    EXPECT_EQ(std::strstr(v, "Geheim"), nullptr);  // the password is not in the text
    EXPECT_TRUE(passwordmatches("Geheim\x84", v));
    // Wrong in case, short by one character, empty, and longer by a space: the whole password
    // counts, byte for byte.
    for (const char *wrong : {"geheim\x84", "Geheim", "", "Geheim\x84 "})
        EXPECT_FALSE(passwordmatches(wrong, v)) << wrong;
    char same[passwbytes];
    ASSERT_TRUE(makeverifier("Geheim\x84", same));
    EXPECT_STRNE(v, same);  // salted
    // An empty verifier matches nothing, not even the empty password.
    EXPECT_FALSE(passwordmatches("", ""));
}
