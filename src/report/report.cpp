// The progress report's figures and its two forms: an HTML page with inline SVG bars (no
// scripts, nothing fetched) and a CSV table.
#include "report/report.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "charset/charset.h"
#include "model/graphs/graphcodes.h"
#include "model/graphs/graphs.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "storage/files/readfile.h"
#include "storage/sessions/sessionfile.h"

namespace {
// A student read from a session file: its names and the day its schedule counts as today.
void takestudent(const personaldata2 &row, const std::string &file, int32_t clockday,
                 reportstudent *s)
{
    // The memory must already be filled by the session reader, since the day is worked out from it
    // together with the clock's day. The names are copied as stored, in code page 437; the page
    // and the CSV convert them when they write them.
    s->day = scheduleday(s->memory.data(), clockday);
    s->file = file;
    s->fname = row.fname;
    s->lname = row.lname;
    s->clas = row.clas;
}

// The session files of `folder` under other names than STU1..STU22 (the web page's exports,
// "STU3-Berg-Tom-7b"), added in name order; every other file is passed over.
void readothers(const std::string &folder, int32_t clockday, reportfolder *f)
{
    DIR *d = opendir(folder.c_str());
    // A folder that can't be opened adds no students and reports nothing.
    if (d == nullptr) return;
    std::vector<std::string> names;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool numbered = false;
        // The caller has already read the numbered files, so taking them here as well would list
        // those students twice. The comparison is exact: "STU3" is left out, "STU3-Berg-Tom-7b" is
        // kept.
        for (int16_t n = 1; n <= maxsessions && !numbered; ++n) {
            char own[namebytes];
            sessionname(n, own);
            numbered = name == own;
        }
        if (!numbered) names.push_back(name);
    }
    closedir(d);
    // readdir() gives no fixed order, so sorting keeps the report the same from run to run. The
    // order is by bytes, not by number: "STU10-..." comes before "STU3-...".
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        std::string bytes;
        // Files that can't be read, are too large or don't parse are skipped without a note,
        // because the damaged list holds session numbers and these files have none.
        if (readregular(folder + "/" + name, maxfilebytes, &bytes) != readfault::none) continue;
        personaldata2 row;
        reportstudent s;
        s.history.assign(historycapacity, 0);
        // Slot 0 is unused and the other 1800 hold three areas for each of 600 words; tallyarea()
        // relies on exactly this size. Fresh buffers for each file keep one student's data out of
        // the next one's.
        s.memory.assign(1801, memorystate{});
        if (!parsesession(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &row,
                          s.history.data(), s.memory.data()))
            continue;
        takestudent(row, name, clockday, &s);
        f->students.push_back(std::move(s));
    }
}
}  // namespace

reportfolder readreportfolder(const std::string &folder, void (*progress)(int16_t n),
                              int32_t clockday)
{
    // A negative day stands for today by the system clock; a caller can pass a fixed day to get
    // repeatable figures.
    if (clockday < 0) clockday = dayof(std::time(nullptr));
    reportfolder f;
    for (int16_t n = 1; n <= maxsessions; ++n) {
        char name[namebytes];
        sessionname(n, name);
        struct stat st;
        // A number without a file is simply free, while any other error, such as a folder that may
        // not be searched, lists the number as damaged. lstat() doesn't follow links, so a link to
        // a missing file is not taken for a free number and goes on to the reader.
        if (lstat((folder + "/" + name).c_str(), &st) != 0) {
            if (errno != ENOENT) f.damaged.push_back(n);
            // Progress is reported for free numbers too, so the callback sees each number from 1
            // to maxsessions once, in order.
            if (progress) progress(n);
            continue;
        }
        personaldata2 row;
        reportstudent s;
        s.history.assign(historycapacity, 0);
        s.memory.assign(1801, memorystate{});
        if (readsessionfile(n, &row, s.history.data(), nullptr, s.memory.data(), nullptr, folder)) {
            takestudent(row, name, clockday, &s);
            s.number = n;
            f.students.push_back(std::move(s));
        } else {
            f.damaged.push_back(n);
        }
        if (progress) progress(n);
    }
    // The other files come after the numbered ones, so students stand in the order of session
    // numbers first and of file names after that.
    readothers(folder, clockday, &f);
    return f;
}

std::vector<lessongroup> reportlessons(bool havenouns)
{
    // Without the noun data the lesson limits are unknown, so one default group stands for all
    // words. Its lesson number 0 is what lessonname() and reportcsv() turn into "All words met"
    // and "all".
    if (!havenouns) return {lessongroup{}};
    std::vector<lessongroup> lessons;
    // A lesson runs from its own entry to the one before the next lesson's: with level[2] = 21 and
    // level[3] = 41, lesson 2 is words 21 to 40. The end comes from the following entry, so the
    // loop stops where that is 0.
    for (int16_t l = 1; l <= 30 && level[l + 1] != 0; ++l) {
        lessongroup g;
        g.lesson = l;
        // Both ends are held within 1 to 600, because the word number later indexes the history,
        // the memory and the counters of missedwords() without another check. A group left empty
        // by this is dropped.
        g.first = std::max<int16_t>(level[l], 1);
        g.last = std::min<int16_t>(static_cast<int16_t>(level[l + 1] - 1), 600);
        if (g.first <= g.last) lessons.push_back(g);
    }
    return lessons;
}

namespace {
// The history byte of `area` for word w.
int16_t areavalue(const reportstudent &s, int16_t area, int16_t w)
{
    return graphvalue(area, s.history.data(), w);
}
}  // namespace

areatally tallyarea(const reportstudent &s, int16_t area, const lessongroup &g, bool havenouns)
{
    areatally t;
    for (int16_t w = g.first; w <= g.last; ++w) {
        const int16_t v = areavalue(s, area, w);
        // With the noun data every word of the lesson counts, practised or not; without it, just
        // the words with a history. For a lesson of 20 words of which 5 were met, the total is 20
        // in the first case and 5 in the second.
        if (!havenouns && v == 0) continue;
        const int16_t score = graphscore(graphoverall, v);
        ++t.words;
        t.scores += score;
        if (score >= knownscore) ++t.known;
        if (graphscore(graphlatest, v) > 0) ++t.lastright;
        // A student whose memory has another size gets 0 for due and recalled, and the history
        // figures still hold.
        if (s.memory.size() == 1801) {
            // The three areas of a word lie side by side, starting at slot 1: word 1 in area 731
            // is 3 - 3 + 1 = 1, and word 600 in area 732 is 1800 - 3 + 2 = 1799.
            const memorystate &m = s.memory[static_cast<size_t>(3 * w - 3 + area - 730)];
            if (isdue(m, s.day)) ++t.due;
            // A stability of 0 means there is no memory to estimate from, so such a word is never
            // counted as recalled.
            if (m.stability > 0 && recallon(m, s.day) >= 0.9) ++t.recalled;
        }
    }
    return t;
}

bool workedon(const reportstudent &s, int16_t area, const lessongroup &g)
{
    // One non-zero history byte in the group is enough. The class table, the missed lists and the
    // CSV all use this test to leave out lessons a student hasn't begun in that area.
    for (int16_t w = g.first; w <= g.last; ++w)
        if (areavalue(s, area, w) != 0) return true;
    return false;
}

std::vector<std::pair<int16_t, int32_t>> missedwords(const reportfolder &f,
                                                     const std::vector<lessongroup> &lessons,
                                                     size_t most)
{
    // Indexed by word number, with slot 0 unused. A student can add up to three to a word, one for
    // each area: missed in two areas by one student and in one by another, it stands at 3. Groups
    // must not overlap, or a word would be counted twice.
    std::vector<int32_t> misses(601, 0);
    for (const reportstudent &s : f.students)
        for (const lessongroup &g : lessons)
            for (int16_t area : reportareas) {
                if (!workedon(s, area, g)) continue;
                for (int16_t w = g.first; w <= g.last; ++w)
                    if (graphscore(graphoverall, areavalue(s, area, w)) < missedscore) ++misses[w];
            }
    std::vector<std::pair<int16_t, int32_t>> list;
    for (int16_t w = 1; w <= 600; ++w)
        if (misses[w] > 0) list.emplace_back(w, misses[w]);
    // The list is built in word order and the sort is stable, so equal counts stay in word order.
    // With word 5 missed twice, word 9 four times and word 12 twice, a limit of 2 keeps 9 and 5.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    if (list.size() > most) list.resize(most);
    return list;
}

std::vector<classpatterns> missedpatterns(const reportfolder &f,
                                          const std::vector<lessongroup> &lessons, size_t most)
{
    std::vector<classpatterns> classes;
    std::vector<std::vector<int32_t>> counts;  // per class, per pattern of the table
    for (const reportstudent &s : f.students) {
        // Classes are found by their exact stored name and kept in the order in which their first
        // student appears. The entries of classes and counts share an index, so both must grow
        // together.
        size_t c = 0;
        while (c < classes.size() && classes[c].clas != s.clas) ++c;
        if (c == classes.size()) {
            classes.push_back({s.clas, {}});
            counts.emplace_back(genderpatterncount, 0);
        }
        for (const lessongroup &g : lessons) {
            // Endings tell the article, so just the first report area is looked at; a noun missed
            // in its translation or plural adds nothing here.
            if (!workedon(s, reportareas[0], g)) continue;
            for (int16_t w = g.first; w <= g.last; ++w) {
                if (graphscore(graphoverall, areavalue(s, reportareas[0], w)) >= missedscore)
                    continue;
                // Needs the noun data to be loaded. Nouns without a listed ending give null and
                // are passed over; otherwise the pointer lies inside genderpatterns, and its
                // distance from the start is the counter's index.
                if (const genderpattern *p = findpattern(datatree[w].noun))
                    ++counts[c][static_cast<size_t>(p - genderpatterns)];
            }
        }
    }
    std::vector<classpatterns> out;
    for (size_t c = 0; c < classes.size(); ++c) {
        // Patterns are added in table order, which the stable sort keeps for equal counts. The
        // entries point into genderpatterns and are not copies. A class with nothing missed is
        // left out of the result.
        for (size_t k = 0; k < genderpatterncount; ++k)
            if (counts[c][k] > 0) classes[c].missed.emplace_back(&genderpatterns[k], counts[c][k]);
        std::stable_sort(classes[c].missed.begin(), classes[c].missed.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
        if (classes[c].missed.size() > most) classes[c].missed.resize(most);
        if (!classes[c].missed.empty()) out.push_back(classes[c]);
    }
    return out;
}

// ---- Texts ---------------------------------------------------------------------------------

namespace {
// A code point shown as '?': a C0 or C1 control, or one of the marks that turn the direction of
// the text after them (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069), which a hostile
// folder name could use to make the page read other than it is.
bool invisible(int32_t cp)
{
    // Tab and line breaks are below 32 and so become '?' as well, which keeps an escaped text on
    // one line.
    return cp < 32 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x61c || cp == 0x200e || cp == 0x200f ||
           (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}
}  // namespace

std::string htmlescape(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // utf8decode() moves i past the character, so its start is remembered to copy the original
        // bytes below: an ö is decoded once and copied as its two bytes. Escape a text just once,
        // since a second pass would turn "&lt;" into "&amp;lt;".
        const size_t from = i;
        const int32_t cp = utf8decode(text.data(), text.size(), &i);
        // Bytes that are no UTF-8 are shown as '?' too, one for each.
        if (cp < 0 || invisible(cp)) {
            out.push_back('?');
            continue;
        }
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.append(text, from, i - from);
        }
    }
    return out;
}

namespace {

// A stored text (code page 437) as escaped HTML.
std::string shown(const std::string &cp437)
{
    // The conversion must come first: htmlescape() expects UTF-8, and a lone code page byte for an
    // umlaut would come out as '?'.
    return htmlescape(toutf8(cp437));
}

const char *areaname(int16_t area)
{
    switch (area) {
        case 731:
            return "Articles";
        case 732:
            return "Translations";
        default:
            return "Plurals";
    }
}

const char *csvarea(int16_t area)
{
    switch (area) {
        case 731:
            return "articles";
        case 732:
            return "translations";
        default:
            return "plurals";
    }
}

// Known share in whole percent, rounded down; 0 for no words.
int32_t percent(const areatally &t)
{
    // Multiplying before dividing keeps the fraction: 2 known of 3 is 200 / 3 = 66, where 2 / 3 *
    // 100 would give 0.
    return t.words == 0 ? 0 : t.known * 100 / t.words;
}

// "der Hund (dog)" for word w with the noun data, "word 17" without.
std::string wordlabel(int16_t w, bool havenouns)
{
    const nounelement &e = datatree[w];
    if (!havenouns || e.noun == nullptr) return "word " + std::to_string(w);
    std::string s;
    // The article table has four bytes per entry, three letters and the closing zero, so article 2
    // starts at offset 4. A noun with an article number outside 1 to 3 is shown without one.
    if (e.art >= 1 && e.art <= 3) s = std::string(&word[4 * (e.art - 1)]) + " ";
    s += toutf8(e.noun);
    if (e.english) s += " (" + toutf8(e.english) + ")";
    // The whole label is escaped here, so callers put it into the page as it is.
    return htmlescape(s);
}

// A bar of the known share in inline SVG with the figures beside it, and the share right at
// the last answer; an empty cell when the area has no words or was never `practised`.
std::string barcell(const areatally &t, bool withmemory = false, bool practised = true)
{
    // This also guards the divisions by t.words below.
    if (t.words == 0 || !practised) return "<td class=\"none\">&ndash;</td>";
    const int32_t p = percent(t);
    char cell[640];
    // The percentage is used directly as the bar's width: the frame leaves 100 units inside, so 65
    // % fills 65 of them. From 70 the bar is green, from 40 amber, below that red. The buffer must
    // hold the whole cell, as the code below counts on the closing tag being there.
    std::snprintf(cell, sizeof cell,
                  "<td><svg width=\"104\" height=\"12\" viewBox=\"0 0 104 12\" role=\"img\" "
                  "aria-label=\"%d%%\"><rect x=\"0.5\" y=\"0.5\" width=\"101\" height=\"11\" "
                  "fill=\"#fff\" stroke=\"#555\"/><rect x=\"1\" y=\"1\" width=\"%d\" "
                  "height=\"10\" fill=\"%s\"/></svg> %d&nbsp;%% <span class=\"n\">(%d of "
                  "%d) &middot; %d&nbsp;%% right last</span></td>",
                  p, p,
                  p >= 70   ? "#2e7d32"
                  : p >= 40 ? "#c9a100"
                            : "#c62828",
                  p, t.known, t.words, t.lastright * 100 / t.words);
    if (!withmemory) return cell;
    // The schedule's figures under the bar: due today, and the share likely recalled.
    std::string c = cell;
    char more[160];
    std::snprintf(more, sizeof more,
                  "<br><span class=\"n\">%d due today &middot; recall &ge; 90&nbsp;%%: "
                  "%d&nbsp;%%</span></td>",
                  t.due, t.recalled * 100 / t.words);
    // The closing tag is five characters long; it is cut off so that the second line lands inside
    // the same cell, and the added text brings its own. Changing the end of the cell above means
    // changing this number.
    c.resize(c.size() - 5);  // before the closing </td>
    return c + more;
}

std::string lessonname(const lessongroup &g)
{
    return g.lesson == 0 ? std::string("All words met") : "Lesson " + std::to_string(g.lesson);
}

std::string reporttime()
{
    std::time_t now = std::time(nullptr);
    char text[32] = "";
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return text;
}

// The page's head with its style sheet: nothing is fetched and no script runs.
std::string pagehead()
{
    // The policy forbids everything except inline styles, so a picture, font or script added to
    // the page would be blocked until this line allows it. The body opened here is closed by
    // reporthtml().
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'unsafe-inline'\">\n"
           "<title>Zendrill class report</title>\n<style>\n"
           "body{font-family:sans-serif;margin:2em;color:#111}\n"
           "h1{margin-bottom:0}\nh2{margin-top:1.6em;border-bottom:1px solid #999}\n"
           "table{border-collapse:collapse;margin:.5em 0}\n"
           "th,td{padding:.2em .8em;text-align:left;border-bottom:1px solid #ddd;"
           "white-space:nowrap}\n"
           "svg{vertical-align:middle}\n.n{color:#555;font-size:.85em}\n.none{color:#999}\n"
           ".note{color:#444}\nsection{break-inside:avoid}\n"
           "@media print{body{margin:1cm}h2{break-after:avoid}}\n"
           "</style>\n</head>\n<body>\n";
}

// The title and the line under it: the folder, the time, the count and what the figures mean.
std::string titlenote(const reportfolder &f, bool havenouns, const std::string &foldername)
{
    // The folder name comes from outside and is escaped. The threshold is taken from knownscore,
    // so the explanation follows the figure tallyarea() really uses.
    std::string h =
        "<h1>Zendrill class report</h1>\n<p class=\"note\">Folder " + htmlescape(foldername) +
        " &middot; " + reporttime() + " &middot; " + std::to_string(f.students.size()) +
        (f.students.size() == 1 ? " session" : " sessions") +
        ". A word counts as known when its Overall score is " + std::to_string(knownscore) +
        " or more (a light green or white bar in the graphs); right last: the share of words "
        "whose last answer was right, the graphs' Latest. Under each student's bars: "
        "the words due for review today, and the share of the lesson's words the student "
        "is likely (90 % or more) to recall today.</p>\n";
    if (!havenouns)
        h += "<p class=\"note\">The noun data file was not found: words are shown by number "
             "and counted only once they have been practised.</p>\n";
    return h;
}

// The header row of a lesson table.
std::string lessonheads()
{
    std::string h = "<tr><th>Lesson</th>";
    for (int16_t area : reportareas) h += std::string("<th>") + areaname(area) + "</th>";
    return h + "</tr>\n";
}

// The class as a whole: per lesson and area, the students who have worked on it summed.
std::string classsection(const reportfolder &f, const std::vector<lessongroup> &lessons,
                         bool havenouns)
{
    std::string h = "<section>\n<h2>The class</h2>\n<table>\n" + lessonheads();
    for (const lessongroup &g : lessons) {
        // One sum per entry of reportareas, in the same order as the heading cells. Students are
        // weighted by words: 10 of 20 known and 16 of 20 known give 26 of 40, shown as 65 %. An
        // area nobody has begun keeps 0 words and becomes a dash.
        areatally sum[3];
        bool any = false;
        for (const reportstudent &s : f.students)
            for (int k = 0; k < 3; ++k) {
                if (!workedon(s, reportareas[k], g)) continue;
                const areatally t = tallyarea(s, reportareas[k], g, havenouns);
                sum[k].words += t.words;
                sum[k].known += t.known;
                // The due and recalled counts are not summed, because the class bars are drawn
                // without the schedule line; showing it here would need both added.
                sum[k].scores += t.scores;
                sum[k].lastright += t.lastright;
                any = true;
            }
        if (!any) continue;
        h += "<tr><td>" + lessonname(g) + "</td>";
        for (const areatally &t : sum) h += barcell(t);
        h += "</tr>\n";
    }
    return h +
           "</table>\n<p class=\"note\">Each lesson counts the students who have worked on "
           "that area of it.</p>\n</section>\n";
}

// The words most often missed by the class.
std::string missedsection(const reportfolder &f, const std::vector<lessongroup> &lessons,
                          bool havenouns)
{
    const auto missed = missedwords(f, lessons, 15);
    std::string h = "<section>\n<h2>Words most often missed</h2>\n";
    // An empty list also comes from a folder without students or without any practised lesson.
    if (missed.empty()) {
        h += "<p>No word is missed by anyone.</p>\n";
    } else {
        h += "<table>\n<tr><th>Word</th><th>Missed</th></tr>\n";
        for (const auto &m : missed)
            h += "<tr><td>" + wordlabel(m.first, havenouns) + "</td><td>" +
                 std::to_string(m.second) + "</td></tr>\n";
        h += "</table>\n<p class=\"note\">Missed: a light-red Overall bar, counted once per "
             "student and area (articles, translations, plurals).</p>\n";
    }
    return h + "</section>\n";
}

// One student's lessons, those worked on, with the schedule's figures under each bar.
std::string studentsection(const reportstudent &s, const std::vector<lessongroup> &lessons,
                           bool havenouns)
{
    // The names are stored in code page 437 and go through shown(); the file name comes from the
    // file system and is just escaped.
    std::string h = "<section>\n<h2>" + shown(s.fname) + " " + shown(s.lname) +
                    " <span class=\"n\">class " + shown(s.clas) + " &middot; " +
                    htmlescape(s.file) + "</span></h2>\n";
    // Rows are gathered first so that the table and its headings are written only when there is at
    // least one.
    std::string rows;
    for (const lessongroup &g : lessons) {
        bool any = false;
        for (int16_t area : reportareas) any = any || workedon(s, area, g);
        if (!any) continue;
        rows += "<tr><td>" + lessonname(g) + "</td>";
        // In a lesson begun in one area, the others still count words when the noun data is there,
        // so workedon() is passed along to show a dash in place of a bar at 0 %.
        for (int16_t area : reportareas)
            rows += barcell(tallyarea(s, area, g, havenouns), true, workedon(s, area, g));
        rows += "</tr>\n";
    }
    if (rows.empty())
        h += "<p>No work recorded yet.</p>\n";
    else
        h += "<table>\n" + lessonheads() + rows + "</table>\n";
    return h + "</section>\n";
}

// The files left out, by name.
std::string damagedsection(const reportfolder &f)
{
    // No damaged files means no section at all, not an empty heading.
    if (f.damaged.empty()) return "";
    std::string h =
        "<section>\n<h2>Damaged files</h2>\n<p>These files could not be read as "
        "sessions and are left out:";
    for (int16_t n : f.damaged) h += " STU" + std::to_string(n);
    return h + ".</p>\n</section>\n";
}

// Per class, the endings whose nouns it misses most in the articles (none without nouns).
std::string patternsection(const reportfolder &f, const std::vector<lessongroup> &lessons,
                           bool havenouns)
{
    // missedpatterns() looks at the nouns themselves, so it must not be reached without them.
    if (!havenouns) return "";
    const auto classes = missedpatterns(f, lessons, 5);
    std::string h = "<section>\n<h2>Endings missed most</h2>\n";
    if (classes.empty())
        return h + "<p>No article of a noun with a taught ending is missed.</p>\n</section>\n";
    h += "<table>\n<tr><th>Class</th><th>Endings (nouns missed)</th></tr>\n";
    for (const classpatterns &c : classes) {
        std::string list;
        // The article is read from the same four-byte table as in wordlabel(), but without a range
        // check: each entry of genderpatterns must have an article from 1 to 3.
        for (const auto &[p, n] : c.missed)
            list += (list.empty() ? "" : ", ") + shown(patternname(*p)) + " " +
                    &word[4 * (p->art - 1)] + " (" + std::to_string(n) + ")";
        h += "<tr><td>" + (c.clas.empty() ? std::string("(no class)") : shown(c.clas)) +
             "</td><td>" + list + "</td></tr>\n";
    }
    return h +
           "</table>\n<p class=\"note\">The endings that tell a noun's article (the "
           "trainer's help, German articles), by the nouns whose article the class misses: "
           "a light-red Overall bar, once per student. Teach these endings first.</p>\n"
           "</section>\n";
}

}  // namespace

std::string reporthtml(const reportfolder &f, const std::vector<lessongroup> &lessons,
                       bool havenouns, const std::string &foldername)
{
    // The parts about the whole class come first, then one section per student in reading order.
    // Each part escapes its own texts and closes its own section, so they can be moved around
    // freely between head and end.
    std::string h = pagehead() + titlenote(f, havenouns, foldername) +
                    classsection(f, lessons, havenouns) + missedsection(f, lessons, havenouns) +
                    patternsection(f, lessons, havenouns);
    for (const reportstudent &s : f.students) h += studentsection(s, lessons, havenouns);
    return h + damagedsection(f) + "</body>\n</html>\n";
}

namespace {

// A CSV field: quoted when it holds a comma, quote or line break; a leading = + - @ is
// prefixed with ' so that a spreadsheet never takes a name for a formula.
std::string csvfield(const std::string &text)
{
    std::string t = text;
    // The mark is added before the quoting, so it ends up inside the quotes: =A,B becomes "'=A,B".
    if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@')) t = "'" + t;
    if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
    std::string q = "\"";
    // A quote inside a quoted field is written twice, as CSV readers expect.
    for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

std::string reportcsv(const reportfolder &f, const std::vector<lessongroup> &lessons,
                      bool havenouns)
{
    std::string c =
        "session,first_name,last_name,class,lesson,area,words,known,known_percent,"
        "mean_overall,due_today,recall90_percent,right_last,right_last_percent\n";
    // A row for each lesson and area the student has practised.
    for (const reportstudent &s : f.students)
        for (const lessongroup &g : lessons)
            for (int16_t area : reportareas) {
                // A student without any practised lesson gets no row at all. Past this test at
                // least one word has a history, so the tally has one or more words.
                if (!workedon(s, area, g)) continue;
                const areatally t = tallyarea(s, area, g, havenouns);
                char figures[128];
                // The eight figures must stay in the order of the heading's columns from words to
                // right_last_percent. A score sum of 930 over 20 words gives a mean of 46.5. The
                // decimal sign follows the C locale; a comma there would split the mean into two
                // columns, as this text isn't passed through csvfield().
                std::snprintf(figures, sizeof figures, "%d,%d,%d,%.1f,%d,%d,%d,%d", t.words,
                              t.known, percent(t), t.words == 0 ? 0.0 : double(t.scores) / t.words,
                              t.due, t.words == 0 ? 0 : t.recalled * 100 / t.words, t.lastright,
                              t.words == 0 ? 0 : t.lastright * 100 / t.words);
                // The file name is written as found, while the names and the class are converted
                // to UTF-8 before quoting. Lesson, area and figures contain no text from a session
                // file and need no quoting.
                c += csvfield(s.file) + "," + csvfield(toutf8(s.fname)) + "," +
                     csvfield(toutf8(s.lname)) + "," + csvfield(toutf8(s.clas)) + "," +
                     (g.lesson == 0 ? std::string("all") : std::to_string(g.lesson)) + "," +
                     csvarea(area) + "," + figures + "\n";
            }
    return c;
}
