// The memory block after a session file's history: its byte layout, the round trip, a file
// without it, a damaged one, and loading such files through the session commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "screens/sessions/sessions.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"

namespace {

// A session with history bytes and three scheduled states, one of them at the last byte.
personaldata scheduledsession()
{
    personaldata p;
    std::strcpy(p.fname, "Anna");
    std::strcpy(p.lname, "Berg");
    std::strcpy(p.clas, "7b");
    EXPECT_TRUE(makeverifier("pw", p.passw));
    for (int i = 1; i < historybytes; ++i) p.data[i] = static_cast<uint8_t>(i * 13);
    // The values are difficulty, stability and last day, at the index of the history byte they
    // belong to. The last state's 10 and 36500 must still load, while 11 and 40000 are refused
    // further down.
    p.memory[1] = {2.11810397, 2.3065, 20522};
    p.memory[905] = {7.39223814, 1.38376528, 20530};
    p.memory[1800] = {10, 36500, 0};
    return p;
}

// Length of the file without the block, and so the offset where the block starts. The 4 stands for
// the four terminators; for scheduledsession it is 8 + 4 + 4 + 2 + 4 + 1801 = 1823 plus the
// verifier's length.
size_t barelength(const personaldata &p)
{
    return headerbytes + std::strlen(p.fname) + std::strlen(p.lname) + std::strlen(p.clas) +
           std::strlen(p.passw) + 4 + historybytes;
}

// Each byte is widened to uint32_t before the shift: as an int, a top byte of 0x80 or more shifted
// by 24 would leave the range.
uint32_t le32(const std::vector<uint8_t> &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

}  // namespace

TEST(SessionsMemory, BlockFollowsTheBareLayoutAndReadsBack)
{
    const personaldata p = scheduledsession();
    // Copied, not built anew: each call of scheduledsession makes a fresh salt, and the two files
    // would then differ in the verifier.
    personaldata bare = p;
    std::fill(std::begin(bare.memory), std::end(bare.memory), memorystate{});
    const std::vector<uint8_t> plain = sessionbytes(bare), bytes = sessionbytes(p);
    ASSERT_EQ(plain.size(), barelength(p)) << "nothing scheduled: the bare layout alone";
    // Mark 4, version 2 and count 2 make the head of 8. An entry has 2 bytes for the index, 16 for
    // two doubles and 4 for the day, 22 in all; a 4-byte checksum ends the block. Three entries
    // give 8 + 66 + 4 = 78.
    ASSERT_EQ(bytes.size(), plain.size() + 8 + 3 * 22 + 4);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes.begin())) << "first bytes unchanged";
    // The block: mark, version 1, count 3, then the first entry (history byte 1).
    const size_t b = plain.size();
    EXPECT_EQ(std::string(bytes.begin() + long(b), bytes.begin() + long(b) + 4), "ZDMS");
    EXPECT_EQ(bytes[b + 4] | bytes[b + 5] << 8, 1);
    EXPECT_EQ(bytes[b + 6] | bytes[b + 7] << 8, 3);
    EXPECT_EQ(bytes[b + 8] | bytes[b + 9] << 8, 1);
    EXPECT_EQ(le32(bytes, b + 8 + 18), 20522u);
    // The second entry starts at 8 + 22 = 30. Unscheduled bytes get no entry, so index 905 comes
    // straight after index 1.
    EXPECT_EQ(bytes[b + 30] | bytes[b + 31] << 8, 905);

    personaldata2 row;
    std::vector<uint8_t> history(historycapacity, 0xAA);
    // Non-zero states, so that the comparison below passes only if the parser also clears the
    // indexes that the block does not name.
    std::vector<memorystate> memory(1801, memorystate{1, 1, 1});
    memoryblock block = memoryblock::none;
    ASSERT_TRUE(
        parsesession(bytes.data(), bytes.size(), &row, history.data(), memory.data(), &block));
    EXPECT_EQ(block, memoryblock::sound);
    EXPECT_STREQ(row.fname, "Anna");
    EXPECT_EQ(std::memcmp(history.data(), p.data, historybytes), 0);
    for (int i = historybytes; i < historycapacity; ++i)
        ASSERT_EQ(history[size_t(i)], 0) << "the block is no history: " << i;
    for (int i = 0; i <= 1800; ++i) {
        EXPECT_EQ(memory[size_t(i)].difficulty, p.memory[i].difficulty) << i;
        EXPECT_EQ(memory[size_t(i)].stability, p.memory[i].stability) << i;
        EXPECT_EQ(memory[size_t(i)].lastday, p.memory[i].lastday) << i;
    }
}

TEST(SessionsMemory, AFileWithoutTheBlockLoadsUnscheduled)
{
    personaldata p = scheduledsession();
    std::vector<uint8_t> bytes = sessionbytes(p);
    bytes.resize(barelength(p));
    // An older file, and one of another program with bytes of its own after the history.
    for (const std::vector<uint8_t> &extra : {std::vector<uint8_t>{}, std::vector<uint8_t>{7, 8}}) {
        std::vector<uint8_t> file = bytes;
        file.insert(file.end(), extra.begin(), extra.end());
        personaldata2 row;
        std::vector<uint8_t> history(historycapacity);
        std::vector<memorystate> memory(1801, memorystate{1, 1, 1});
        // Starts at a different answer, so that `none` must come from the call.
        memoryblock block = memoryblock::sound;
        ASSERT_TRUE(
            parsesession(file.data(), file.size(), &row, history.data(), memory.data(), &block));
        EXPECT_EQ(block, memoryblock::none);
        for (const memorystate &m : memory) ASSERT_EQ(m.stability, 0);
        EXPECT_EQ(std::memcmp(history.data(), p.data, historybytes), 0);
        // Extra bytes of a foreign file go on into the history's spare room, as before.
        for (size_t k = 0; k < extra.size(); ++k) EXPECT_EQ(history[historybytes + k], extra[k]);
    }
}

TEST(SessionsMemory, ADamagedBlockLoadsNamesAndHistoryUnscheduled)
{
    const personaldata p = scheduledsession();
    const std::vector<uint8_t> good = sessionbytes(p);
    const size_t b = barelength(p);
    // Each change leaves the mark in place, so the block counts as damaged and not as absent, even
    // when cut at b + 6 with no count left. A count of 200 would need 200 * 22 = 4400 bytes of
    // entries where there are 66.
    const struct {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> damage;
    } cases[] = {
        {"a flipped bit in an entry", [&](auto &f) { f[b + 8 + 12] ^= 0x10; }},
        {"a wrong checksum", [&](auto &f) { f.back() ^= 1; }},
        {"cut short", [&](auto &f) { f.pop_back(); }},
        {"cut in the head", [&](auto &f) { f.resize(b + 6); }},
        {"a byte too many", [&](auto &f) { f.push_back(0); }},
        {"a count beyond the bytes", [&](auto &f) { f[b + 6] = 200; }},
        {"another version", [&](auto &f) { f[b + 4] = 2; }},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> file = good;
        c.damage(file);
        personaldata2 row;
        std::vector<uint8_t> history(historycapacity);
        std::vector<memorystate> memory(1801, memorystate{1, 1, 1});
        memoryblock block = memoryblock::none;
        ASSERT_TRUE(
            parsesession(file.data(), file.size(), &row, history.data(), memory.data(), &block))
            << c.what;
        EXPECT_EQ(block, memoryblock::damaged) << c.what;
        EXPECT_STREQ(row.lname, "Berg") << c.what;
        EXPECT_EQ(std::memcmp(history.data(), p.data, historybytes), 0) << c.what;
        // Entries that the damage did not touch are dropped too, so the caller never gets a part
        // of the schedule.
        for (const memorystate &m : memory) ASSERT_EQ(m.stability, 0) << c.what;
    }
}

TEST(SessionsMemory, StatesNoReviewGivesAreRefused)
{
    // Sound checksums around values a review never writes: the block counts as damaged.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Difficulty fails as NaN, 0.5 and 11, stability as 40000 and 0.0001, the day as -3. NaN needs
    // care: it is neither less nor greater than any number, so a check for "below the minimum or
    // above the maximum" would let it pass.
    const memorystate bad[] = {{nan, 2, 1},   {0.5, 2, 1},    {11, 2, 1},
                               {5, 40000, 1}, {5, 0.0001, 1}, {5, 2, -3}};
    personaldata p = scheduledsession();
    for (const memorystate &m : bad) {
        // The other two entries stay valid: one bad state condemns the whole block. sessionbytes
        // writes the state as given, so the refusal is up to parsesession.
        p.memory[905] = m;
        const std::vector<uint8_t> file = sessionbytes(p);
        personaldata2 row;
        std::vector<memorystate> memory(1801);
        memoryblock block = memoryblock::none;
        // The history pointer may be null when only the names and states are wanted.
        ASSERT_TRUE(parsesession(file.data(), file.size(), &row, nullptr, memory.data(), &block));
        EXPECT_EQ(block, memoryblock::damaged)
            << m.difficulty << " " << m.stability << " " << m.lastday;
    }
}

using SessionsMemoryFolder = SessionsFolder;

TEST_F(SessionsMemoryFolder, SaveAndLoadKeepTheStates)
{
    headless::type("Anna\rBerg\r7b\rpw\rpw\r");
    newdata();
    ASSERT_EQ(persondata.loaded, 1);
    persondata.memory[4] = {3.5, 12.25, 20500};
    persondata.memory[1799] = {9, 0.5, 20511};
    ASSERT_EQ(savedata(), 1);
    const personaldata saved = persondata;

    freshprogram();
    // The first Enter picks the first row of the chooser; the password follows.
    headless::type("\rpw\r");
    loaddata();
    ASSERT_EQ(persondata.loaded, 1);
    for (int i = 0; i <= 1800; ++i) {
        EXPECT_EQ(persondata.memory[i].stability, saved.memory[i].stability) << i;
        EXPECT_EQ(persondata.memory[i].difficulty, saved.memory[i].difficulty) << i;
        EXPECT_EQ(persondata.memory[i].lastday, saved.memory[i].lastday) << i;
    }
    // A new session starts with nothing scheduled, whatever was open before.
    ASSERT_EQ(savedata(), 1);
    headless::type("Bert\rDorn\r7b\rpw\rpw\r");
    newdata();
    ASSERT_EQ(persondata.loaded, 2);
    for (const memorystate &m : persondata.memory) ASSERT_EQ(m.stability, 0);
}

TEST_F(SessionsMemoryFolder, LoadingADamagedBlockSaysSo)
{
    personaldata p = scheduledsession();
    std::vector<uint8_t> bytes = sessionbytes(p);
    // The sound pass comes first because the flipped checksum byte stays in `bytes`; it also shows
    // that the message does not appear without damage.
    for (bool damaged : {false, true}) {
        if (damaged) bytes.back() ^= 0xFF;
        writebytes(name(1), bytes);
        freshprogram();
        headless::type("\rpw\r");
        loaddata();
        ASSERT_EQ(persondata.loaded, 1);
        EXPECT_STREQ(persondata.fname, "Anna");
        EXPECT_EQ(std::memcmp(persondata.data, p.data, historybytes), 0);
        EXPECT_EQ(persondata.memory[905].stability, damaged ? 0 : p.memory[905].stability);
        // The message stays until the main loop repaints.
        EXPECT_EQ(showstext(298, 210, "Its review dates were", 15), damaged);
        EXPECT_EQ(showstext(298, 232, "damaged: they start anew", 15), damaged);
        // An empty queue shows that loading took exactly the keys typed.
        EXPECT_TRUE(headless::queueempty());
    }
}

TEST(SessionsMemory, ABlockWrittenByAnotherToolReads)
{
    // The fuzz seed's block was made with Python's struct and zlib.crc32, from the README's
    // layout alone.
    std::ifstream in(ZENDRILL_SOURCE_DIR "/fuzz/corpus/sessionfile/scheduled", std::ios::binary);
    // A seed that cannot be opened gives an empty vector, which parsesession refuses, so the test
    // fails instead of passing on nothing.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    personaldata2 row;
    std::vector<memorystate> memory(1801);
    memoryblock block = memoryblock::none;
    ASSERT_TRUE(parsesession(bytes.data(), bytes.size(), &row, nullptr, memory.data(), &block));
    EXPECT_EQ(block, memoryblock::sound);
    // Exact equality can be asked for because Python floats are 64-bit doubles too, and the
    // decimal constant rounds to the same bits in both.
    EXPECT_EQ(memory[1].stability, 2.3065);
    EXPECT_EQ(memory[1].lastday, 20522);
    EXPECT_EQ(memory[905].difficulty, 7.39);
}
