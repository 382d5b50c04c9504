// The progress report's figures and its two forms: an HTML page with inline SVG bars (no
// scripts, nothing fetched) and a CSV table.
#include "report/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "model/graphs/graphcodes.h"
#include "model/graphs/graphs.h"
#include "model/state/state.h"
#include "storage/nouns/nounlist.h"
#include "storage/sessions/sessionfile.h"

// Reads at most maxfilebytes of the regular file `path`; false when it is no such file.
static bool readfile(const std::string &path, std::vector<uint8_t> *out)
{
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    out->assign(maxfilebytes, 0);
    size_t have = 0;
    while (have < out->size()) {
        ssize_t k = read(fd, out->data() + have, out->size() - have);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            close(fd);
            return false;
        }
        if (k == 0) break;
        have += static_cast<size_t>(k);
    }
    close(fd);
    out->resize(have);
    return true;
}

reportfolder readreportfolder(const std::string &folder, void (*progress)(int16_t n))
{
    reportfolder f;
    for (int16_t n = 1; n <= maxsessions; ++n) {
        char name[namebytes];
        sessionname(n, name);
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) f.damaged.push_back(n);
            if (progress) progress(n);
            continue;
        }
        std::vector<uint8_t> bytes;
        personaldata2 row;
        reportstudent s;
        s.history.assign(historycapacity, 0);
        if (readfile(path, &bytes) &&
            parsesession(bytes.data(), bytes.size(), &row, s.history.data())) {
            s.number = n;
            s.fname = row.fname;
            s.lname = row.lname;
            s.clas = row.clas;
            f.students.push_back(std::move(s));
        } else {
            f.damaged.push_back(n);
        }
        if (progress) progress(n);
    }
    return f;
}

std::vector<lessongroup> reportlessons(bool havenouns)
{
    if (!havenouns) return {lessongroup{}};
    std::vector<lessongroup> lessons;
    for (int16_t l = 1; l <= 30 && level[l + 1] != 0; ++l) {
        lessongroup g;
        g.lesson = l;
        g.first = std::max<int16_t>(level[l], 1);
        g.last = std::min<int16_t>(static_cast<int16_t>(level[l + 1] - 1), 600);
        if (g.first <= g.last) lessons.push_back(g);
    }
    return lessons;
}

// The history byte of `area` for word w.
static int16_t areavalue(const reportstudent &s, int16_t area, int16_t w)
{
    return graphvalue(area, s.history.data(), w);
}

areatally tallyarea(const reportstudent &s, int16_t area, const lessongroup &g, bool havenouns)
{
    areatally t;
    for (int16_t w = g.first; w <= g.last; ++w) {
        const int16_t v = areavalue(s, area, w);
        if (!havenouns && v == 0) continue;
        const int16_t score = graphscore(graphoverall, v);
        ++t.words;
        t.scores += score;
        if (score >= knownscore) ++t.known;
    }
    return t;
}

bool workedon(const reportstudent &s, int16_t area, const lessongroup &g)
{
    for (int16_t w = g.first; w <= g.last; ++w)
        if (areavalue(s, area, w) != 0) return true;
    return false;
}

std::vector<std::pair<int16_t, int32_t>> missedwords(const reportfolder &f,
                                                     const std::vector<lessongroup> &lessons,
                                                     size_t most)
{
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
    std::stable_sort(list.begin(), list.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    if (list.size() > most) list.resize(most);
    return list;
}

// ---- Texts ---------------------------------------------------------------------------------

std::string htmlescape(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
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
                out.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c);
        }
    }
    return out;
}

// A stored text (code page 437) as escaped HTML.
static std::string shown(const std::string &cp437)
{
    return htmlescape(toutf8(cp437));
}

static const char *areaname(int16_t area)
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

static const char *csvarea(int16_t area)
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
static int32_t percent(const areatally &t)
{
    return t.words == 0 ? 0 : t.known * 100 / t.words;
}

// "der Hund (dog)" for word w with the noun data, "word 17" without.
static std::string wordlabel(int16_t w, bool havenouns)
{
    const nounelement &e = datatree[w];
    if (!havenouns || e.noun == nullptr) return "word " + std::to_string(w);
    std::string s;
    if (e.art >= 1 && e.art <= 3) s = std::string(&word[4 * (e.art - 1)]) + " ";
    s += toutf8(e.noun);
    if (e.english) s += " (" + toutf8(e.english) + ")";
    return htmlescape(s);
}

// A bar of the known share in inline SVG with the figures beside it; an empty cell when the
// area has no words.
static std::string barcell(const areatally &t)
{
    if (t.words == 0) return "<td class=\"none\">&ndash;</td>";
    const int32_t p = percent(t);
    char cell[512];
    std::snprintf(cell, sizeof cell,
                  "<td><svg width=\"104\" height=\"12\" viewBox=\"0 0 104 12\" role=\"img\" "
                  "aria-label=\"%d%%\"><rect x=\"0.5\" y=\"0.5\" width=\"101\" height=\"11\" "
                  "fill=\"#fff\" stroke=\"#555\"/><rect x=\"1\" y=\"1\" width=\"%d\" "
                  "height=\"10\" fill=\"%s\"/></svg> %d&nbsp;%% <span class=\"n\">(%d of "
                  "%d)</span></td>",
                  p, p,
                  p >= 70   ? "#2e7d32"
                  : p >= 40 ? "#c9a100"
                            : "#c62828",
                  p, t.known, t.words);
    return cell;
}

static std::string lessonname(const lessongroup &g)
{
    return g.lesson == 0 ? std::string("All words met") : "Lesson " + std::to_string(g.lesson);
}

static std::string today()
{
    std::time_t now = std::time(nullptr);
    char text[32] = "";
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return text;
}

std::string reporthtml(const reportfolder &f, const std::vector<lessongroup> &lessons,
                       bool havenouns, const std::string &foldername)
{
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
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
    h += "<h1>Zendrill class report</h1>\n<p class=\"note\">Folder " + htmlescape(foldername) +
         " &middot; " + today() + " &middot; " + std::to_string(f.students.size()) +
         (f.students.size() == 1 ? " session" : " sessions") +
         ". A word counts as known when its Overall score is " + std::to_string(knownscore) +
         " or more (a light green or white bar in the graphs).</p>\n";
    if (!havenouns)
        h += "<p class=\"note\">The noun data file was not found: words are shown by number "
             "and counted only once they have been practised.</p>\n";

    // The class as a whole.
    h += "<section>\n<h2>The class</h2>\n<table>\n<tr><th>Lesson</th>";
    for (int16_t area : reportareas) h += std::string("<th>") + areaname(area) + "</th>";
    h += "</tr>\n";
    for (const lessongroup &g : lessons) {
        areatally sum[3];
        bool any = false;
        for (const reportstudent &s : f.students)
            for (int k = 0; k < 3; ++k) {
                if (!workedon(s, reportareas[k], g)) continue;
                const areatally t = tallyarea(s, reportareas[k], g, havenouns);
                sum[k].words += t.words;
                sum[k].known += t.known;
                sum[k].scores += t.scores;
                any = true;
            }
        if (!any) continue;
        h += "<tr><td>" + lessonname(g) + "</td>";
        for (const areatally &t : sum) h += barcell(t);
        h += "</tr>\n";
    }
    h += "</table>\n<p class=\"note\">Each lesson counts the students who have worked on "
         "that area of it.</p>\n</section>\n";

    const auto missed = missedwords(f, lessons, 15);
    h += "<section>\n<h2>Words most often missed</h2>\n";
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
    h += "</section>\n";

    for (const reportstudent &s : f.students) {
        h += "<section>\n<h2>" + shown(s.fname) + " " + shown(s.lname) +
             " <span class=\"n\">class " + shown(s.clas) + " &middot; STU" +
             std::to_string(s.number) + "</span></h2>\n";
        std::string rows;
        for (const lessongroup &g : lessons) {
            bool any = false;
            for (int16_t area : reportareas) any = any || workedon(s, area, g);
            if (!any) continue;
            rows += "<tr><td>" + lessonname(g) + "</td>";
            for (int16_t area : reportareas) rows += barcell(tallyarea(s, area, g, havenouns));
            rows += "</tr>\n";
        }
        if (rows.empty()) {
            h += "<p>No work recorded yet.</p>\n";
        } else {
            h += "<table>\n<tr><th>Lesson</th>";
            for (int16_t area : reportareas) h += std::string("<th>") + areaname(area) + "</th>";
            h += "</tr>\n" + rows + "</table>\n";
        }
        h += "</section>\n";
    }

    if (!f.damaged.empty()) {
        h += "<section>\n<h2>Damaged files</h2>\n<p>These files could not be read as sessions "
             "and are left out:";
        for (int16_t n : f.damaged) h += " STU" + std::to_string(n);
        h += ".</p>\n</section>\n";
    }
    h += "</body>\n</html>\n";
    return h;
}

// A CSV field: quoted when it holds a comma, quote or line break; a leading = + - @ is
// prefixed with ' so that a spreadsheet never takes a name for a formula.
static std::string csvfield(const std::string &text)
{
    std::string t = text;
    if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@')) t = "'" + t;
    if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
    std::string q = "\"";
    for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string reportcsv(const reportfolder &f, const std::vector<lessongroup> &lessons,
                      bool havenouns)
{
    std::string c =
        "session,first_name,last_name,class,lesson,area,words,known,known_percent,"
        "mean_overall\n";
    for (const reportstudent &s : f.students)
        for (const lessongroup &g : lessons)
            for (int16_t area : reportareas) {
                const areatally t = tallyarea(s, area, g, havenouns);
                char figures[96];
                std::snprintf(figures, sizeof figures, "%d,%d,%d,%.1f", t.words, t.known,
                              percent(t), t.words == 0 ? 0.0 : double(t.scores) / t.words);
                c += "STU" + std::to_string(s.number) + "," + csvfield(toutf8(s.fname)) + "," +
                     csvfield(toutf8(s.lname)) + "," + csvfield(toutf8(s.clas)) + "," +
                     (g.lesson == 0 ? std::string("all") : std::to_string(g.lesson)) + "," +
                     csvarea(area) + "," + figures + "\n";
            }
    return c;
}
