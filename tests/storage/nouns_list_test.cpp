// Word lists and the zendrill-nouns tool: the list rules with their line-numbered messages,
// the code page conversion, fresh keys, and the round trip of the shipped list through noun.ge.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "storage/nouns/listcheck.h"
#include "storage/nouns/nounfile.h"
#include "storage/nouns/nounlist.h"
#include "support/fixtures.h"
#include "version.h"

namespace fs = std::filesystem;

namespace {

// Opens in binary so that line ends and code page bytes are compared exactly as they stand on
// disk. A file that cannot be opened gives an empty string, not a failure, so a comparison with ""
// cannot tell a missing file from an empty one.
std::string readfile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The list without its comments and blank lines: what decoding gives back.
std::string recordsonly(const std::string &list)
{
    // Only lines that are quite empty or have # in their very first column are dropped. A comment
    // after leading blanks, or a line holding just a CR, would stay, so the lists passed in keep
    // to the plain form. A last line without a line end gains one.
    std::istringstream in(list);
    std::string line, out;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out += line + "\n";
    return out;
}

// Runs the parser and both list checks over one shared vector, so the faults stand in the order of
// the stages: parsing first, then the list rules, then the width of the drill lines. Callers that
// look at the front see the earliest stage that complained. The minimum of three nouns in a lesson
// is not among these checks, which is why `good` alone passes.
std::vector<std::string> faultsof(const std::string &list)
{
    std::vector<std::string> faults;
    auto entries = parsenounlist(list, "l.tsv", &faults);
    checknounlist(entries, "l.tsv:", &faults);
    checkfit(entries, "l.tsv:", &faults);
    return faults;
}

// Reads stored bytes with the current codeing into datatree and level.
int16_t readstored(const std::string &stored)
{
    // The stream works directly on the string's own bytes, so `stored` has to live until the
    // fclose. It is opened for reading only, which makes the const_cast harmless, and the explicit
    // size lets zero bytes in the enciphered data through.
    FILE *f = fmemopen(const_cast<char *>(stored.data()), stored.size(), "rb");
    int16_t r = readnouns(f);
    std::fclose(f);
    return r;
}

// The fields are article, noun, English, accusative ending, plural and lesson. The two tabs in a
// row are the empty ending of a noun that takes none.
const std::string good = "der\tHund\tdog\t\tHunde\t1\n";
// Two more nouns of lesson 1, so that a list with `good` has the three a lesson needs.
const std::string twomore = "die\tKatze\tcat\t\tKatzen\t1\ndie\tMaus\tmouse\t\tM\xc3\xa4use\t1\n";

}  // namespace

// Each row goes through `faultsof`. An empty `fault` means that the list must pass without a
// fault; otherwise the text must occur in the first fault reported, so a row must not break an
// earlier rule by accident.
TEST(NounsList, rulesAreCheckedWithTheLineNumber)
{
    struct Case {
        const char *name;
        std::string list;
        std::string fault;
    };
    // The widths follow from the text: "screwdriver = Schraubenziehern" is 11 + 3 + 16 = 30
    // characters and runs 1 over, while "turn-screw" gives 29 and fits. Columns count from 1, so
    // in "die, tab, T, 0xFC" the bad byte is at 6. Literals are split after some \x escapes
    // because a following d or e would be read as another hex digit, and texts with zero bytes
    // carry their length because they would otherwise end at the first one.
    const Case cases[] = {
        {"five fields", "# c\n\nder\tHund\tdog\tHunde\t1\n",
         "l.tsv:3: expected 6 tab-separated fields"},
        {"article", "den\tHund\tdog\t\tHunde\t1\n",
         "l.tsv:1: the article \"den\" is not der, die or das"},
        {"empty plural", "das\tObst\tfruit\t\t\t1\n", "l.tsv:1: the plural is empty"},
        {"empty English", "der\tHund\t\t\tHunde\t1\n", "l.tsv:1: the English is empty"},
        {"noun over 16", "die\tGeschwindigkeiten\tspeed\t\tTempos\t1\n",
         "l.tsv:1: the noun \"Geschwindigkeiten\" is longer than 16 characters"},
        {"plural over 16", "die\tKrankenschwester\tnurse\t\tKrankenschwestern\t1\n",
         "l.tsv:1: the plural \"Krankenschwestern\" is longer than 16 characters"},
        {"English of exactly 16", "die\tWahl\tgeneral election\t\tWahlen\t1\n" + good, ""},
        {"English of 17", "die\tWahl\tgeneral elections\t\tWahlen\t1\n",
         "l.tsv:1: the English \"general elections\" is longer"},
        {"slash", "der\tHund\tdog/hound\t\tHunde\t1\n", "l.tsv:1: the English holds a \"/\""},
        {"accented letter", "das\tCaf\xc3\xa9\tcafe\t\tCaf\xc3\xa9s\t1\n",
         "l.tsv:1: the noun holds U+00E9"},
        {"control character", "der\tHund\tdog\x01\t\tHunde\t1\n",
         "l.tsv:1: the English holds U+0001"},
        {"lower-case noun", "der\thund\tdog\t\tHunde\t1\n", "does not start with a capital"},
        {"space at the end", "der\tHund \tdog\t\tHunde\t1\n",
         "l.tsv:1: the noun starts or ends with a space"},
        {"odd ending", "der\tJunge\tboy\tnen\tJungen\t1\n",
         "l.tsv:1: the ending \"nen\" is not empty, n or en"},
        {"ending on a feminine", "die\tFrau\twoman\tn\tFrauen\t1\n",
         "only a masculine noun takes an accusative ending"},
        {"lesson 0", "der\tHund\tdog\t\tHunde\t0\n",
         "l.tsv:1: the lesson \"0\" is not a number from 1 to 30"},
        {"lesson 31", "der\tHund\tdog\t\tHunde\t31\n", "the lesson \"31\" is not a number"},
        {"lesson x", "der\tHund\tdog\t\tHunde\tx\n", "the lesson \"x\" is not a number"},
        {"first lesson 2", "der\tHund\tdog\t\tHunde\t2\n", "l.tsv:1: lesson 2 skips lesson 1"},
        {"skipped lesson", good + "die\tKatze\tcat\t\tKatzen\t3\n",
         "l.tsv:2: lesson 3 skips lesson 2"},
        {"lower lesson",
         good + "die\tKatze\tcat\t\tKatzen\t2\ndie\tMaus\tmouse\t\tM\xc3\xa4use\t1\n",
         "l.tsv:3: lesson 1 comes after lesson 2"},
        {"noun twice", good + "die\tKatze\tcat\t\tKatzen\t2\nder\tHund\thound\t\tHunde\t2\n",
         "l.tsv:3: the noun \"Hund\" is already on l.tsv:1"},
        {"English twice in a lesson",
         good + "der\tR\xc3\xbc"
                "de\tDog\t\tR\xc3\xbc"
                "den\t1\n",
         "l.tsv:2: the English \"Dog\" is already used in this lesson on l.tsv:1"},
        {"English again in another lesson",
         good + "der\tR\xc3\xbc"
                "de\tdog\t\tR\xc3\xbc"
                "den\t2\n",
         ""},
        {"a line too wide for the question area",
         "die\tWaschmaschine\twashing machine\t\tWaschmaschinen\t1\n",
         "l.tsv:1: the line \"washing machine = Waschmaschinen\" runs 3 characters past the "
         "question "
         "area in German to English noun translation, English to German noun translation, German "
         "noun plurals, Plural dative noun practice"},
        {"one character too wide, in the plural dative only",
         "der\tSchraubenzieher\tscrewdriver\t\tSchraubenzieher\t1\n",
         "l.tsv:1: the line \"screwdriver = Schraubenziehern\" runs 1 character past the question "
         "area "
         "in Plural dative noun practice"},
        {"the widest line that fits", "der\tSchraubenzieher\tturn-screw\t\tSchraubenzieher\t1\n",
         ""},
        {"an empty list", "", "l.tsv: the list holds no nouns"},
        {"comments only", "# nouns\n\n# to come\n", "l.tsv: the list holds no nouns"},
        {"comments only, CR line ends", "# nouns\r\r# to come\r", "l.tsv: the list holds no nouns"},
        {"lines counted at CR line ends",
         "# c\rder\tHund\tdog\t\tHunde\t1\rdie\tKatze\tcat\t\tKatzen\tx\r",
         "l.tsv:3: the lesson \"x\" is not a number"},
        {"lines counted at mixed line ends", "# c\r\n\rder\tHund\tdog\t\tHunde\tx\n",
         "l.tsv:3: the lesson \"x\""},
        {"Latin-1", good + "die\tT\xfcr\tdoor\t\tT\xfcren\t1\n",
         "l.tsv:2:6: the list is not UTF-8 (byte 0xFC here, as Latin-1 or Windows-1252 would save "
         "an "
         "umlaut); save it as UTF-8 and encode it again"},
        {"Windows-1252 after UTF-8 umlauts",
         "die\tT\xc3\xbcr\tdoor\t\tT\xc3\xbcren\t1\ndie\tStra\xdf"
         "e\n",
         "l.tsv:2:9: the list is not UTF-8 (byte 0xDF"},
        {"a cut-off sequence", "der\tHund\tdog\xc3\t\tHunde\t1\n",
         "l.tsv:1:13: the list is not UTF-8 (byte 0xC3"},
        {"an overlong slash", "der\tHund\tdog\xc0\xaf\t\tHunde\t1\n",
         "l.tsv:1:13: the list is not UTF-8 (byte 0xC0"},
        {"a surrogate", "der\tHund\tdog\xed\xa0\x80\t\tHunde\t1\n",
         "l.tsv:1:13: the list is not UTF-8 (byte 0xED"},
        {"UTF-16 with its mark",
         std::string("\xff\xfe"
                     "d\0e\0r\0\t\0",
                     10),
         "l.tsv: the list is saved as UTF-16; save it as UTF-8"},
        {"UTF-16 without a mark", std::string("\0d\0e\0r\0\t", 8),
         "l.tsv: the list is saved as UTF-16"},
        {"a byte-order mark", "\xef\xbb\xbf" + good, ""},
        {"comments, blank lines and CRLF",
         "  # a comment\r\n\r\n \t\r\nder\tHund\tdog\t\tHunde\t1\r\n", ""},
    };
    for (const auto &c : cases) {
        auto faults = faultsof(c.list);
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        // An assertion that stops the test, because front() on an empty vector is undefined. The
        // rows after it are then not tried.
        ASSERT_FALSE(faults.empty()) << c.name;
        // A substring is enough, so a row can give just the start of a long message or a piece
        // from its middle.
        EXPECT_NE(faults.front().find(c.fault), std::string::npos)
            << c.name << ": " << faults.front();
    }
    // 20 nouns a lesson are allowed, the 21st is named; 600 nouns fill 30 lessons, so the 601st
    // is one too many for its lesson as well.
    auto nouns = [](int count, int perlesson) {
        // Noun i stands on line i + 1 in lesson 1 + i / perlesson: with 21 a lesson, i = 20 is
        // still in lesson 1 and i = 21 opens lesson 2. The running number keeps nouns and English
        // words distinct, so that the rules about repeats stay quiet; the plural repeats, which is
        // no fault.
        std::string list;
        for (int i = 0; i < count; ++i)
            list += "der\tHund" + std::to_string(i) + "\tdog" + std::to_string(i) + "\t\tHunde\t" +
                    std::to_string(1 + i / perlesson) + "\n";
        return list;
    };
    EXPECT_EQ(faultsof(nouns(600, 20)), std::vector<std::string>{});
    // The 22nd noun is over the limit too, but a lesson is reported once, at its 21st noun.
    EXPECT_EQ(faultsof(nouns(22, 22)),
              std::vector<std::string>{"l.tsv:21: lesson 1 has more than 20 nouns"});
    EXPECT_EQ(faultsof(nouns(43, 21)),
              (std::vector<std::string>{"l.tsv:21: lesson 1 has more than 20 nouns",
                                        "l.tsv:42: lesson 2 has more than 20 nouns"}));
    // With 21 a lesson the 601st noun falls in lesson 1 + 600 / 21 = 29, inside the permitted 30,
    // so no lesson number is out of range. The 28 overfull lessons are reported before the total,
    // hence the look at the last fault.
    auto faults = faultsof(nouns(601, 21));
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.back(), "l.tsv:601: more than 600 nouns");
}

TEST(NounsList, lineEndsAreLfCrlfOrCrAlike)
{
    const std::string lf = "# two\n\n" + good + "die\tKatze\tcat\t\tKatzen\t1\n";
    // Packs the records and the line numbers of both entries into one string, so a single
    // comparison covers the content and the line counting. at() throws if fewer than two entries
    // were read, which fails the test instead of reading past the end.
    auto read = [](const std::string &list) {
        std::vector<std::string> faults;
        auto entries = parsenounlist(list, "l.tsv", &faults);
        // The message after << is evaluated only when the expectation fails, so front() is reached
        // only with a fault in the vector. The same holds for the messages of this form further
        // down.
        EXPECT_TRUE(faults.empty()) << faults.front();
        return listtext(entries) + "lines " + std::to_string(entries.at(0).line) + " " +
               std::to_string(entries.at(1).line);
    };
    std::string crlf, cr;
    // Builds the two variants from the LF text character by character, so that the three lists can
    // differ in nothing but their line ends.
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    const std::string want = read(lf);
    EXPECT_EQ(want, "der\tHund\tdog\t\tHunde\t1\ndie\tKatze\tcat\t\tKatzen\t1\nlines 3 4");
    EXPECT_EQ(read(crlf), want);
    EXPECT_EQ(read(cr), want);
    EXPECT_EQ(read(cr.substr(0, cr.size() - 1)), want) << "no line end after the last line";
}

// The dative shown by the drills is the article, the noun and the ending field joined: "Bär" with
// "n" comes out as "dem Bärn", so the advice is "en". A die noun gets "der" and no ending, as with
// "Kunde". The last list shows what must stay quiet: weak nouns with their ending, an ordinary
// masculine and a feminine with a plural in -en.
TEST(NounsList, dativesTheFieldsCannotGiveAreWarnedOf)
{
    const struct {
        std::string list;
        std::string warning;
    } cases[] = {
        {"das\tHerz\theart\t\tHerzen\t1\n",
         "l.tsv:1: warning: the dative of \"Herz\" is \"dem Herzen\", the drills would show \"dem "
         "Herz\"; no ending field can give it; choose another noun"},
        {"der\tJunge\tboy\t\tJungen\t1\n",
         "l.tsv:1: warning: the dative of \"Junge\" is \"dem Jungen\", the drills would show \"dem "
         "Junge\"; write \"n\" in the ending field"},
        {"der\tB\xc3\xa4r\tbear\tn\tB\xc3\xa4ren\t1\n",
         "l.tsv:1: warning: the dative of \"B\xc3\xa4r\" is \"dem B\xc3\xa4ren\", the drills would "
         "show "
         "\"dem B\xc3\xa4rn\"; write \"en\" in the ending field"},
        {"die\tKunde\tcustomer\t\tKunden\t1\n",
         "l.tsv:1: warning: the dative of \"Kunde\" is \"dem Kunden\", the drills would show \"der "
         "Kunde\"; it is a der noun with the ending \"n\""},
        {"der\tJunge\tboy\tn\tJungen\t1\nder\tHerr\tgentleman\tn\tHerren\t1\n"
         "der\tTisch\ttable\t\tTische\t1\ndie\tFrau\twoman\t\tFrauen\t1\n",
         ""},
    };
    for (const auto &c : cases) {
        std::vector<std::string> faults, warnings;
        // Warnings are collected apart from faults because they do not make a list invalid: all of
        // these lists must parse without a fault.
        checkdative(parsenounlist(c.list, "l.tsv", &faults), "l.tsv:", &warnings);
        ASSERT_TRUE(faults.empty()) << faults.front();
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.list;
            EXPECT_EQ(warnings.front(), c.warning);
        }
    }
}

TEST(NounsList, aFreshKeyStoresEveryByteAListCanHold)
{
    // The text has 1 + 95 + 7 = 103 bytes, and 103 shares no factor with the key's 40. Each repeat
    // therefore moves a byte on by 23 places modulo 40 (the newline falls at 0, 23, 6, 29 and so
    // on), and 40 repeats take it through all 40 places. A length that shares a factor with 40
    // would leave places untried.
    std::string text = "\n";
    for (int c = 32; c < 127; ++c) text += static_cast<char>(c);
    text += "\x84\x94\x81\x8e\x99\x9a\xe1";
    std::string all;
    for (int shift = 0; shift < 40; ++shift) all += text;  // every byte at every key position
    // Every round draws another key, since a single one might manage all bytes by luck.
    for (int round = 0; round < 5; ++round) {
        int8_t key[40];
        ASSERT_TRUE(freshkey("", key));
        // `enciphertext` takes no key argument; it works with the global `codeing`, which must be
        // filled first. The last key stays there after the test, so a test that needs a certain
        // key has to load it itself.
        std::copy(key, key + 40, codeing);
        std::string stored;
        size_t bad = 0;
        // `bad` tells which byte of the text could not be stored, and serves only the message.
        EXPECT_TRUE(enciphertext(all, &stored, &bad)) << "byte " << bad;
    }
}

TEST(NounsList, theShippedListHas30LessonsOf20AndBreaksNoRule)
{
    auto faults = faultsof(readfile(ZENDRILL_SOURCE_DIR "/data/nouns.tsv"));
    for (const auto &f : faults) ADD_FAILURE() << f;
    std::vector<std::string> none;
    // Parsed a second time because `faultsof` hands back only the faults. What lands in `none` is
    // not looked at: the same text has just been through the same parser.
    auto entries =
        parsenounlist(readfile(ZENDRILL_SOURCE_DIR "/data/nouns.tsv"), "nouns.tsv", &none);
    // For the shipped list a doubtful dative counts as a failure, though the tool would accept it
    // with a warning.
    std::vector<std::string> warnings;
    checkdative(entries, "nouns.tsv:", &warnings);
    for (const auto &w : warnings) ADD_FAILURE() << w;
    ASSERT_EQ(entries.size(), 600u);
    // Entries 0 to 19 must be lesson 1, 20 to 39 lesson 2, and 599 gives 1 + 599 / 20 = 30. With
    // the size asserted above, this proves that every lesson has exactly 20 nouns.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].lesson, 1 + int(i) / 20) << entries[i].line;
}

TEST(NounsList, theShippedListComesBackUnchangedThroughTheDataFile)
{
    std::string list = readfile(ZENDRILL_SOURCE_DIR "/data/nouns.tsv");
    std::vector<std::string> faults;
    auto entries = parsenounlist(list, "nouns.tsv", &faults);
    ASSERT_TRUE(faults.empty());
    // The key goes straight into the global `codeing`, where both the enciphering and the reading
    // back below find it. It has to be loaded before either of them.
    ASSERT_TRUE(readkey(ZENDRILL_SOURCE_DIR "/data/noun.key", codeing));
    std::string stored;
    size_t bad = 0;
    ASSERT_TRUE(enciphertext(nountext(entries), &stored, &bad));

    freshprogram();
    ASSERT_EQ(readstored(stored), 0);
    EXPECT_EQ(listtext(tableentries()), recordsonly(list));
    EXPECT_EQ(datatree[600].number, 600);  // the running record number
    // The table counts from 1, so the last noun is 600. The entry after lesson 30 holds 601, one
    // past that noun, and so marks where the last lesson ends.
    EXPECT_EQ(level[31], 601);
    releasenouns();

    // The build's noun.ge beside the trainer is the same file.
    freshprogram();
    ASSERT_EQ(readdatafrom({ZENDRILL_BINARY_DIR "/"}), 0);
    EXPECT_EQ(listtext(tableentries()), recordsonly(list));
}

TEST(NounsList, toolEncodesDecodesChecksAndRefuses)
{
    // The process number keeps test runs going on side by side out of each other's folder.
    // Removing the folder first clears what an aborted run with the same number may have left,
    // such as a key that would spoil the check for a fresh one.
    fs::path dir = fs::temp_directory_path() / ("zendrill-nouns-tool-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string tool = ZENDRILL_BINARY_DIR "/zendrill-nouns";
    const std::string d = dir.string() + "/";
    const std::string list = "# two lessons\nder\tJunge\tboy\tn\tJungen\t1\n" + twomore +
                             "\ndie\tStra\xc3\x9f"
                             "e\tstreet\t\tStra\xc3\x9f"
                             "en\t2\nder\tWeg\tway\t\tWege\t2\ndas\tTor\tgate\t\tTore\t2\n";
    std::ofstream(d + "l.tsv") << list;
    std::ofstream(d + "bad.tsv") << good + twomore + "die\tZiege\tgoat\t\tZiegen\t3\n";
    // Every run overwrites `out` and `err`, so they must be read before the next one. A shell that
    // did not exit normally gives -1, which equals none of the tool's expected statuses.
    auto run = [&](const std::string &args) {
        int status = std::system((tool + " " + args + " >" + d + "out 2>" + d + "err").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    EXPECT_EQ(run("encode " + d + "l.tsv " + d + "noun.ge " + d + "noun.key"), 0)
        << readfile(d + "err");
    int8_t key[40];
    EXPECT_TRUE(readkey(d + "noun.key", key)) << "a fresh key is written when there is none";
    EXPECT_EQ(run("decode " + d + "noun.ge " + d + "noun.key"), 0);
    // The decoded list lacks the comment and the blank line, since the data file keeps only the
    // records.
    EXPECT_EQ(readfile(d + "out"), recordsonly(list));
    EXPECT_EQ(run("check " + d + "noun.ge " + d + "noun.key"), 0);
    EXPECT_NE(readfile(d + "out").find("6 nouns in 2 lessons"), std::string::npos)
        << readfile(d + "out");

    // Encoding again keeps the key that is there.
    std::string keytext = readfile(d + "noun.key");
    EXPECT_EQ(run("encode " + d + "l.tsv " + d + "again.ge " + d + "noun.key"), 0);
    EXPECT_EQ(readfile(d + "noun.key"), keytext);
    // The same list under the same key gives the same bytes, so encoding adds nothing that varies
    // from run to run.
    EXPECT_EQ(readfile(d + "again.ge"), readfile(d + "noun.ge"));

    EXPECT_EQ(run("encode " + d + "bad.tsv " + d + "bad.ge " + d + "noun.key"), 1);
    // Compares the whole error output: one bad line breaks two rules and both must be named, in
    // this order. The file name appears just as it was given on the command line.
    EXPECT_EQ(readfile(d + "err"), d + "bad.tsv:4: lesson 3 skips lesson 2\n" + d +
                                       "bad.tsv:4: lesson 3 has only 1 noun; a Multiple choice "
                                       "question needs three different answers, so a lesson needs "
                                       "at least three nouns\n");
    EXPECT_FALSE(fs::exists(d + "bad.ge"));
    std::ofstream(d + "broken.ge", std::ios::binary) << "x";
    EXPECT_EQ(run("check " + d + "broken.ge " + d + "noun.key"), 1);
    EXPECT_EQ(run("decode " + d + "broken.ge " + d + "noun.key"), 1);
    EXPECT_EQ(readfile(d + "out"), "") << "a refusal never lands in the decoded list";
    EXPECT_NE(readfile(d + "err").find("Record 1: "), std::string::npos) << readfile(d + "err");
    // Status 2 stands for a wrong command line, while 1 is for files or lists that were refused.
    EXPECT_EQ(run("encode " + d + "l.tsv"), 2);
    // A folder opens like a file but cannot be read: refused, not taken for an empty list.
    fs::create_directories(d + "folder");
    EXPECT_EQ(run("encode " + d + "folder " + d + "f.ge " + d + "noun.key"), 1);
    EXPECT_FALSE(fs::exists(d + "f.ge"));
    EXPECT_EQ(run("check " + d + "folder " + d + "noun.key"), 1);
    EXPECT_EQ(readfile(d + "err"), d + "folder: cannot be read\n");
    // A fresh key that cannot be written leaves no data file behind that it alone could read.
    EXPECT_EQ(run("encode " + d + "l.tsv " + d + "lost.ge " + d + "nofolder/noun.key"), 1);
    EXPECT_FALSE(fs::exists(d + "lost.ge"));
    fs::remove_all(dir);
}

TEST(NounsList, aFailedEncodeLeavesTheOldFilesAndNoTemporary)
{
    fs::path dir = fs::temp_directory_path() / ("zendrill-nouns-fail-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    const std::string tool = ZENDRILL_BINARY_DIR "/zendrill-nouns";
    const std::string d = dir.string() + "/";
    const std::string big = ZENDRILL_SOURCE_DIR "/data/nouns.tsv";  // about 19 KB enciphered
    std::ofstream(d + "small.tsv") << good + twomore;
    // The semicolon in the limited runs ends the "cd &&" part, and the redirections belong to the
    // tool alone. A limit set by ulimit holds for this one shell and what it starts, so later runs
    // are not bound by it. Working inside the folder also keeps the names in the messages short.
    auto run = [&](const std::string &shell) {
        int status = std::system(("cd " + d + " && " + shell + " >out 2>err").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // A set, because the order in which a folder lists its files is not defined.
    auto files = [&] {
        std::set<std::string> names;
        for (const auto &f : fs::directory_iterator(dir))
            names.insert(f.path().filename().string());
        return names;
    };
    ASSERT_EQ(run(tool + " encode small.tsv noun.ge noun.key"), 0) << readfile(d + "err");
    const std::string oldge = readfile(d + "noun.ge"), oldkey = readfile(d + "noun.key");
    // The shell's own output files are removed before each listing, so that a difference can come
    // only from the tool.
    std::system(("cd " + d + " && rm -f out err").c_str());
    const auto before = files();

    // A file size limit of 8 blocks (4 or 8 KB): the data file cannot be written in full.
    EXPECT_EQ(run("ulimit -f 8; " + tool + " encode " + big + " noun.ge noun.key"), 1);
    EXPECT_EQ(readfile(d + "err"), "noun.ge: cannot be written\n");
    EXPECT_EQ(readfile(d + "noun.ge"), oldge);
    EXPECT_EQ(readfile(d + "noun.key"), oldkey);
    // The same with a fresh key: the key is not left without its data file either.
    EXPECT_EQ(run("ulimit -f 8; " + tool + " encode " + big + " noun.ge fresh.key"), 1);
    EXPECT_EQ(readfile(d + "noun.ge"), oldge);
    EXPECT_FALSE(fs::exists(d + "fresh.key"));
    // The data file's place is taken by a folder: the rename fails after the key's.
    EXPECT_EQ(run(tool + " encode small.tsv folder fresh.key"), 1);
    EXPECT_EQ(readfile(d + "err"), "folder: cannot be written\n");
    EXPECT_FALSE(fs::exists(d + "fresh.key"));
    std::system(("cd " + d + " && rm -f out err").c_str());
    EXPECT_EQ(files(), before) << "no temporary is left behind";

    // A good encode replaces the old pair through the same temporaries.
    EXPECT_EQ(run(tool + " encode " + big + " noun.ge noun.key"), 0) << readfile(d + "err");
    // The list is another one but the key is kept: the data file must change and the key file must
    // not.
    EXPECT_NE(readfile(d + "noun.ge"), oldge);
    EXPECT_EQ(readfile(d + "noun.key"), oldkey);
    std::system(("cd " + d + " && rm -f out err").c_str());
    EXPECT_EQ(files(), before);
    fs::remove_all(dir);
}

TEST(NounsList, toolOptionsAndOneLineRefusals)
{
    fs::path dir = fs::temp_directory_path() / ("zendrill-nouns-cli-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string tool = ZENDRILL_BINARY_DIR "/zendrill-nouns";
    const std::string d = dir.string() + "/";
    auto run = [&](const std::string &args) {
        int status = std::system(("cd " + d + " && " + tool + " " + args + " >out 2>err").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string lesson21;
    for (int i = 0; i < 21; ++i)
        lesson21 += "der\tHund" + std::to_string(i) + "\tdog" + std::to_string(i) + "\t\tHunde" +
                    std::to_string(i) + "\t1\n";
    std::ofstream(d + "empty.tsv") << "# nothing yet\r\n\r\n";
    std::ofstream(d + "latin1.tsv") << good + "die\tT\xfcr\tdoor\t\tT\xfcren\t1\n";
    std::ofstream(d + "utf16.tsv") << std::string(
        "\xff\xfe"
        "d\0e\0r\0",
        8);
    // The last character of `good`, its LF, is cut off and a CR put in its place, so that the file
    // has CR line ends throughout.
    std::ofstream(d + "mac.tsv")
        << "# old Mac line ends\r" + good.substr(0, good.size() - 1) +
               "\rdie\tKatze\tcat\t\tKatzen\t1\rdie\tMaus\tmouse\t\tM\xc3\xa4use\t1\r";
    std::ofstream(d + "big.tsv") << lesson21;
    std::ofstream(d + "herz.tsv") << "das\tHerz\theart\t\tHerzen\t1\n" + twomore;
    // A key of zeros for herz.ge, and one that differs in its first byte: read with that one,
    // the first record's article is never 1, 2 or 3 (a random wrong key gives another fault
    // now and then).
    std::ofstream(d + "herz.key") << std::string(80, '0') << "\n";
    // Two digits and 78 more make the 80 that a key of 40 bytes needs, so the file reads as a
    // proper key and the refusal comes from the record, not from the key file.
    std::ofstream(d + "wrong.key") << "0a" << std::string(78, '0') << "\n";
    std::ofstream(d + "none.ge");  // a data file without records reads as an empty table
    std::ofstream(d + "dict.txt") << "Zeitung {f}; Bett {n} :: newspaper; bed\n";
    const struct {
        std::string args;
        int status;
        std::string out, err;  // the start of each ("" for empty)
    } cases[] = {
        {"--help", 0, "usage: zendrill-nouns encode LIST.tsv noun.ge noun.key\n", ""},
        {"check --help", 0, "usage: zendrill-nouns", ""},
        {"--version", 0, std::string("zendrill-nouns ") + ZENDRILL_VERSION + "\n", ""},
        {"-x check a b", 2, "",
         "zendrill-nouns: unknown option -x; usage: zendrill-nouns "
         "encode|decode|check|import|export|patterns FILE... (see zendrill-nouns --help)\n"},
        {"encode l.tsv", 2, "", "usage: zendrill-nouns encode"},
        {"encode empty.tsv e.ge e.key", 1, "",
         "empty.tsv: the list holds no nouns (only blank lines and comments)\n"},
        {"encode latin1.tsv e.ge e.key", 1, "",
         "latin1.tsv:2:6: the list is not UTF-8 (byte 0xFC here"},
        {"encode utf16.tsv e.ge e.key", 1, "",
         "utf16.tsv: the list is saved as UTF-16; save it as UTF-8 (plain text) and encode it "
         "again\n"},
        {"encode big.tsv e.ge e.key", 1, "", "big.tsv:21: lesson 1 has more than 20 nouns\n"},
        {"encode mac.tsv mac.ge mac.key", 0, "mac.ge: 3 nouns, fresh key written to mac.key\n", ""},
        {"encode herz.tsv herz.ge herz.key", 0, "herz.ge: 3 nouns",
         "herz.tsv:1: warning: the dative of \"Herz\" is \"dem Herzen\""},
        {"check herz.ge herz.key", 0,
         "herz.ge: 3 nouns in 1 lesson\nlesson  1:   3 nouns\nno faults\n",
         "record 1: warning: the dative of \"Herz\""},
        {"check herz.ge wrong.key", 1, "",
         "Record 1: the article is not 1, 2 or 3\nRecord 1 is the first: noun.key may not be the "
         "key this file was enciphered with\n"},
        {"check -- mac.ge mac.key", 0, "mac.ge: 3 nouns in 1 lesson\n", ""},
        {"check none.ge mac.key", 1, "none.ge: 0 nouns in 1 lesson\nlesson  1:   0 nouns\n",
         "none.ge: the file holds no nouns\n"},
        {"patterns dict.txt", 0, "# Gender patterns measured in Debian's", ""},
        {"patterns empty.tsv", 1, "", "empty.tsv: holds no noun marked {m}, {f} or {n}\n"},
        {"patterns missing.txt", 1, "", "missing.txt: cannot be read\n"},
        {"patterns", 2, "", "usage: zendrill-nouns encode"},
    };
    // The order of the rows matters: the checks of herz.ge and mac.ge read what earlier encode
    // rows wrote, and none.ge is checked with the key made for mac.ge.
    for (const auto &c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args << ": " << readfile(d + "err");
        const std::string out = readfile(d + "out"), err = readfile(d + "err");
        // Only as much of the output as the row gives is compared. An empty expectation would
        // match anything this way, so the two conditions below demand truly empty output for it.
        EXPECT_EQ(out.substr(0, c.out.size()), c.out) << c.args;
        EXPECT_EQ(err.substr(0, c.err.size()), c.err) << c.args;
        if (c.out.empty()) {
            EXPECT_EQ(out, "") << c.args;
        }
        if (c.err.empty()) {
            EXPECT_EQ(err, "") << c.args;
        }
        if (c.status == 1) {
            // Counts line ends to hold refusals to a single line. Rows with status 2 are left out,
            // as the usage text is under no such limit.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.err.find("Record") == 0 ? 2 : 1)
                << c.args << ": one line (the reader's two at a refused first record)";
        }
    }
    // Four rows tried to encode a refused list into this file, and none may have left it behind.
    EXPECT_FALSE(fs::exists(d + "e.ge"));
    fs::remove_all(dir);
}
