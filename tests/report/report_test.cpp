// The progress report: session files made by scripted drills, and the report's figures checked
// against the bars the graph browser draws for the same history; the page's escaping and the
// damaged files; the tool's command line.
#include "report/report.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "model/graphs/graphs.h"
#include "platform/headless/headless.h"
#include "screens/drill/drills.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"
#include "version.h"

namespace {

constexpr int yellow = 14;

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The word asked on the drill screen (activity 1 articles, 2 German to English, 4 plurals of
// the English noun's German).
int askedword(int16_t activity)
{
    const std::string shown = trimmed(screentext(activity == 1 ? 300 : 260, 168, 24, yellow));
    for (int w = 1; w <= 600 && datatree[w].noun; ++w)
        if (!shown.empty() && shown == (activity == 4 ? datatree[w].english : datatree[w].noun))
            return w;
    return 0;
}

std::string rightanswer(int16_t activity, int w)
{
    static const char *const nom[4] = {"", "der", "die", "das"};
    if (activity == 2) return datatree[w].english;
    if (activity == 4) return datatree[w].plural;
    return nom[datatree[w].art];
}

// Runs one Fill-in-the-blank drill of the lesson range, answering right where `right` says.
void drill(int16_t activity, int16_t lesson, const std::function<bool(int)> &right)
{
    maindata.activity = activity;
    maindata.start = maindata.end = lesson;
    maindata.diff = 0;
    std::set<int> asked;
    headless::onidle([&] {
        // A drill with words missed ends with the offer to drill them again: declined.
        if (showstext(185, 162, "     You missed", 4)) {
            headless::key('n');
            return;
        }
        const int w = askedword(activity);
        if (w == 0 || asked.count(w)) return;
        asked.insert(w);
        headless::type((right(w) ? rightanswer(activity, w) : std::string("xx")) + "\r");
    });
    if (activity == 1)
        doart();
    else
        onetoother(activity == 2 ? 1 : 4);
    headless::onidle(nullptr);
}

// The colour of the Overall bar the graph browser draws for `value`.
int barcolour(int16_t value)
{
    headless::reset(1000000);
    computegraph(736, value, 100);
    for (int c : {10, 12, 14, 15})
        if (headless::count(294, 104, 294, 104, c) == 1) return c;
    return -1;
}

int run(const std::string &command)
{
    const int status = std::system((command + " >out.txt 2>err.txt").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readtext(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string tool = std::string(ZENDRILL_BINARY_DIR) + "/zendrill-report";

}  // namespace

using Report = SessionsFolder;

TEST_F(Report, FiguresAreThoseOfTheOverallGraph)
{
    loadtestnouns(3, 6);
    // Four students drilled by script, each with their own habits, some lessons twice.
    struct student {
        const char *fname, *lname, *clas;
        int modulus;  // answers wrong every modulus-th word
    };
    const student students[] = {{"Anna", "Berg", "7b", 2},
                                {"Bert", "<script>", "7b", 3},
                                {"Cem", "Dorn", "8a", 5},
                                {"Dora", "Eck", "8a", 7}};
    int16_t number = 1;
    for (const student &s : students) {
        std::memset(persondata.data, 0, sizeof persondata.data);
        std::fill(std::begin(persondata.memory), std::end(persondata.memory), memorystate{});
        persondata.loaded = 1;
        for (int pass = 0; pass < 1 + number % 3; ++pass)
            for (int16_t activity : {1, 2, 4})
                for (int16_t lesson = 1; lesson <= 3 - (number == 4); ++lesson)
                    drill(activity, lesson, [&](int w) { return (w + pass) % s.modulus != 0; });
        std::strcpy(persondata.fname, s.fname);
        std::strcpy(persondata.lname, s.lname);
        std::strcpy(persondata.clas, s.clas);
        ASSERT_TRUE(makeverifier("pw", persondata.passw));
        ASSERT_TRUE(writesessionfile(number++, sessionbytes(persondata)));
    }
    writebytes("STU9", {1, 0, 2});  // damaged

    const reportfolder f = readreportfolder(".");
    ASSERT_EQ(f.students.size(), 4u);
    EXPECT_EQ(f.damaged, std::vector<int16_t>{9});
    const std::vector<lessongroup> lessons = reportlessons(true);
    ASSERT_EQ(lessons.size(), 3u);

    // Known: the bar the browser draws light green or white.
    std::map<std::string, areatally> bygraph;
    int known = 0, words = 0;
    for (const reportstudent &s : f.students)
        for (const lessongroup &g : lessons)
            for (int16_t area : reportareas) {
                areatally t;
                for (int16_t w = g.first; w <= g.last; ++w) {
                    const int16_t v = graphvalue(area, s.history.data(), w);
                    const int c = barcolour(v);
                    ++t.words;
                    t.known += c == 10 || c == 15;
                    t.lastright += (v & 0x80) != 0;  // the newest result, the Latest bar
                }
                const areatally r = tallyarea(s, area, g, true);
                EXPECT_EQ(r.words, t.words);
                EXPECT_EQ(r.known, t.known) << s.fname << " lesson " << g.lesson << " " << area;
                EXPECT_EQ(r.lastright, t.lastright);
                known += t.known;
                words += t.words;
                bygraph["STU" + std::to_string(s.number) + "," + std::to_string(g.lesson) + "," +
                        std::to_string(area)] = t;
            }
    EXPECT_GT(known, 0);
    EXPECT_LT(known, words);  // the script's wrong answers show

    // The CSV: one row per student, lesson and area practised, with the same figures.
    std::istringstream csv(reportcsv(f, lessons, true));
    std::string row;
    std::getline(csv, row);
    EXPECT_EQ(row.rfind("session,first_name,", 0), 0u);
    int rows = 0;
    const std::map<std::string, std::string> areacode = {
        {"articles", "731"}, {"translations", "732"}, {"plurals", "733"}};
    while (std::getline(csv, row)) {
        std::vector<std::string> cells;
        std::stringstream cs(row);
        for (std::string c; std::getline(cs, c, ',');) cells.push_back(c);
        ASSERT_EQ(cells.size(), 14u) << row;
        const areatally &t = bygraph.at(cells[0] + "," + cells[4] + "," + areacode.at(cells[5]));
        EXPECT_EQ(std::stoi(cells[6]), t.words) << row;
        EXPECT_EQ(std::stoi(cells[7]), t.known) << row;
        EXPECT_EQ(std::stoi(cells[12]), t.lastright) << row;
        ++rows;
    }
    EXPECT_EQ(rows, 4 * 3 * 3 - 3);  // Dora never practised lesson 3

    const std::string page = reporthtml(f, lessons, true, "class <7b>");
    EXPECT_NE(page.find("Bert &lt;script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("class &lt;7b&gt;"), std::string::npos);
    EXPECT_NE(page.find("STU9"), std::string::npos);
    for (const char *fetch : {"http:", "https:", "src=", "href=", "url("})
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;  // nothing fetched
    EXPECT_EQ(page.find("$argon2"), std::string::npos);           // no verifier
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find(" Wort"), std::string::npos);  // the missed words by name
    // Dora never reached lesson 3: it is not in her part, but in the class summary.
    const size_t dora = page.find("Dora");
    ASSERT_NE(dora, std::string::npos);
    EXPECT_EQ(page.find("Lesson 3", dora), std::string::npos);

    // Without the noun data: one group of the words met, by number.
    const std::vector<lessongroup> all = reportlessons(false);
    ASSERT_EQ(all.size(), 1u);
    const areatally t = tallyarea(f.students[0], 731, all[0], false);
    EXPECT_EQ(t.words, 18);
    EXPECT_NE(reporthtml(f, all, false, ".").find("<td>word "), std::string::npos);
}

TEST_F(Report, ShowsTheWordsDueTodayAndTheShareLikelyRecalled)
{
    loadtestnouns(2, 4);
    const int32_t day = 20522;
    // Lesson 1 (words 1..4), articles: word 1 due, word 2 fresh (recall above 90 %), word 3
    // never answered, word 4 due. Lesson 2, plurals: word 5 fresh.
    personaldata p;
    std::strcpy(p.fname, "Anna");
    ASSERT_TRUE(makeverifier("pw", p.passw));
    for (int w = 1; w <= 5; ++w) p.data[3 * w - 2] = p.data[3 * w] = 0x80;
    p.memory[3 * 1 - 2] = {5, 2, day - 10};
    p.memory[3 * 2 - 2] = {5, 20, day - 1};
    p.memory[3 * 4 - 2] = {5, 1, day - 3};
    p.memory[3 * 5] = {5, 4, day};
    ASSERT_TRUE(writesessionfile(1, sessionbytes(p)));

    const reportfolder f = readreportfolder(".", nullptr, day);
    ASSERT_EQ(f.students.size(), 1u);
    const std::vector<lessongroup> lessons = reportlessons(true);
    const areatally articles = tallyarea(f.students[0], 731, lessons[0], true);
    EXPECT_EQ(articles.words, 4);
    EXPECT_EQ(articles.due, 2);
    EXPECT_EQ(articles.recalled, 1);
    const areatally plurals = tallyarea(f.students[0], 733, lessons[1], true);
    EXPECT_EQ(plurals.due, 0);
    EXPECT_EQ(plurals.recalled, 1);

    const std::string page = reporthtml(f, lessons, true, "7b");
    EXPECT_NE(page.find("2 due today &middot; recall &ge; 90&nbsp;%: 25&nbsp;%"),
              std::string::npos);
    const std::string csv = reportcsv(f, lessons, true);
    EXPECT_NE(csv.find(",due_today,recall90_percent,"), std::string::npos);
    EXPECT_NE(csv.find(",1,articles,4,"), std::string::npos);
    EXPECT_NE(csv.find(",2,25,"), std::string::npos) << csv;
}

TEST_F(Report, ToolBehavesLikeAUnixTool)
{
    makesession(2, "Anna", "=1+2", "7b", "pw", [](int i) { return uint8_t(i % 3 ? 0xff : 0); });
    writebytes("STU3", {9, 9});
    EXPECT_EQ(run(tool + " --version"), 0);
    EXPECT_EQ(readtext("out.txt"), "zendrill-report " ZENDRILL_VERSION "\n");
    EXPECT_EQ(run(tool + " --help"), 0);
    EXPECT_NE(readtext("out.txt").find("usage: zendrill-report [FOLDER]"), std::string::npos);
    for (const char *bad : {" --nonsense", " -o", " . other", " --csv", " --name"}) {
        EXPECT_EQ(run(tool + bad), 2) << bad;
        EXPECT_EQ(readtext("err.txt"),
                  "usage: zendrill-report [FOLDER] [-o report.html] [--csv report.csv]\n");
    }
    EXPECT_EQ(run(tool + " nowhere"), 1);
    EXPECT_EQ(run(tool + " . -o sub/none.html"), 1);  // a folder that is not there

    std::filesystem::create_directory("out");
    EXPECT_EQ(run(tool + " . -o out/r.html --csv out/r.csv"), 0);
    const std::string err = readtext("err.txt");
    EXPECT_NE(err.find("STU3: damaged or unreadable, left out"), std::string::npos) << err;
    EXPECT_NE(readtext("out/r.html").find("Anna"), std::string::npos);
    // A name a spreadsheet would take for a formula stays text.
    EXPECT_NE(readtext("out/r.csv").find(",'=1+2,"), std::string::npos);
    std::vector<std::string> made;
    for (const auto &e : std::filesystem::directory_iterator("out"))
        made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"r.csv", "r.html"}));  // no temporary left

    // A folder read from a server is named by its address, on the page and in the messages.
    EXPECT_EQ(run(tool + " . --name https://school.example/class/ -o out/r.html"), 0);
    EXPECT_NE(readtext("err.txt").find(" https://school.example/class/STU3: damaged"),
              std::string::npos);
    EXPECT_NE(readtext("out/r.html").find("Folder https://school.example/class/ &middot;"),
              std::string::npos);
}

// Per class, the endings of the nouns whose articles it misses, most missed first.
TEST_F(Report, AFirstDrillShowsItsRightAnswersAndWhatWasNeverPractisedShowsNothing)
{
    loadtestnouns(3, 6);
    // One drill of lesson 1's articles, all right but one: no word is "known" yet, but the
    // answers were right.
    std::memset(persondata.data, 0, sizeof persondata.data);
    persondata.loaded = 1;
    drill(1, 1, [](int w) { return w != 1; });
    std::strcpy(persondata.fname, "Eva");
    std::strcpy(persondata.lname, "Fink");
    std::strcpy(persondata.clas, "7b");
    ASSERT_TRUE(makeverifier("pw", persondata.passw));
    ASSERT_TRUE(writesessionfile(1, sessionbytes(persondata)));
    const reportfolder f = readreportfolder(".");
    const std::vector<lessongroup> lessons = reportlessons(true);
    const areatally t = tallyarea(f.students[0], 731, lessons[0], true);
    EXPECT_EQ(t.known, 0);
    EXPECT_EQ(t.lastright, t.words - 1);
    const std::string page = reporthtml(f, lessons, true, ".");
    const size_t eva = page.find("Eva");
    ASSERT_NE(eva, std::string::npos);
    const std::string part = page.substr(eva);
    EXPECT_NE(
        part.find("0&nbsp;% <span class=\"n\">(0 of " + std::to_string(t.words) + ") &middot; " +
                  std::to_string((t.words - 1) * 100 / t.words) + "&nbsp;% right last"),
        std::string::npos)
        << part;
    // Translations and plurals of lesson 1 were never practised: a dash, as in the class table.
    EXPECT_EQ(part.find("0&nbsp;% <span class=\"n\">(0 of", part.find("right last") + 1),
              std::string::npos);
    EXPECT_NE(part.find("<td class=\"none\">&ndash;</td>"), std::string::npos);
    // The CSV has the one practised row.
    std::istringstream csv(reportcsv(f, lessons, true));
    std::string row;
    int rows = -1;
    while (std::getline(csv, row)) ++rows;
    EXPECT_EQ(rows, 1);
}

TEST_F(Report, AFolderThatCannotBeReadAndAnOutputThatCannotBeWritten)
{
    makesession(2, "Anna", "Berg", "7b", "pw", [](int i) { return uint8_t(i % 3 ? 0xff : 0); });
    // An empty folder says so.
    std::filesystem::create_directory("empty");
    EXPECT_EQ(run(tool + " empty -o empty.html"), 0);
    EXPECT_EQ(readtext("err.txt").find("zendrill-report: empty: no session files in this folder\n"),
              0u)
        << readtext("err.txt");
    // The CSV cannot be written: neither file is.
    EXPECT_EQ(run(tool + " . -o page.html --csv nofolder/r.csv"), 1);
    EXPECT_FALSE(std::filesystem::exists("page.html"));
    EXPECT_NE(readtext("err.txt").find("nofolder/r.csv: cannot be written"), std::string::npos);
    // The page cannot be written: the table's file is as it was.
    std::ofstream("old.csv") << "old";
    EXPECT_EQ(run(tool + " . -o nofolder/page.html --csv old.csv"), 1);
    EXPECT_EQ(readtext("old.csv"), "old");
    EXPECT_EQ(run(tool + " . -o nofolder/page.html --csv new.csv"), 1);
    EXPECT_FALSE(std::filesystem::exists("new.csv"));
    // A folder without read permission, as a user other than root (root reads any folder).
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "setpriv is missing";
    std::filesystem::create_directory("locked");
    std::filesystem::permissions("locked", std::filesystem::perms::none);
    std::filesystem::permissions(".", std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    const int status =
        run("setpriv --reuid=65534 --regid=65534 --clear-groups " + tool + " locked -o " +
            (std::filesystem::temp_directory_path() /
             ("zendrill-report-" + std::to_string(getpid()) + ".html"))
                .string());
    std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(status, 1) << readtext("err.txt");
    EXPECT_EQ(readtext("err.txt"), "zendrill-report: locked: cannot be read: Permission denied\n");
}

TEST(ReportPatterns, EachClassGetsTheEndingsItMissesMost)
{
    freshprogram();
    addnoun(true, 1, 2, "Zeitung", "newspaper", "Zeitungen");
    addnoun(false, 1, 2, "Hoffnung", "hope", "Hoffnungen");
    addnoun(false, 1, 1, "Junge", "boy", "Jungen", "n");
    addnoun(false, 1, 1, "Tisch", "table", "Tische");
    addnoun(false, 1, 3,
            "M\x84"
            "dchen",
            "girl",
            "M\x84"
            "dchen");
    // A history byte whose Overall bar is light red, and one that is not.
    uint8_t miss = 0, fine = 0;
    for (int v = 1; v < 256; ++v) {
        uint8_t data[4] = {0, static_cast<uint8_t>(v), 0, 0};
        const int16_t score = graphscore(736, graphvalue(731, data, 1));
        if (graphvalue(731, data, 1) != 0 && score < missedscore && !miss) miss = uint8_t(v);
        if (score >= knownscore && !fine) fine = uint8_t(v);
    }
    ASSERT_NE(miss, 0);
    ASSERT_NE(fine, 0);
    auto student = [&](const char *clas, std::vector<int> missed) {
        reportstudent s;
        s.clas = clas;
        s.history.assign(4801, 0);
        for (int w = 1; w <= 5; ++w) s.history[3 * w - 2] = fine;
        for (int w : missed) s.history[3 * w - 2] = miss;
        return s;
    };
    reportfolder f;
    f.students = {student("7a", {1, 3}), student("7b", {4}), student("7a", {1, 2, 5}),
                  student("7c", {})};
    const auto lessons = reportlessons(true);
    const auto classes = missedpatterns(f, lessons, 5);
    // 7a: -ung three times (Zeitung twice, Hoffnung), -e once (Junge), -chen once; 7b missed
    // only Tisch, which has no pattern, and 7c missed nothing: neither is listed.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].clas, "7a");
    ASSERT_EQ(classes[0].missed.size(), 3u);
    EXPECT_EQ(patternname(*classes[0].missed[0].first), "-ung");
    EXPECT_EQ(classes[0].missed[0].second, 3);
    EXPECT_EQ(classes[0].missed[1].second, 1);
    EXPECT_EQ(missedpatterns(f, lessons, 1)[0].missed.size(), 1u);

    const std::string page = reporthtml(f, lessons, true, "class");
    EXPECT_NE(page.find("<tr><td>7a</td><td>-ung die (3), "), std::string::npos);
    EXPECT_EQ(reporthtml(f, lessons, false, "class").find("Endings missed most"),
              std::string::npos);
}

TEST(ReportText, MarksThatTurnTheTextAreShownAsQuestionMarks)
{
    // A folder named to read backwards ("class 7b" then U+202E) and its neighbours: the page
    // shows each mark as '?', the letters around it as they are.
    const struct {
        const char *folder, *shown;
    } cases[] = {
        {"7b\xe2\x80\xaelmth.exe", "7b?lmth.exe"},  // U+202E right-to-left override
        {"a\xe2\x81\xa6"
         "b\xe2\x81\xa9",
         "a?b?"},  // U+2066, U+2069 isolates
        {"a\xe2\x80\x8f"
         "b\xd8\x9c"
         "c",
         "a?b?c"},  // U+200F, U+061C marks
        {"a\xff"
         "b",
         "a?b"},  // no UTF-8 at all
        {"a\xc2\x85"
         "b",
         "a?b"},                                                             // a C1 control
        {"Kl\xc3\xa4sse \xe2\x80\x93 7b", "Kl\xc3\xa4sse \xe2\x80\x93 7b"},  // ä and a dash stay
    };
    for (const auto &c : cases) {
        const std::string page = reporthtml(reportfolder{}, reportlessons(false), false, c.folder);
        EXPECT_NE(page.find(std::string("Folder ") + c.shown + " &middot;"), std::string::npos)
            << c.shown;
    }
}

TEST_F(Report, TakesEveryFileOfTheFolderThatIsASession)
{
    std::strcpy(persondata.fname, "Anna");
    std::strcpy(persondata.lname, "Berg");
    std::strcpy(persondata.clas, "7b");
    persondata.data[1] = 0x80;  // one article answered, so the table has her row
    ASSERT_TRUE(makeverifier("pw", persondata.passw));
    const std::vector<uint8_t> anna = sessionbytes(persondata);
    ASSERT_TRUE(writesessionfile(2, anna));
    // Exports from the web page carry the student in the name; a second download gets " (1)".
    writebytes("STU1-Berg-Anna-7b (1)", anna);
    writebytes("STU7-Berg-Anna-7b", anna);
    writebytes("notes.txt", {'h', 'i', '\n'});
    writebytes("STU4-Eck-Dora-8a", {1, 0, 2});  // not a session: passed over

    const reportfolder f = readreportfolder(".");
    std::vector<std::string> files;
    for (const reportstudent &s : f.students) files.push_back(s.file);
    EXPECT_EQ(files,
              (std::vector<std::string>{"STU2", "STU1-Berg-Anna-7b (1)", "STU7-Berg-Anna-7b"}));
    EXPECT_TRUE(f.damaged.empty());
    const std::string csv = reportcsv(f, reportlessons(false), false);
    EXPECT_NE(csv.find("\nSTU1-Berg-Anna-7b (1),Anna,Berg,7b,"), std::string::npos) << csv;
    EXPECT_NE(reporthtml(f, reportlessons(false), false, ".").find("&middot; STU7-Berg-Anna-7b<"),
              std::string::npos);
}
