// Word-list import and export of zendrill-nouns: the shipped nouns through kvtml and CSV and
// back, what a kvtml or CSV import keeps, leaves out and marks TODO, the files it refuses, the
// desktop trainer's sample files, and kvtml exchanged with the desktop trainers' own library.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "storage/nouns/nounlist.h"

namespace fs = std::filesystem;

namespace {

// Runs the built zendrill-nouns program through the shell and checks its exit status, both output
// streams and the files it writes. The WordLists fixture gives each test its own folder: file puts
// an input there, nouns runs the tool and collects its output, and encodesandchecks passes an
// imported list on through encode and check. kvtmlfile, kvtmlentry and inlesson put kvtml inputs
// together from pieces. Many messages are compared word for word, so a change of wording in the
// tool needs the same change here. Tests that need an installed package skip themselves without
// it.
const std::string tool = ZENDRILL_BINARY_DIR "/zendrill-nouns";

// A file that cannot be opened gives an empty string, so a test that cares whether a file exists
// has to ask separately. Binary mode keeps the \r of CSV lines visible.
std::string readfile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The noun lines of a list, without its comments and blank lines.
std::string recordsonly(const std::string &list)
{
    std::istringstream in(list);
    std::string line, out;
    // Nouns that wait as comments are dropped along with the headings, so only lines that encode
    // would take remain. Each kept line gets a newline, so a missing one at the end of the file
    // makes no difference.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out += line + "\n";
    return out;
}

// Splits at \n alone, so a \r stays at the end of its line. The text "a\nb\n" gives two lines, and
// empty text gives none, which is why callers check for empty before using front or back.
std::vector<std::string> linesof(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The status stays -1 unless the program ended by itself with an exit code.
struct result {
    int status = -1;
    std::string out, err;
};

class WordLists : public ::testing::Test {
   protected:
    // Starts each test from an empty folder.
    void SetUp() override
    {
        // The process number keeps test programs that run at the same time apart, and the test
        // name does the same for tests within one process.
        dir = fs::temp_directory_path() /
              ("zendrill-wordlists-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process that had the same number would otherwise bring its
        // files into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes an input into the test's folder, replacing a file of that name, and returns the full
    // path for use in a command line.
    std::string file(const std::string &name, const std::string &content)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool can open the file.
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }
    // Only builds the name; nothing is created. It is used for outputs and also for files that are
    // meant to be missing.
    std::string path(const std::string &name) const { return (dir / name).string(); }

    // Runs a program with `args` (already quoted where needed) and collects its output.
    result run(const std::string &program, const std::string &args)
    {
        // Every run uses these same two files, so their contents are copied into the result before
        // the next run overwrites them.
        std::string out = path("stdout"), err = path("stderr");
        // The shell reads this line, so args may hold several words, and program may begin with
        // environment settings, as the peer command does further down.
        int status = std::system((program + " " + args + " >" + out + " 2>" + err).c_str());
        result r;
        // WEXITSTATUS means something only after a normal exit; anything else becomes -1, which no
        // test expects.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readfile(out);
        r.err = readfile(err);
        return r;
    }
    result nouns(const std::string &args) { return run(tool, args); }

    // The list encodes and the data file checks without a fault.
    void encodesandchecks(const std::string &list)
    {
        // encode writes the data file and its key, and check then reads the pair back, so a list
        // has to pass both the list rules and the data file rules.
        result e = nouns("encode " + list + " " + path("t.ge") + " " + path("t.key"));
        EXPECT_EQ(e.status, 0) << e.err;
        result c = nouns("check " + path("t.ge") + " " + path("t.key"));
        EXPECT_EQ(c.status, 0) << c.err;
        EXPECT_NE(c.out.find("no faults"), std::string::npos) << c.out;
        // Some tests call this several times; removing the pair means that a later check cannot
        // read files from an earlier round.
        fs::remove(path("t.ge"));
        fs::remove(path("t.key"));
    }

    fs::path dir;
};

const std::string shipped = ZENDRILL_SOURCE_DIR "/data/nouns.tsv";

// Takes the shipped list out to each format and back in, and expects the same noun lines in the
// same order.
TEST_F(WordLists, theShippedNounsComeBackThroughKvtmlAndThroughCsv)
{
    // Only the noun lines are compared, because the import writes its own heading and comments.
    const std::string records = recordsonly(readfile(shipped));
    for (const char *format : {"kvtml", "csv"}) {
        SCOPED_TRACE(format);
        const std::string exported = path(std::string("nouns.") + format);
        result e = nouns("export " + shipped + " --to " + format + " -o " + exported);
        ASSERT_EQ(e.status, 0) << e.err;
        // With -o the file takes the list, and the summary line goes to standard output.
        EXPECT_EQ(e.out, exported + ": 600 nouns\n");
        result i = nouns("import " + exported + " -o " + path("back.tsv"));
        ASSERT_EQ(i.status, 0) << i.err;
        // No message at all is allowed here: a full round trip must leave out nothing and find
        // nothing doubtful.
        EXPECT_EQ(i.err, "");
        EXPECT_EQ(i.out, path("back.tsv") +
                             ": 600 nouns in 30 lessons, 0 entries left out, 0 TODO lines\n");
        const std::string back = readfile(path("back.tsv"));
        EXPECT_EQ(recordsonly(back), records);
        EXPECT_EQ(back.find("TODO"), std::string::npos);
        // kvtml lessons carry names, while our CSV has only a lesson number, so the headings are
        // checked for kvtml alone.
        if (std::string(format) == "kvtml") {
            EXPECT_NE(back.find("\n# Lesson 2: the home\n"), std::string::npos)
                << "the lesson names come back";
            encodesandchecks(path("back.tsv"));
        }
    }
    // Without -o the list goes to standard output and the summary to standard error.
    result i = nouns("import " + path("nouns.csv"));
    // This reads the nouns.csv left by the second pass of the loop above, so it has to come after
    // it.
    EXPECT_EQ(recordsonly(i.out), records);
    EXPECT_NE(i.err.find("600 nouns in 30 lessons"), std::string::npos) << i.err;
    result c = nouns("export " + shipped + " --to csv");
    // Export without -o must print exactly the text it would have put in the file.
    EXPECT_EQ(c.out, readfile(path("nouns.csv")));
    // The \r shows that the CSV lines end in \r\n, since linesof removes only the \n.
    EXPECT_EQ(linesof(c.out).front(), "article,noun,english,ending,plural,lesson\r");
}

// A kvtml file as the desktop trainers write it, with the entries and lessons given.
std::string kvtmlfile(
    const std::string &entries, const std::string &lessons, const std::string &wordtypes,
    const std::string &identifiers =
        "<identifier id=\"0\"><name>Englisch</name><locale>en_GB</locale></identifier>"
        "<identifier id=\"1\"><name>Deutsch</name><locale>de_DE</locale></identifier>")
{
    // The pieces go in as raw XML, so callers escape special characters themselves. With the
    // default identifiers English is side 0 and German is side 1, the reverse of what the peer
    // program writes, so the import has to go by the locale and not by position.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
           "<kvtml version=\"2.0\">\n<identifiers>" +
           identifiers + "</identifiers>\n<entries>\n" + entries + "</entries>\n<lessons>" +
           lessons + "</lessons>\n<wordtypes>" + wordtypes + "</wordtypes>\n</kvtml>\n";
}

// One entry with English as translation 0 and German as translation 1, to match the default
// identifiers above. An empty declension leaves the element out altogether, which is how an entry
// without a plural is made.
std::string kvtmlentry(int id, const std::string &english, const std::string &german,
                       const std::string &declension = "")
{
    return "<entry id=\"" + std::to_string(id) + "\"><translation id=\"0\"><text>" + english +
           "</text></translation><translation id=\"1\"><text>" + german + "</text>" +
           (declension.empty() ? "" : "<declension>" + declension + "</declension>") +
           "</translation></entry>\n";
}

// A lesson refers to its entries by id. The order of ids is the order in which the import takes
// them, so {4, 2, 11} puts entry 4 first.
std::string inlesson(const std::vector<int> &ids)
{
    std::string s;
    for (int id : ids) s += "<entry id=\"" + std::to_string(id) + "\"/>";
    return s;
}

// One file in which nearly every entry shows a different case. Messages and list are both compared
// whole, so moving an entry to another lesson changes several expectations at once.
TEST_F(WordLists, kvtmlGivesGendersPluralsAndLessonsAndExplainsWhatItLeavesOut)
{
    // The accusative here equals the noun itself, so the ending field of Hund must come out empty.
    const std::string plural =
        "<male><plural><nominative><text>Hunde</text></nominative></plural>"
        "<singular><accusative><text>Hund</text></accusative></singular></male>";
    // The plural comes from a declension for Hund, from a second name for Katze, from a short form
    // for Fisch and from brackets for Haus. Junge has articles inside its declined forms: "die
    // Jungen" must give Jungen, and "den Jungen" compared with Junge gives the ending n. Baum's
    // plural stands outside any gender element, so its gender can come only from the article.
    // Entry 11 repeats the noun of entry 0.
    std::string entries =
        kvtmlentry(0, "dog", "Hund", plural) + kvtmlentry(1, "cat", "die Katze, die Katzen") +
        kvtmlentry(2, "boy", "Junge",
                   "<male><plural><nominative><text>die Jungen</text>"
                   "</nominative></plural><singular><accusative><text>den Jungen</text>"
                   "</accusative></singular></male>") +
        kvtmlentry(3, "to run", "laufen") + kvtmlentry(4, "fish", "Fisch, -e") +
        kvtmlentry(5, "bread", "Brot") + kvtmlentry(6, "house", "das Haus (die H\xc3\xa4user)") +
        kvtmlentry(7, "tree", "der Baum",
                   "<plural><nominative><text>B\xc3\xa4ume</text></nominative></plural>") +
        kvtmlentry(8, "lamp", "die Lampe") +
        kvtmlentry(9, "the cat sleeps",
                   "die Katze schl\xc3\xa4"
                   "ft") +
        kvtmlentry(10, "caf\xc3\xa9", "das Caf\xc3\xa9",
                   "<plural><nominative><text>Caf\xc3\xa9s</text></nominative></plural>") +
        kvtmlentry(11, "hound", "der Hund, die Hunde") +
        kvtmlentry(12, "bed", "Bett",
                   "<neutral><plural><nominative><text>Betten</text>"
                   "</nominative></plural></neutral>");
    // Nested lessons are taken in document order, each a lesson of its own; entry 7 is in no
    // lesson and comes last.
    std::string lessons = "<container><name>Animals</name>" + inlesson({0, 1}) +
                          "<container><name>More animals</name>" + inlesson({4, 2, 11}) +
                          "</container></container>"
                          "<container><name>Home</name>" +
                          inlesson({3, 5, 6, 8, 9, 10, 12}) + "</container>";
    // Entry 1 is listed under Male for translation 0, the English side, so it must not change the
    // German gender, and Katze stays die. Entry 5 sits directly under Noun and so has no gender,
    // and entry 6 is filed as feminine against its article das. The type names "noun/male" and
    // "noun neutral" must both be understood.
    std::string wordtypes =
        "<container><name>Noun</name><specialwordtype>noun</specialwordtype>"
        "<container><name>Male</name><specialwordtype>noun/male</specialwordtype>"
        "<entry id=\"0\"><translation id=\"1\"/></entry><entry id=\"2\"><translation "
        "id=\"1\"/></entry>"
        "<entry id=\"4\"><translation id=\"1\"/></entry><entry id=\"1\"><translation "
        "id=\"0\"/></entry></container>"
        "<container><name>Female</name><specialwordtype>noun/female</specialwordtype>"
        "<entry id=\"6\"><translation id=\"1\"/></entry></container>"
        "<container><name>Neuter</name><specialwordtype>noun neutral</specialwordtype>"
        "<entry id=\"12\"><translation id=\"1\"/></entry></container>"
        "<entry id=\"5\"><translation id=\"1\"/></entry></container>"
        "<container><name>Verb</name><specialwordtype>verb</specialwordtype>"
        "<entry id=\"3\"><translation id=\"1\"/></entry></container>";
    std::string in = file("words.kvtml", kvtmlfile(entries, lessons, wordtypes));
    // What the file itself gives; the dictionary has a test of its own.
    result r = nouns("import " + in + " --no-dictionary -o " + path("words.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              path("words.tsv") + ": 0 nouns in 0 lessons, 6 entries left out, 1 TODO line\n");
    // The order follows the lessons, not the ids: entry 11 is in the second lesson and so comes
    // before entry 3 in the third.
    const std::vector<std::string> leftout = {
        in + ": entry 11 \"der Hund, die Hunde\": left out: the noun Hund is already taken from "
             "entry 0 \"Hund\"",
        in + ": entry 3 \"laufen\": left out: filed under the word type \"Verb\", not a noun",
        in + ": entry 5 \"Brot\": left out: a noun without a gender: no gender word type and no "
             "article",
        in + ": entry 6 \"das Haus (die H\xc3\xa4user)\": left out: the word type says \"die\", "
             "the German text \"das\"",
        in + ": entry 9 \"die Katze schl\xc3\xa4"
             "ft\": left out: the German text is more than one word, not a noun",
        in + ": entry 10 \"das Caf\xc3\xa9\": left out: the noun \"Caf\xc3\xa9\" holds U+00E9, "
             "which the trainer "
             "cannot show (only ASCII and \xc3\xa4 \xc3\xb6 \xc3\xbc \xc3\x84 \xc3\x96 \xc3\x9c "
             "\xc3\x9f)",
    };
    EXPECT_EQ(linesof(r.err), leftout);
    const std::string list = readfile(path("words.tsv"));
    // Every lesson here has fewer than three nouns ready, so each waits as comments; the
    // short plural "-e" is expanded, and Baum takes no accusative ending by the rules.
    const std::string expected =
        "# Nouns imported from words.kvtml (kvtml) by zendrill-nouns: 0 nouns in 0 lessons.\n"
        "# Fields separated by tabs: article, noun, English, accusative ending, plural, lesson.\n"
        "# Lines marked TODO need a teacher's look; the rest encodes as it stands.\n"
        "\n# Lesson 1: Animals\n"
        "# Waiting: 2 of its 2 nouns ready, and a Multiple choice question needs three "
        "different answers, so every line of this lesson is a comment for now: complete the TODO "
        "lines (or add nouns), then remove the \"# \" that starts each line.\n"
        "# der\tHund\tdog\t\tHunde\t1\n"
        "# die\tKatze\tcat\t\tKatzen\t1\n"
        "\n# Lesson 2: Animals / More animals\n"
        "# Waiting: 2 of its 2 nouns ready, and a Multiple choice question needs three "
        "different answers, so every line of this lesson is a comment for now: complete the TODO "
        "lines (or add nouns), then remove the \"# \" that starts each line.\n"
        "# der\tFisch\tfish\t\tFische\t2\n"
        "# der\tJunge\tboy\tn\tJungen\t2\n"
        "\n# Lesson 3: Home\n"
        "# Waiting: 1 of its 2 nouns ready, and a Multiple choice question needs three "
        "different answers, so every line of this lesson is a comment for now: complete the TODO "
        "lines (or add nouns), then remove the \"# \" that starts each line.\n"
        "# TODO: the plural of Lampe is not given: write it in the fifth field and remove the \"# "
        "\" that starts the line below\n"
        "# die\tLampe\tlamp\t\t\t3\n"
        "# das\tBett\tbed\t\tBetten\t3\n"
        "\n# Lesson 4: entries in no lesson\n"
        "# Waiting: 1 of its 1 nouns ready, and a Multiple choice question needs three "
        "different answers, so every line of this lesson is a comment for now: complete the TODO "
        "lines (or add nouns), then remove the \"# \" that starts each line.\n"
        "# der\tBaum\ttree\t\tB\xc3\xa4ume\t4\n";
    // Compares the complete file, headings and waiting notes included. Fisch stands before Junge
    // because its lesson names entry 4 before entry 2.
    EXPECT_EQ(list, expected);
}

TEST_F(WordLists, aKvtmlLessonOfMoreThan20NounsIsCutIntoEvenParts)
{
    std::string entries, ids;
    std::vector<int> all;
    // Each noun is complete, with its own plural, so the only thing left for the import to decide
    // is where to cut.
    for (int i = 0; i < 45; ++i) {
        entries += kvtmlentry(i, "thing" + std::to_string(i), "das Ding" + std::to_string(i),
                              "<neutral><plural><nominative><text>Dinge" + std::to_string(i) +
                                  "</text></nominative></plural></neutral>");
        all.push_back(i);
    }
    std::string in = file(
        "many.kvtml",
        kvtmlfile(entries, "<container><name>Big</name>" + inlesson(all) + "</container>", ""));
    result r = nouns("import " + in + " -o " + path("many.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The lambda is called on the spot and keeps the fault list out of the test; the check of the
    // size just below would notice lines that did not parse.
    auto entrylist = [&] {
        std::vector<std::string> faults;
        return parsenounlist(readfile(path("many.tsv")), "many.tsv", &faults);
    }();
    ASSERT_EQ(entrylist.size(), 45u);
    // 45 nouns need three lessons of at most 20, and the cut is even: indexes 0 to 14 are in
    // lesson 1, 15 to 29 in lesson 2 and 30 to 44 in lesson 3. Filling each lesson up would have
    // given 20, 20 and 5.
    for (size_t i = 0; i < entrylist.size(); ++i)
        EXPECT_EQ(entrylist[i].lesson, 1 + int(i) / 15) << i;
    // Later parts keep the source lesson's name and add "(continued)".
    EXPECT_NE(readfile(path("many.tsv")).find("# Lesson 3: Big (continued)\n"), std::string::npos);
}

// Each refusal must end with status 1, a message that names the file, and no output file.
TEST_F(WordLists, badFilesAreRefusedInOneLineAndNothingIsWritten)
{
    // Both languages are present, so the entity cases cannot be refused for a missing side.
    const std::string de_en =
        "<identifiers><identifier id=\"0\"><locale>de</locale></identifier>"
        "<identifier id=\"1\"><locale>en</locale></identifier></identifiers>";
    // Ten levels of ten references each: a billion "ha" when expanded.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY a \"ha\">\n";
    // Each letter refers ten times to the one before it: b stands for 10 copies of a, c for 100,
    // and so on up to k, which the entry's text uses.
    for (char c = 'b'; c <= 'k'; ++c) {
        std::string refs;
        for (int k = 0; k < 10; ++k) refs += std::string("&") + static_cast<char>(c - 1) + ";";
        laughs += std::string("<!ENTITY ") + c + " \"" + refs + "\">\n";
    }
    laughs += "]>\n<kvtml version=\"2.0\">" + de_en +
              "<entries><entry id=\"0\"><translation id=\"0\"><text>&k;</text>"
              "</translation></entry></entries></kvtml>\n";
    // The message holds only the start of the last error line, without the folder. args goes
    // between the input file and -o.
    struct Case {
        const char *name, *file;
        std::string content;
        std::string args;
        std::string message;
    };
    // 64 KiB is 65536 bytes, so 70000 is over the limit.
    const std::string longline(70000, 'x');
    // The column number 4294967297 is 2 to the power of 32 plus 1, which would turn into a valid 1
    // if it were cut to 32 bits. The UTF-16 content is given with its length of 6, because a plain
    // C string would end at its first zero byte.
    const Case cases[] = {
        {"malformed XML", "broken.kvtml",
         "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>\n</kvtml>\n", "",
         "broken.kvtml:4: not well-formed XML (Start-end tags mismatch)"},
        {"entity expansion", "laughs.kvtml", laughs, "",
         "laughs.kvtml: the XML declares entities (<!ENTITY>), which can expand without end or "
         "pull in other "
         "files; such a file is not read"},
        {"external entity", "xxe.kvtml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [<!ENTITY x SYSTEM "
         "\"file:///etc/passwd\">]>\n<kvtml version=\"2.0\">" +
             de_en +
             "<entries><entry id=\"0\"><translation "
             "id=\"0\"><text>&x;</text></translation></entry></entries></kvtml>\n",
         "", "xxe.kvtml: the XML declares entities"},
        {"external parameter entity", "param.kvtml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [<!ENTITY % p SYSTEM "
         "\"http://localhost:9/evil.dtd\"> %p;]>\n"
         "<kvtml version=\"2.0\"/>\n",
         "", "param.kvtml: the XML declares entities"},
        {"other languages", "fr.kvtml",
         kvtmlfile("", "", "",
                   "<identifier id=\"0\"><name>French</name><locale>fr</locale></identifier>"
                   "<identifier id=\"1\"><name>English</name><locale>en</locale></identifier>"),
         "",
         "fr.kvtml: needs a German and an English side; its languages are French (fr), English "
         "(en)"},
        {"one side only", "de.kvtml",
         kvtmlfile("", "", "", "<identifier id=\"0\"><name>Deutsch</name></identifier>"), "",
         "de.kvtml: needs a German and an English side; its languages are Deutsch"},
        {"old kvtml", "old.kvtml",
         "<?xml version=\"1.0\"?>\n<kvtml><e><o>Hund</o><t>dog</t></e></kvtml>\n", "",
         "old.kvtml: kvtml version 1; only kvtml 2.0 is read"},
        {"not kvtml", "other.kvtml", "<?xml version=\"1.0\"?>\n<html/>\n", "",
         "other.kvtml: not a kvtml file (its XML is <html>, not <kvtml>)"},
        {"line over 64 KiB", "long.csv", "noun,english\nHund," + longline + "\n", "",
         "long.csv:2: the line is longer than 64 KiB"},
        {"open quote", "quote.csv",
         "noun,english,plural\nder Hund,dog,Hunde\n\"der Baum,tree,B\xc3\xa4ume\n", "",
         "quote.csv:3: a quoted field is not closed"},
        {"no header", "plain.csv", "der Hund,dog,Hunde\n", "",
         "plain.csv: no header row names the columns; name them with --columns"},
        {"no English column", "noenglish.csv", "noun,german,plural\nHund,Hund,Hunde\n", "",
         "noenglish.csv: no header row names the columns"},
        {"unknown column", "cols.csv", "der Hund,dog\n", "--columns noun,englisch,color",
         "--columns: \"color\" is not a column name"},
        {"column number", "deck.txt", "#separator:tab\n#deck column:4294967297\nder Hund\tdog\n",
         "", "deck.txt:2: \"4294967297\" is not a column number from 1 to 999"},
        {"UTF-16", "wide.txt",
         std::string("\xff\xfe"
                     "n\0o\0",
                     6),
         "", "wide.txt: saved as UTF-16"},
        {"no nouns", "verbs.csv", "noun,english\nlaufen,to run\n", "",
         "verbs.csv: no nouns to import"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = file(c.file, c.content);
        result r = nouns("import " + in + " " + c.args + " -o " + path("out.tsv"));
        EXPECT_EQ(r.status, 1);
        std::vector<std::string> lines = linesof(r.err);
        ASSERT_FALSE(lines.empty());
        // A file without nouns also gets a line for each entry left out, before the final message;
        // the other refusals print one line only.
        if (std::string(c.name) != "no nouns") {
            EXPECT_EQ(lines.size(), 1u) << r.err;
        }
        // path only joins folder and text, so it can put the folder in front of a whole message.
        // Messages about an option start with '-' and name no file.
        std::string want = c.message[0] == '-' ? c.message : path(c.message);
        // rfind with position 0 can match only at the start, so this tests a prefix; the rest of
        // the line is free.
        EXPECT_EQ(lines.back().rfind(want, 0), 0u) << lines.back();
        // No case may write out.tsv, so one that did would also make the cases after it fail here.
        EXPECT_FALSE(fs::exists(path("out.tsv")));
        EXPECT_EQ(r.out, "");
    }
    // A file over 50 MiB is refused before it is read; a list already there stays as it was.
    std::string big = file("big.csv", "");
    // Sets the size to one byte over the limit without the test having to build that much content.
    fs::resize_file(big, 50ull * 1024 * 1024 + 1);
    // An output that already exists shows whether a refused import touches it.
    file("keep.tsv", "kept");
    result r = nouns("import " + big + " -o " + path("keep.tsv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, big + ": larger than 50 MiB, too large for a word list\n");
    EXPECT_EQ(readfile(path("keep.tsv")), "kept");
    // Export refuses a list that breaks a rule, with the list's own messages.
    std::string bad = file("bad.tsv", "der\tHund\tdog\t\tHunde\t2\n");
    // The only noun is in lesson 2, and lesson numbers may not leave a gap, so export must stop
    // with the list's own message and create no file.
    r = nouns("export " + bad + " --to kvtml -o " + path("bad.kvtml"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, bad + ":1: lesson 2 skips lesson 1\n");
    EXPECT_FALSE(fs::exists(path("bad.kvtml")));
    // Nothing is left behind beside the output, not even the temporary file.
    for (const auto &entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tsv."), std::string::npos)
            << entry.path();
}

// Each case is a complete small file in one common form, with the exact noun lines and error text
// expected from it.
TEST_F(WordLists, csvAndTabSeparatedTextInTheirCommonForms)
{
    // records is what recordsonly leaves of the output. err is the expected error text without the
    // folder, and empty means that nothing may be printed.
    struct Case {
        const char *name, *file;
        std::string content;
        std::string args;
        std::string records;
        std::string err;
    };
    // Each lesson has the three nouns a Multiple choice question needs.
    const Case cases[] = {
        {"comma, header in any case, byte order mark", "bom.csv",
         "\xef\xbb\xbf"
         "Article,NOUN,English,Plural,Lesson\r\nder,Hund,dog,Hunde,1\r\ndie,Katze,cat,Katzen,1\r\n"
         "das,Bett,bed,Betten,1\r\n",
         "",
         "der\tHund\tdog\t\tHunde\t1\ndie\tKatze\tcat\t\tKatzen\t1\ndas\tBett\tbed\t\tBetten\t1\n",
         ""},
        {"semicolon, quoted fields, a field over two lines", "semi.csv",
         "german;english;plural;notes;ending\n\"der Hund\";\"dog; hound\";Hunde;\"a "
         "\"\"good\"\"\nboy\";\n"
         "der Junge;boy;Jungen;;n\nlaufen;run;;;\ndas Bett;bed;Betten;;\n",
         "",
         "der\tHund\tdog; "
         "hound\t\tHunde\t1\nder\tJunge\tboy\tn\tJungen\t1\ndas\tBett\tbed\t\tBetten"
         "\t1\n",
         "semi.csv: line 5 \"laufen\": left out: not known to be a noun: no noun word type and no "
         "article\n"},
        {"tab-separated with --columns, lessons by number", "cols.txt",
         "Katze\tdie\tcat\tKatzen\t2\nHund\tder\tdog\tHunde\t1\nMaus\tdie\tmouse\tM\xc3\xa4use\t2\n"
         "Baum\tder\ttree\tB\xc3\xa4ume\t1\nTor\tdas\tgate\tTore\t2\nBett\tdas\tbed\tBetten\t1\n",
         "--columns noun,article,english,plural,lesson",
         "der\tHund\tdog\t\tHunde\t1\nder\tBaum\ttree\t\tB\xc3\xa4ume\t1\ndas\tBett\tbed\t\tBetten"
         "\t1"
         "\ndie\tKatze\tcat\t\tKatzen\t2\ndie\tMaus\tmouse\t\tM\xc3\xa4use\t2\ndas\tTor\tgate\t\tTo"
         "re"
         "\t2\n",
         ""},
        {"lessons by name in the order they come", "named.csv",
         "noun,english,plural,lesson\nder Tisch,table,Tische,Home\ndie Katze,cat,Katzen,Animals\n"
         "das Bett,bed,Betten,Home\ndas Sofa,sofa,Sofas,Home\nder Hund,dog,Hunde,Animals\n"
         "die Maus,mouse,M\xc3\xa4use,Animals\n",
         "",
         "der\tTisch\ttable\t\tTische\t1\ndas\tBett\tbed\t\tBetten\t1\ndas\tSofa\tsofa\t\tSofas\t1"
         "\n"
         "die\tKatze\tcat\t\tKatzen\t2\nder\tHund\tdog\t\tHunde\t2\ndie\tMaus\tmouse\t\tM\xc3\xa4us"
         "e"
         "\t2\n",
         ""},
        {"flash-card export: header lines, a deck column, HTML", "deck.txt",
         "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
         "#tags column:6\n"
         "a1\tBasic\tDeutsch::Lektion 1\tdie Katze<br>\tcat &amp; kitten\ttag\tKatzen\n"
         "a2\tBasic\tDeutsch::Lektion 2\tdas Bett\t<b>bed</b>\t\tBetten\n"
         "a3\tBasic\tDeutsch::Lektion 1\tder Hund\tdog\t\tHunde\n"
         "a4\tBasic\tDeutsch::Lektion 1\tdie Maus\tmouse\t\tM&auml;use\n"
         "a5\tBasic\tDeutsch::Lektion 2\tder Tisch\ttable\t\tTische\n"
         "a6\tBasic\tDeutsch::Lektion 2\tdas Sofa\tsofa\t\tSofas\n",
         "--columns noun,english,plural",
         "die\tKatze\tcat & kitten\t\tKatzen\t1\nder\tHund\tdog\t\tHunde\t1\ndie\tMaus\tmouse\t\t"
         "M\xc3\xa4use\t1\ndas\tBett\tbed\t\tBetten\t2\nder\tTisch\ttable\t\tTische\t2\ndas\tSofa\t"
         "sofa\t\tSofas\t2\n",
         ""},
        {"our own CSV with a header", "own.csv",
         "article,noun,english,ending,plural,lesson\r\nder,Herr,gentleman,n,Herren,1\r\n"
         "der,Tisch,table,,Tische,1\r\ndie,Katze,cat,,Katzen,1\r\n",
         "",
         "der\tHerr\tgentleman\tn\tHerren\t1\nder\tTisch\ttable\t\tTische\t1\ndie\tKatze\tcat\t\t"
         "Katzen\t1\n",
         ""},
        {"deck shapes: article after a comma, short plurals, entities, sound, singular and "
         "plural in one field",
         "shapes.txt",
         "noun\tenglish\tplural\nHund, der\tdog\t-e\nLampe, die\tlamp\t-n\n"
         "das Haus<br>die H\xc3\xa4user [sound:haus.mp3]\thouse\t\n"
         "der Vogel\tbird\t\xc2\xa8\ndie Stra&szlig;e\tstreet\t(-n)\nder "
         "Fu&#223;\tfoot\t\xc2\xa8-e\n"
         "das Messer <img src=\"m.png\">\tknife\t-\nder Mann\tman\t-\xc2\xa8"
         "er\n"
         "die Mutter\tmother\t\xc2\xa8\n",
         "--no-dictionary",
         "der\tHund\tdog\t\tHunde\t1\ndie\tLampe\tlamp\t\tLampen\t1\ndas\tHaus\thouse\t\t"
         "H\xc3\xa4user\t1\nder\tVogel\tbird\t\tV\xc3\xb6gel\t1\ndie\tStra\xc3\x9f"
         "e\tstreet\t\t"
         "Stra\xc3\x9f"
         "en\t1\nder\tFu\xc3\x9f\tfoot\t\tF\xc3\xbc\xc3\x9f"
         "e\t1\ndas\tMesser\t"
         "knife\t\tMesser\t1\nder\tMann\tman\t\tM\xc3\xa4nner\t1\ndie\tMutter\tmother\t\t"
         "M\xc3\xbctter\t1\n",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = file(c.file, c.content);
        result r = nouns("import " + in + " " + c.args + " -o " + path("out.tsv"));
        ASSERT_EQ(r.status, 0) << r.err;
        // Lessons come out grouped and in order even when the rows are mixed: by number if the
        // file has numbers, otherwise by the first appearance of each name. Within a lesson the
        // order of the file stays.
        EXPECT_EQ(recordsonly(readfile(path("out.tsv"))), c.records);
        // An empty text must stay empty; path would turn it into the name of the folder.
        std::string err = c.err.empty() ? "" : path(c.err);
        EXPECT_EQ(r.err, err);
        encodesandchecks(path("out.tsv"));
    }
    // Nouns that all wait for their plurals still make a list to fill in, not a refusal.
    std::string in = file("noplurals.csv", "noun,english\ndie Katze,cat\n");
    // Without --no-dictionary an installed dictionary could supply the plural of Katze, and the
    // noun would no longer wait.
    result r = nouns("import " + in + " --no-dictionary -o " + path("out.tsv"));
    EXPECT_EQ(r.status, 0) << r.err;
    // Status 0 is what sets this apart from a file with no nouns: the noun was recognised and only
    // its plural is missing.
    EXPECT_EQ(r.out, path("out.tsv") + ": 0 nouns in 0 lessons, 0 entries left out, 1 TODO line\n");
    // The noun line is kept as a comment with its fifth field empty, ready to be filled in.
    EXPECT_NE(readfile(path("out.tsv")).find("\n# die\tKatze\tcat\t\t\t1\n"), std::string::npos);

    // A file larger than a list: 600 nouns in 30 lessons, the rest left out in one line.
    std::string many = "noun,english,plural\n";
    for (int i = 0; i < 610; ++i)
        many += "die Sache" + std::to_string(i) + ",thing" + std::to_string(i) + ",Sachen" +
                std::to_string(i) + "\n";
    in = file("many.csv", many);
    r = nouns("import " + in + " -o " + path("out.tsv"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, in + ": line 602 \"die Sache600\" and the 9 after it: left out: the list is "
                          "full (at most 600 nouns in 30 lessons of 20)\n");
    EXPECT_EQ(r.out,
              path("out.tsv") + ": 600 nouns in 30 lessons, 10 entries left out, 0 TODO lines\n");
    // A list at its largest size must still encode.
    encodesandchecks(path("out.tsv"));
}

// Uses real files from another program, none of which holds nouns the import can take, to check
// that a refusal accounts for each entry.
TEST_F(WordLists, theDesktopTrainersSampleFilesAreRefusedWithEveryEntryExplained)
{
    const fs::path examples = "/usr/share/kwordquiz/examples";
    if (!fs::is_directory(examples))
        GTEST_SKIP() << "kwordquiz is not installed (its sample files are the test)";
    int files = 0;
    for (const auto &entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() != ".kvtml") continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        const std::string text = readfile(entry.path());
        result r = nouns("import " + entry.path().string() + " -o " + path("out.tsv"));
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_FALSE(fs::exists(path("out.tsv")));
        std::vector<std::string> lines = linesof(r.err);
        ASSERT_FALSE(lines.empty());
        // A file in other languages is refused as a whole, so its entries are never looked at and
        // one line is all there is.
        if (lines.back().find("needs a German and an English side") != std::string::npos) {
            EXPECT_EQ(lines.size(), 1u) << r.err;
            continue;
        }
        EXPECT_NE(lines.back().find("no nouns to import (every entry is left out"),
                  std::string::npos)
            << lines.back();
        // One line per entry of the file, each naming it.
        const std::string list =
            text.substr(text.find("<entries>"), text.find("</entries>") - text.find("<entries>"));
        // Only the text between the entries tags is searched, because lessons and word types refer
        // to entries with the same "<entry id=" text and would be counted too.
        size_t entries = 0;
        for (size_t at = list.find("<entry id="); at != std::string::npos;
             at = list.find("<entry id=", at + 1))
            ++entries;
        // One line for each entry plus the closing message.
        EXPECT_EQ(lines.size(), entries + 1) << r.err;
        // Writing the limit as k + 1 leaves out the closing message. The space after the number
        // keeps entry 1 from matching a line about entry 10.
        for (size_t k = 0; k + 1 < lines.size(); ++k)
            EXPECT_NE(lines[k].find(": entry " + std::to_string(k) + " "), std::string::npos)
                << lines[k];
    }
    // Without this the test would pass on a folder that holds no kvtml files.
    EXPECT_GT(files, 0);
}

// Checks both directions against a second implementation: its file through our import, and our
// export through its reader.
TEST_F(WordLists, kvtmlWrittenAndReadByTheDesktopTrainersLibrary)
{
#ifndef ZENDRILL_KVTMLPEER
    // The macro is defined by the build only when the library is there, so without it the rest of
    // the test is not even compiled.
    GTEST_SKIP()
        << "libkeduvocdocument-dev (the desktop trainers' kvtml library) is not installed; "
           "install it to check kvtml against it";
#else
    // The settings before the program name apply to the peer process alone. The offscreen platform
    // lets it run without a display, and its runtime folder is the test's own, so it goes away
    // with it.
    const std::string peer = std::string("ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ") +
                             "XDG_RUNTIME_DIR=" + dir.string() + " " + ZENDRILL_KVTMLPEER;
    // The library's file, with nouns, genders, plurals, accusatives, two lessons and a verb.
    result w = run(peer, "write " + path("theirs.kvtml"));
    ASSERT_EQ(w.status, 0) << w.err;
    result i = nouns("import " + path("theirs.kvtml") + " -o " + path("theirs.tsv"));
    ASSERT_EQ(i.status, 0) << i.err;
    // L\xc3\xb6we gets the ending n from the stored accusative L\xc3\xb6wen, while Hund and Tisch
    // have an accusative equal to the noun and get none.
    EXPECT_EQ(
        recordsonly(readfile(path("theirs.tsv"))),
        "der\tHund\tdog\t\tHunde\t1\ndie\tKatze\tcat\t\tKatzen\t1\ndas\tPferd\thorse\t\tPferde\t1\n"
        "der\tL\xc3\xb6we\tlion\tn\tL\xc3\xb6wen\t1\nder\tTisch\ttable\t\tTische\t2\n"
        "die\tLampe\tlamp\t\tLampen\t2\ndas\tFenster\twindow\t\tFenster\t2\n");
    EXPECT_NE(readfile(path("theirs.tsv")).find("# Lesson 2: Im Haus\n"), std::string::npos);
    // Entries are numbered from 0 across both lessons, so laufen, the last of eight, is entry 7.
    EXPECT_EQ(
        i.err,
        path("theirs.kvtml") +
            ": entry 7 \"laufen\": left out: filed under the word type \"Verb\", not a noun\n");

    // Our export of the shipped nouns, read by the library: the same nouns, genders, plurals,
    // accusatives and lessons, the lessons named as the list's comments name them.
    ASSERT_EQ(nouns("export " + shipped + " --to kvtml -o " + path("ours.kvtml")).status, 0);
    // The peer accepts only the locales "de" and "en" exactly, so this also checks how the export
    // labels its languages.
    result r = run(peer, "read " + path("ours.kvtml"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> faults;
    std::string expected;
    static const char *articles[] = {"der", "die", "das"};
    // Lessons are numbered from 1 to 30; with 31 places a lesson number is its own index, and
    // place 0 stays unused.
    std::vector<std::string> titles(31);
    // In "# Lesson 2: the home" the number starts at position 9, stoi stops at the colon, and the
    // title begins two characters after it.
    for (const auto &line : linesof(readfile(shipped)))
        if (line.rfind("# Lesson ", 0) == 0)
            titles[std::stoi(line.substr(9))] = line.substr(line.find(": ") + 2);
    // Builds the lines in the peer's column order. Only masculine nouns get an accusative, the
    // noun with its ending added, so Hund stays Hund and L\xc3\xb6we becomes L\xc3\xb6wen.
    for (const auto &e : parsenounlist(readfile(shipped), "nouns.tsv", &faults))
        expected += titles[e.lesson] + "\t" + articles[e.art - 1] + "\t" + toutf8(e.noun) + "\t" +
                    toutf8(e.english) + "\t" + toutf8(e.plural) + "\t" +
                    (e.art == 1 ? toutf8(e.noun + e.ending) : "") + "\n";
    EXPECT_EQ(r.out, expected);
#endif
}

// Help and version are answers and go to standard output with status 0. A wrong command line gives
// status 2, apart from the 1 that a refused file gives.
TEST_F(WordLists, eachSubcommandHasItsHelpAndRefusesAWrongCommandLine)
{
    result h = nouns("import --help");
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out.rfind("usage: zendrill-nouns import FILE", 0), 0u) << h.out;
    h = nouns("export --help");
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out.rfind("usage: zendrill-nouns export LIST.tsv --to kvtml|csv", 0), 0u) << h.out;
    h = nouns("import --version");
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out.rfind("zendrill-nouns ", 0), 0u) << h.out;
    // In turn: no file, two files, an unknown option, a missing --to and an unknown format. Files
    // such as a.csv and x.tsv do not exist here, so the command line has to be judged before a
    // file is opened.
    for (const char *args :
         {"import", "import a.csv b.csv", "import a.csv --bogus",
          "export " ZENDRILL_SOURCE_DIR "/data/nouns.tsv", "export x.tsv --to pdf"}) {
        result r = nouns(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("usage: zendrill-nouns"), std::string::npos) << args;
    }
}

}  // namespace

// A dictionary in the de-en format, for the import's --dictionary.
const std::string smalldictionary =
    "# test\n"
    "Jahreszeit {f} | Jahreszeiten {pl} :: season | seasons\n"
    "Stra\xc3\x9f"
    "e {f} | Stra\xc3\x9f"
    "en {pl} :: street | streets\n"
    "Tisch {m} | Tische {pl} :: table | tables\n"
    "Wort {n} | Worte {pl}; W\xc3\xb6rter {pl} :: word | words\n"
    "See {m} | Seen {pl} :: lake | lakes\nSee {f} :: sea\n"
    "Vogel {m} | V\xc3\xb6gel {pl} :: bird | birds\n";

// Uses a small dictionary of the test's own, so the result does not depend on what is installed.
TEST_F(WordLists, aKvtmlWithEntitiesAndSynonymsTakesPluralsAndGendersFromTheDictionary)
{
    // In entry 1 the XML reader turns "&amp;szlig;" into "&szlig;", and only the HTML step makes
    // the letter from it. In entry 5 "&#x5b;" is an opening bracket, so the text ends in a sound
    // mark that has to go. Tisch and See have no article and depend on the dictionary for their
    // gender.
    const std::string entries =
        kvtmlentry(0, "season", "die Jahreszeit, die Saison") +
        kvtmlentry(1, "street", "die Stra&amp;szlig;e") +  // HTML inside the XML text
        kvtmlentry(2, "table", "Tisch") + kvtmlentry(3, "word", "das Wort") +
        kvtmlentry(4, "lake", "See") + kvtmlentry(5, "bird", "der Vogel &#x5b;sound:v.mp3]") +
        kvtmlentry(6, "dog", "der Hund");
    const std::string in =
        file("parley.kvtml", kvtmlfile(entries,
                                       "<container><name>Basics</name>" +
                                           inlesson({0, 1, 2, 3, 4, 5, 6}) + "</container>",
                                       ""));
    const std::string dict = file("de-en", smalldictionary);
    result r = nouns("import " + in + " --dictionary " + dict + " -o " + path("out.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    // See is der and die in the dictionary: no gender for it.
    EXPECT_EQ(r.err, in + ": entry 4 \"See\": left out: not known to be a noun: no noun word type "
                          "and no article, and the de-en dictionary gives none\n");
    const std::string list = readfile(path("out.tsv"));
    // Each value that came from the dictionary has a comment above its noun saying so. Wort stays
    // open because the dictionary gives two plurals and the import does not choose between them.
    const std::string expected =
        "\n# Lesson 1: Basics\n"
        "# TODO: the file also names it \"die Saison\", taken as a second name, not as the "
        "plural\n"
        "# plural from the de-en dictionary\n"
        "die\tJahreszeit\tseason\t\tJahreszeiten\t1\n"
        "# plural from the de-en dictionary\n"
        "die\tStra\xc3\x9f"
        "e\tstreet\t\tStra\xc3\x9f"
        "en\t1\n"
        "# gender and plural from the de-en dictionary\n"
        "der\tTisch\ttable\t\tTische\t1\n"
        "# TODO: the plural of Wort is not given; the de-en dictionary gives more than one: "
        "\"Worte\", \"W\xc3\xb6rter\": write it in the fifth field and remove the \"# \" that "
        "starts the line below\n"
        "# das\tWort\tword\t\t\t1\n"
        "# plural from the de-en dictionary\n"
        "der\tVogel\tbird\t\tV\xc3\xb6gel\t1\n"
        "# TODO: the plural of Hund is not given: write it in the fifth field and remove the "
        "\"# \" that starts the line below\n"
        "# der\tHund\tdog\t\t\t1\n";
    // Looks for the lesson as one block, because the file starts with general comment lines that
    // are not repeated here.
    EXPECT_NE(list.find(expected), std::string::npos) << list;
    encodesandchecks(path("out.tsv"));

    // Without a dictionary the plurals stay TODO, and a missing one is said once.
    r = nouns("import " + in + " --dictionary " + path("none") + " -o " + path("out.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesof(r.err).front(),
              in + ": the de-en dictionary (" + path("none") +
                  ") is not installed, so plurals and genders come only from the file (install "
                  "the package trans-de-en, or give --no-dictionary)");
    // One line is about the dictionary. The other two are about Tisch and See, which have no
    // article and so are no longer known to be nouns.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;  // and Tisch, See
    r = nouns("import " + in + " --no-dictionary -o " + path("out.tsv"));
    // When the user turns the dictionary off, its absence is not worth a message.
    EXPECT_EQ(r.err.find("dictionary ("), std::string::npos) << r.err;
}

// No --dictionary is given, so this also checks that the import finds the installed file by
// itself.
TEST_F(WordLists, theInstalledDictionaryGivesPlurals)
{
    if (!fs::exists("/usr/share/trans/de-en"))
        GTEST_SKIP() << "/usr/share/trans/de-en is missing: install the package trans-de-en";
    // There is no plural column, so the three plurals can come only from the dictionary, and all
    // three are needed to make the lesson usable.
    const std::string in = file("d.csv",
                                "noun,english\ndie Jahreszeit,season\ndas Fenster,window\n"
                                "der Stuhl,chair\n");
    result r = nouns("import " + in + " -o " + path("out.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(recordsonly(readfile(path("out.tsv"))),
              "die\tJahreszeit\tseason\t\tJahreszeiten\t1\ndas\tFenster\twindow\t\tFenster\t1\n"
              "der\tStuhl\tchair\t\tSt\xc3\xbchle\t1\n");
    encodesandchecks(path("out.tsv"));
}

// The bytes \xe4, \xfc and \xdf are single letters in Windows-1252 but do not form valid UTF-8
// here.
TEST_F(WordLists, aWindows1252CsvIsNamedAsSuchOrReadAsOneWhenAsked)
{
    const std::string in = file("win.csv",
                                "article;noun;english;plural\nder;Hund;dog;Hunde\n"
                                "das;M\xe4"
                                "dchen;girl;M\xe4"
                                "dchen\n"
                                "die;T\xfcr;door;T\xfcren\ndie;Stra\xdf"
                                "e;street;Stra\xdf"
                                "en\n"
                                "der;Fu\xdf;foot;F\xfc\xdf"
                                "e\n");
    result r = nouns("import " + in + " -o " + path("out.tsv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, in + ":3:6: the file is not UTF-8 (byte 0xE4 here, as Latin-1 or "
                          "Windows-1252 would save an umlaut); save it as UTF-8, or give "
                          "--encoding cp1252 to read it as Windows-1252\n");
    EXPECT_FALSE(fs::exists(path("out.tsv")));
    // The same file is read again, now with its encoding named, and has to give all five nouns.
    r = nouns("import " + in + " --encoding cp1252 -o " + path("out.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, path("out.tsv") + ": 5 nouns in 1 lesson, 0 entries left out, 0 TODO lines\n");
    encodesandchecks(path("out.tsv"));
}

// Mixes three reasons for a noun not to reach the list, and checks which are reported, which are
// only counted and which wait.
TEST_F(WordLists, whatEncodeWouldRefuseIsLeftOutAndTwentyLinesSayWhy)
{
    // Too wide for the question area, a lesson of two, and rows that are no nouns at all.
    std::string csv =
        "noun,english,plural,lesson\n"
        "die Waschmaschine,washing machine,Waschmaschinen,1\n"
        "der Hund,dog,Hunde,1\ndie Katze,cat,Katzen,1\ndas Bett,bed,Betten,1\n"
        "der Tisch,table,Tische,2\ndie Lampe,lamp,Lampen,2\n";
    // Together with the noun that is too wide, these rows make 26 entries left out, more than are
    // reported one by one.
    for (int i = 0; i < 25; ++i) csv += "laufen" + std::to_string(i) + ",run,,1\n";
    const std::string in = file("w.csv", csv);
    result r = nouns("import " + in + " --no-dictionary -o " + path("out.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = linesof(r.err);
    // 20 lines of reasons and a closing line for the 6 that remain of the 26.
    ASSERT_EQ(lines.size(), 21u) << r.err;
    // "washing machine = Waschmaschinen" has 15 + 3 + 14 = 32 characters, so 3 too many means that
    // 29 fit.
    EXPECT_EQ(lines[0], in + ": line 2 \"die Waschmaschine\": left out: the line \"washing machine "
                             "= Waschmaschinen\" runs 3 characters past the question area in "
                             "German to English noun translation, English to German noun "
                             "translation, German noun plurals, Plural dative noun practice");
    EXPECT_EQ(lines[20], in + ": \xe2\x80\xa6 and 6 more");
    // Tisch and Lampe appear in neither number: they are complete, but their lesson has only two
    // nouns, so they wait as comments.
    EXPECT_EQ(r.out,
              path("out.tsv") + ": 3 nouns in 1 lesson, 26 entries left out, 0 TODO lines\n");
    const std::string list = readfile(path("out.tsv"));
    // The file gives only a number for this lesson, so the heading is made from it.
    EXPECT_NE(list.find("\n# Lesson 2: lesson 2 of the file\n# Waiting: 2 of its 2 nouns ready"),
              std::string::npos)
        << list;
    encodesandchecks(path("out.tsv"));
}

TEST_F(WordLists, everyLineCountsWhenLessonsAreCutAndSourceLessonsStayApart)
{
    // Parley's basic vocabulary: 27 nouns in one lesson, nearly all without a plural, then a
    // lesson of TODO nouns only, then a ready one.
    std::string entries;
    std::vector<int> first, second, third;
    // Only the first 6 of the 27 get a plural, so all ready nouns of Basics fall into its first
    // part.
    for (int i = 0; i < 27; ++i) {
        entries +=
            kvtmlentry(i, "thing" + std::to_string(i), "das Ding" + std::to_string(i),
                       i < 6 ? "<neutral><plural><nominative><text>Dinge" + std::to_string(i) +
                                   "</text></nominative></plural>"
                                   "</neutral>"
                             : "");
        first.push_back(i);
    }
    // No entry here has a plural, so this lesson can only wait.
    for (int i = 27; i < 30; ++i) {
        entries += kvtmlentry(i, "cup" + std::to_string(i), "die Tasse" + std::to_string(i));
        second.push_back(i);
    }
    // Three complete nouns, just enough for the lesson to be active.
    for (int i = 30; i < 33; ++i) {
        entries += kvtmlentry(i, "pot" + std::to_string(i), "der Topf" + std::to_string(i),
                              "<male><plural><nominative><text>T\xc3\xb6pfe" + std::to_string(i) +
                                  "</text></nominative></plural></male>");
        third.push_back(i);
    }
    const std::string in = file(
        "p.kvtml",
        kvtmlfile(entries,
                  "<container><name>Basics</name>" + inlesson(first) +
                      "</container><container><name>Cups</name>" + inlesson(second) +
                      "</container><container><name>Pots</name>" + inlesson(third) + "</container>",
                  ""));
    result r = nouns("import " + in + " --no-dictionary -o " + path("out.tsv"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string list = readfile(path("out.tsv"));
    // Lines of each lesson, ready or TODO.
    std::map<int, int> perlesson;
    // Removing a leading "# " makes waiting noun lines look like active ones. Headings and notes
    // hold no tabs, so they come out as a single field and are not counted.
    for (const auto &line : linesof(list)) {
        std::string l = line.rfind("# ", 0) == 0 ? line.substr(2) : line;
        // Empty fields in the middle, such as a missing ending or plural, are kept, so a noun line
        // has six fields whether it is complete or not.
        auto fields = [&] {
            std::vector<std::string> f;
            std::istringstream s(l);
            for (std::string x; std::getline(s, x, '\t');) f.push_back(x);
            return f;
        }();
        if (fields.size() == 6) ++perlesson[std::stoi(fields[5])];
    }
    // Basics in 14 and 13 lines, the first with its 6 ready nouns; Pots ready; the second
    // part of Basics and Cups wait after them, each under its own heading.
    EXPECT_EQ(perlesson, (std::map<int, int>{{1, 14}, {2, 3}, {3, 13}, {4, 3}})) << list;
    EXPECT_NE(list.find("\n# Lesson 1: Basics\n"), std::string::npos);
    EXPECT_NE(list.find("\n# Lesson 2: Pots\n"), std::string::npos);
    EXPECT_NE(list.find("\n# Lesson 3: Basics (continued)\n# Waiting: 0 of its 13 nouns ready"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("\n# Lesson 4: Cups\n# Waiting: 0 of its 3 nouns ready"), std::string::npos)
        << list;
    // Only lessons 1 and 2 are active at this point, and the list has to encode as it stands.
    encodesandchecks(path("out.tsv"));
}
