// The noun data file reader: deciphering, the record layout, the lesson index, every refusal
// with its message, and finding the file and its key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "storage/nouns/nounfile.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

// A key with negative bytes and bytes large enough that letters wrap past 255.
void testkey(int8_t key[40])
{
    // With j up to 39 the remainder is 0 to 137, so the values lie between -10 and 127 and fit
    // int8_t. The first three are -10, 43 and 96.
    for (int j = 0; j < 40; ++j) key[j] = static_cast<int8_t>((j * 53) % 138 - 10);
}

// No slash stands between the article and the noun: the article is a single character and the noun
// starts right behind it. rec('1', "Hund", "1", "dog", "", "Hunde", "1") gives
// "1Hund/1/dog//Hunde/1" and a line feed.
std::string rec(char art, const std::string &noun, const std::string &num,
                const std::string &english, const std::string &special, const std::string &plural,
                const std::string &lesson)
{
    return std::string(1, art) + noun + "/" + num + "/" + english + "/" + special + "/" + plural +
           "/" + lesson + "\n";
}

// The stored form of `text` under `codeing`; fails the test when a byte cannot be stored.
std::string encipher(const std::string &text)
{
    // The key must already be in `codeing`, and the run starts at its first byte. Afterwards
    // fixcharpos stays where the text ended, so the round trips below work only if readnouns
    // starts the key again itself.
    fixcharpos = 0;
    std::string out;
    // The unsigned type keeps letters such as \xe1 at 225; a signed char would hand fixoutchar a
    // negative number.
    for (unsigned char p : text) {
        int16_t s = fixoutchar(p);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_GE(s, 0) << "text byte " << int(p) << " cannot be stored";
        out.push_back(static_cast<char>(s));
    }
    return out;
}

// A fresh folder for one test, removed at the end.
struct tempfolder {
    fs::path path;
    tempfolder()
    {
        // The counter separates folders made within one test, and the process id separates test
        // programs running at the same time. A leftover folder of the same name is cleared before
        // use.
        static int made = 0;
        const auto *t = ::testing::UnitTest::GetInstance()->current_test_info();
        path =
            fs::temp_directory_path() / ("zendrill-nouns-" + std::string(t->name()) + "-" +
                                         std::to_string(getpid()) + "-" + std::to_string(++made));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~tempfolder() { fs::remove_all(path); }
    // The closing slash matters: the tests build a path as folder plus file name with nothing in
    // between.
    std::string dir() const { return path.string() + "/"; }
    void write(const std::string &name, const std::string &bytes) const
    {
        // Binary mode keeps stored bytes from being translated. The stream is a temporary, so it
        // is closed at the end of the statement and the bytes can be read as soon as write
        // returns.
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
};

// A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs on.
void writekeyfile(const tempfolder &t, const std::string &name = "noun.key")
{
    int8_t key[40];
    testkey(key);
    ASSERT_TRUE(writekey(t.dir() + name, key));
}

// Reads stored bytes through the in-memory stream, with the test key.
int16_t readstored(const std::string &stored)
{
    // The stream reads straight from the string's buffer, so `stored` has to outlive it. Mode "rb"
    // does not write, which is why casting the const away does no harm.
    FILE *f = fmemopen(const_cast<char *>(stored.data()), stored.size(), "rb");
    // fmemopen may refuse a size of zero, so empty input is read from /dev/null, which gives end
    // of file at once.
    if (stored.empty()) f = std::fopen("/dev/null", "rb");
    int16_t r = readnouns(f);
    std::fclose(f);
    return r;
}

int16_t readtext(const std::string &text)
{
    // The key has to be set before encipher runs, since encipher and the reader both take it from
    // `codeing`.
    testkey(codeing);
    return readstored(encipher(text));
}

// The copy lets a whole index be compared in one EXPECT_EQ, which also prints both sides when they
// differ.
std::vector<int16_t> levels()
{
    return std::vector<int16_t>(level, level + 32);
}

// Values go in from index 1; entry 0 and the entries after the list stay 0. In expectlevels({1, 3,
// 4, 7}) lesson 1 starts at record 1, lesson 2 at record 3 and lesson 3 at record 4, while 7 is
// one past the last record. At most 31 values fit.
std::vector<int16_t> expectlevels(std::initializer_list<int16_t> start)
{
    std::vector<int16_t> v(32, 0);
    int k = 1;
    for (int16_t x : start) v[k++] = x;
    return v;
}

}  // namespace

TEST(NounsReader, fixincharRunsTheKeyAndAdds255WhenNegative)
{
    struct Case {
        int16_t letter;
        int8_t key;
        int16_t expected;
    };
    const Case cases[] = {
        {100, 10, 90},                       // plain difference
        {5, 10, 250},                        // negative: 255 is added, not 256
        {0, 127, 128},    {200, -100, 300},  // above 255: compared as a whole number
        {255, -128, 383}, {47, 0, 47},
    };
    for (const auto &c : cases) {
        codeing[7] = c.key;
        fixcharpos = 7;
        EXPECT_EQ(fixinchar(c.letter), c.expected) << c.letter << " with key " << int(c.key);
        EXPECT_EQ(fixcharpos, 8);
    }
    // After the last of the 40 key bytes the position goes back to 0, not on to 40.
    fixcharpos = 39;
    codeing[39] = 0;
    fixinchar(1);
    EXPECT_EQ(fixcharpos, 0);
}

TEST(NounsReader, everyStorableByteDeciphersBack)
{
    testkey(codeing);
    // testkey goes no lower than -10, so both ends of the int8_t range are put in by hand.
    codeing[3] = -128;
    codeing[4] = 127;
    // Text byte 255 is left out because it has no stored form of its own under a positive key.
    // Under key 10 it would need 265, and taking off 255 leaves 10, which deciphers to 0.
    for (int16_t pos = 0; pos < 40; ++pos)
        for (int16_t p = 0; p <= 254; ++p) {
            fixcharpos = pos;
            int16_t s = fixoutchar(p);
            // A negative result means the byte has no stored form at this key position. Under key
            // -128, for example, text byte 0 would need the stored value -128.
            if (s < 0) continue;
            // 13 and 26 must not come out as stored bytes: the reader drops the first as a
            // carriage return and takes the second as the end of the file.
            EXPECT_NE(s, 13);
            EXPECT_NE(s, 26);
            fixcharpos = pos;
            EXPECT_EQ(fixinchar(s), p) << "byte " << p << " at key position " << pos;
        }
}

TEST(NounsReader, recordFieldsGoToTheirPlaces)
{
    freshprogram();
    // The literals are broken after \xe1 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the "e" of the word would become part of it.
    ASSERT_EQ(readtext(rec('1', "Junge", "7", "boy", "n", "Jungen", "1") + rec('3',
                                                                               "Stra\xe1"
                                                                               "e",
                                                                               "12", "street", "",
                                                                               "Stra\xe1"
                                                                               "en",
                                                                               "1")),
              0);
    EXPECT_EQ(datatree[1].art, 1);
    EXPECT_STREQ(datatree[1].noun, "Junge");
    EXPECT_EQ(datatree[1].number, 7);
    EXPECT_STREQ(datatree[1].english, "boy");
    EXPECT_STREQ(datatree[1].special, "n");
    EXPECT_STREQ(datatree[1].plural, "Jungen");
    EXPECT_EQ(datatree[2].art, 3);
    EXPECT_STREQ(datatree[2].noun,
                 "Stra\xe1"
                 "e");
    EXPECT_EQ(datatree[2].number, 12);
    ASSERT_NE(datatree[2].special, nullptr);  // an empty field is an empty text, not a missing one
    EXPECT_STREQ(datatree[2].special, "");
    // Records count from 1, and a null noun marks the first place after the last record.
    EXPECT_EQ(datatree[3].noun, nullptr);
}

TEST(NounsReader, lessonIndexFollowsTheRecords)
{
    struct Case {
        const char *name;
        std::vector<const char *> lessons;
        std::vector<int16_t> level;
    };
    // Each expected list ends with one past the last record, so lesson n covers level[n] up to but
    // not including level[n + 1]. With no records both are 1 and lesson 1 is empty. For 1, 2, 2,
    // 1, 3 the fourth record counts towards lesson 2, which therefore covers records 2 to 4, and
    // lesson 3 starts at 5.
    const Case cases[] = {
        {"one record", {"1"}, expectlevels({1, 2})},
        {"no records", {}, expectlevels({1, 1})},
        {"1,1,2,3,3,3", {"1", "1", "2", "3", "3", "3"}, expectlevels({1, 3, 4, 7})},
        {"a lower lesson joins the highest so far",
         {"1", "2", "2", "1", "3"},
         expectlevels({1, 2, 5, 6})},
        {"leading zeros", {"01", "002"}, expectlevels({1, 2, 3})},
        {"two-digit lessons",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
         expectlevels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})},
    };
    for (const auto &c : cases) {
        freshprogram();
        std::string text;
        for (const char *l : c.lessons) text += rec('2', "Katze", "1", "cat", "", "Katzen", l);
        EXPECT_EQ(readtext(text), 0) << c.name;
        EXPECT_EQ(levels(), c.level) << c.name;
        releasenouns();
    }
}

// Lesson 30 is the highest allowed. Its end mark goes into level[31], the last of the 32 entries
// that levels() copies, so a further lesson would have no room for one.
TEST(NounsReader, thirtyLessonsFillTheLastEntry)
{
    freshprogram();
    std::string text;
    for (int l = 1; l <= 30; ++l)
        text += rec('1', "Tag", "1", "day", "", "Tage", std::to_string(l));
    ASSERT_EQ(readtext(text), 0);
    EXPECT_EQ(level[30], 30);
    EXPECT_EQ(level[31], 31);
}

TEST(NounsReader, carriageReturnsAreDroppedWithoutAdvancingTheKey)
{
    freshprogram();
    testkey(codeing);
    std::string text = rec('1', "Hund", "1", "dog", "", "Hunde", "1") +
                       rec('2', "Maus", "2", "mouse", "", "M\x84use", "1");
    std::string stored = encipher(text);
    std::string withcr;
    for (size_t j = 0; j < stored.size(); ++j) {
        // The first carriage return comes before the first stored byte. If it used up a key byte,
        // the article would already be deciphered with the wrong one. encipher does not produce 13
        // itself, so the only carriage returns are those added here.
        if (j % 3 == 0) withcr += '\r';
        withcr += stored[j];
    }
    // Carriage returns after the last line feed must not be taken for the start of a third record.
    withcr += "\r\r";
    ASSERT_EQ(readstored(withcr), 0);
    EXPECT_STREQ(datatree[1].noun, "Hund");
    EXPECT_STREQ(datatree[2].english, "mouse");
    EXPECT_STREQ(datatree[2].plural, "M\x84use");
    EXPECT_EQ(level[2], 3);
}

TEST(NounsReader, ctrlZEndsTheFile)
{
    freshprogram();
    testkey(codeing);
    std::string stored = encipher(rec('3', "Haus", "1", "house", "", "H\x84user", "1"));
    // The tail is not enciphered and would be refused as a broken second record if the reader went
    // past the 26.
    ASSERT_EQ(readstored(stored + '\x1a' + "anything after it"), 0);
    EXPECT_STREQ(datatree[1].noun, "Haus");
    EXPECT_EQ(level[2], 2);
}

// Slashes end the text fields, and a line feed closes a record only after the lesson. In the
// number field a line feed is refused, as the next test shows.
TEST(NounsReader, aLineFeedInsideATextFieldBelongsToTheField)
{
    freshprogram();
    ASSERT_EQ(readtext("1Ha\nus/1/house//H\x84user/1\n"), 0);
    EXPECT_STREQ(datatree[1].noun, "Ha\nus");
}

TEST(NounsReader, filesThatBreakTheRulesAreRefusedNamingRecordAndFault)
{
    const std::string good = rec('1', "Hund", "1", "dog", "", "Hunde", "1");
    std::string many;
    for (int j = 0; j < 601; ++j) many += good;
    std::string full;
    for (int j = 0; j < 600; ++j) full += good;
    // A refused first record adds the hint that the key may be the wrong one.
    const std::string first =
        "Record 1 is the first: noun.key may not be the key this file was enciphered with\n";
    struct Case {
        const char *name;
        std::string text;
        std::string message;
    };
    // Several texts sit right at a limit. The substr(0, 22) cuts only the line feed off a 23-byte
    // record. The lesson of 80 zeros and a 1 has the value 1, so only its length can refuse it.
    // The 14-digit lesson is too big for 32 bits and must still be reported as above 30, not wrap
    // round to a small number.
    const Case cases[] = {
        {"ends in the noun", good + "2Kat", "Record 2: the file ends inside the record\n"},
        {"ends before the lesson's line feed",
         good + rec('2', "Katze", "2", "cat", "", "Katzen", "1").substr(0, 22),
         "Record 2: the file ends inside the record\n"},
        {"field of 81 characters", rec('1', std::string(81, 'a'), "1", "x", "", "y", "1"),
         "Record 1: a field is longer than 80 characters\n" + first},
        {"plural of 81 characters",
         good + rec('1', "Tisch", "1", "x", "", std::string(81, 'b'), "1"),
         "Record 2: a field is longer than 80 characters\n"},
        {"lesson of 81 digits", rec('1', "Tisch", "1", "x", "", "y", std::string(80, '0') + "1"),
         "Record 1: a field is longer than 80 characters\n" + first},
        {"601 records", many, "Record 601: the file holds more than 600 records\n"},
        {"lesson 31", good + rec('1', "Tisch", "1", "x", "", "y", "31"),
         "Record 2: the lesson number is above 30\n"},
        {"a huge lesson number", rec('1', "Tisch", "1", "x", "", "y", "99999999999999"),
         "Record 1: the lesson number is above 30\n" + first},
        {"lesson 2 skipped", good + rec('1', "Tisch", "1", "x", "", "y", "3"),
         "Record 2: lesson 2 has no record of its own\n"},
        {"lesson 1 missing", rec('1', "Tisch", "1", "x", "", "y", "2"),
         "Record 1: lesson 1 has no record of its own\n" + first},
        {"only lesson 0", rec('1', "Tisch", "1", "x", "", "y", "0"),
         "Record 1: the lesson number is 0, but lessons start at 1\n" + first},
        {"lesson 0 before lesson 1", rec('1', "Tisch", "1", "x", "", "y", "0") + good,
         "Record 1: the lesson number is 0, but lessons start at 1\n" + first},
        {"lesson 0 later on", good + rec('1', "Tisch", "1", "x", "", "y", "0"),
         "Record 2: the lesson number is 0, but lessons start at 1\n"},
        {"empty lesson field", rec('1', "Tisch", "1", "x", "", "y", ""),
         "Record 1: the lesson field is empty\n" + first},
        {"empty lesson field later on", good + rec('1', "Tisch", "1", "x", "", "y", ""),
         "Record 2: the lesson field is empty\n"},
        {"article 0", rec('0', "Tisch", "1", "x", "", "y", "1"),
         "Record 1: the article is not 1, 2 or 3\n" + first},
        {"article 4", good + rec('4', "Tisch", "1", "x", "", "y", "1"),
         "Record 2: the article is not 1, 2 or 3\n"},
        {"article letter", rec('d', "Tisch", "1", "x", "", "y", "1"),
         "Record 1: the article is not 1, 2 or 3\n" + first},
        {"letter in the number", rec('1', "Tisch", "1a", "x", "", "y", "1"),
         "Record 1: the number field holds a character that is not a digit\n" + first},
        {"line feed in the number", rec('1', "Tisch", "1\n", "x", "", "y", "1"),
         "Record 1: the number field holds a character that is not a digit\n" + first},
        {"space in the lesson", good + rec('1', "Tisch", "1", "x", "", "y", " 1"),
         "Record 2: the lesson field holds a character that is not a digit\n"},
    };
    for (const auto &c : cases) {
        freshprogram();
        testing::internal::CaptureStdout();
        int16_t r = readtext(c.text);
        std::string out = testing::internal::GetCapturedStdout();
        // -2 stands for a file that was found but refused, while -1 is used when the file or its
        // key cannot be had.
        EXPECT_EQ(r, -2) << c.name;
        EXPECT_EQ(out, c.message) << c.name;
        // This matters most where a good first record was read before the second was refused: that
        // first record must be gone as well.
        EXPECT_EQ(datatree[1].noun, nullptr) << c.name << ": a refused file leaves no half table";
        EXPECT_EQ(level[1], 0) << c.name;
    }
    freshprogram();
    EXPECT_EQ(readtext(full), 0) << "600 records are allowed";
    // All 600 records belong to lesson 1, so its end mark is 601.
    EXPECT_EQ(level[2], 601);
    // A sound file read with a key that is not its own.
    freshprogram();
    testkey(codeing);
    const std::string stored = encipher(good + good);
    // The first key byte goes from -10 to -2. The article '1' is 49 and is stored as 39, which now
    // deciphers to 41, a closing bracket. The checks below leave open which fault is reported, and
    // ask only for record 1 at the start and the key hint at the end.
    for (auto &k : codeing) k = static_cast<int8_t>(k / 2 + 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(readstored(stored), -2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Record 1: ", 0), 0u) << out;
    // The size is compared first because the subtraction would wrap round on a shorter text and
    // substr would throw. Being strictly longer also means that a fault stands before the hint.
    EXPECT_TRUE(out.size() > first.size() && out.substr(out.size() - first.size()) == first) << out;
}

TEST(NounsReader, keyFileFormat)
{
    tempfolder t;
    // 80 digits make 40 bytes, in small and capital letters. Bytes from 80 up are negative in
    // int8_t: 80 is -128, ff is -1 and AA is -86.
    const std::string hex = "00017f80ff" + std::string(70, 'A');
    struct Case {
        const char *name;
        std::string text;
        bool ok;
    };
    // "two lines" has the right number of digits and fails only because they are split. "a second
    // line far down" puts its junk behind 31 line feeds, where a check of just the next few
    // characters would miss it.
    const Case cases[] = {
        {"line feed", hex + "\n", true},
        {"no line end", hex, true},
        {"carriage return and line feed", hex + "\r\n", true},
        {"79 digits", hex.substr(0, 79) + "\n", false},
        {"81 digits", hex + "0\n", false},
        {"not hexadecimal", "0g" + hex.substr(2) + "\n", false},
        {"two lines", hex.substr(0, 40) + "\n" + hex.substr(40) + "\n", false},
        {"a second line far down", hex + std::string(30, '\n') + "junk\n", false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        t.write("k", c.text);
        int8_t key[40];
        // The 5 is a marker that shows whether a refused file has changed the caller's key.
        std::memset(key, 5, sizeof key);
        EXPECT_EQ(readkey(t.dir() + "k", key), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(key[0], 0);
            EXPECT_EQ(key[1], 1);
            EXPECT_EQ(key[2], 127);
            EXPECT_EQ(key[3], -128);
            EXPECT_EQ(key[4], -1);
            EXPECT_EQ(key[5], -86);
        } else {
            EXPECT_EQ(key[0], 5) << c.name << ": a bad key leaves the key alone";
        }
    }
    int8_t key[40];
    EXPECT_FALSE(readkey(t.dir() + "missing", key));
}

// Folder a is empty, and b and c hold different nouns, so the noun that is read tells which folder
// was used. Folder b must win by its place in the list, although c has the file name in exactly
// the letters asked for.
TEST(NounsReader, findsTheFileInAnyLetterCaseInTheFirstFolderThatHasIt)
{
    tempfolder a, b, c;
    testkey(codeing);
    b.write("NOUN.GE", encipher(rec('2', "Lampe", "1", "lamp", "", "Lampen", "1")));
    writekeyfile(b, "Noun.Key");
    c.write("noun.ge", encipher(rec('1', "Stuhl", "1", "chair", "", "St\x81hle", "1")));
    writekeyfile(c);
    freshprogram();
    // With the key in memory wiped, "Lampe" can come out only if the key was read from the file in
    // b.
    std::memset(codeing, 0, sizeof codeing);
    ASSERT_EQ(readdatafrom({a.dir(), b.dir(), c.dir()}), 0);
    EXPECT_STREQ(datatree[1].noun, "Lampe");
    // An empty string means the folder has no such file. Otherwise the path carries the name as it
    // is spelled on disk, not as it was asked for.
    EXPECT_EQ(findinfolder(a.dir(), "noun.ge"), "");
    EXPECT_EQ(findinfolder(b.dir(), "noun.ge"), b.dir() + "NOUN.GE");
}

TEST(NounsReader, missingFileOrKeyGivesMinusOneAfterItsMessage)
{
    tempfolder a, b;
    // `codeing` holds the right key from here on, yet the calls below must still fail: a key left
    // in memory does not replace the key file.
    testkey(codeing);
    b.write("noun.ge", encipher(rec('2', "Lampe", "1", "lamp", "", "Lampen", "1")));
    freshprogram();

    testing::internal::CaptureStdout();
    EXPECT_EQ(readdatafrom({a.dir()}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error, could not open file");

    // The key is taken only from the folder where the data file was found.
    writekeyfile(a);
    testing::internal::CaptureStdout();
    EXPECT_EQ(readdatafrom({b.dir(), a.dir()}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error, key file " + b.dir() +
                  "noun.key is missing or is not 80 hexadecimal digits on one line\n");

    // A key file that is too short gets the same message and result as a missing one.
    b.write("noun.key", "12345\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(readdatafrom({b.dir()}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error, key file " + b.dir() +
                  "noun.key is missing or is not 80 hexadecimal digits on one line\n");
    EXPECT_EQ(datatree[1].noun, nullptr);
}

TEST(NounsReader, readdataLooksInTheWorkingDirectoryFirst)
{
    tempfolder t;
    testkey(codeing);
    t.write("Noun.GE", encipher(rec('3', "Bett", "1", "bed", "", "Betten", "1")));
    writekeyfile(t);
    // The empty folder name stands for the working directory, since putting it before a file name
    // leaves a relative path.
    ASSERT_EQ(nounfolders().front(), "");
    fs::path before = fs::current_path();
    fs::current_path(t.path);
    freshprogram();
    int16_t r = readdata();
    // The old directory is restored before the ASSERT, which may leave the test early. Otherwise
    // later tests would run in a folder that the destructor of `t` has removed.
    fs::current_path(before);
    ASSERT_EQ(r, 0);
    EXPECT_STREQ(datatree[1].noun, "Bett");
}
