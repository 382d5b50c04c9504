// Building a noun list from the words a kvtml or CSV reader found. Each word either becomes a
// line of the list or is left out with its reason; a line the trainer could not use yet (no
// plural) is written as a comment under a TODO, never completed by a guess. The list rules are
// the ones `encode` applies, so what comes out encodes as it stands.
#include "tools/wordlists/wordbuild.h"

#include <map>
#include <set>
#include <utility>

#include "charset/charset.h"
#include "storage/nouns/nounlist.h"
#include "tools/wordlists/wordfiles.h"

namespace {

constexpr int maxperlesson = 20;  // a lesson fits the graph browser's rows
constexpr int maxlessons = 30;
constexpr size_t maxnouns = 600;

// Without spaces at either end, the no-break space of spreadsheets included.
std::string trim(const std::string &s)
{
    size_t from = 0, to = s.size();
    auto space = [&](size_t i) {
        return s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n';
    };
    for (;;) {
        if (from < to && space(from))
            ++from;
        else if (from + 1 < to && s.compare(from, 2, "\xc2\xa0") == 0)
            from += 2;  // no-break space
        else
            break;
    }
    for (;;) {
        if (to > from && space(to - 1))
            --to;
        else if (to >= from + 2 && s.compare(to - 2, 2, "\xc2\xa0") == 0)
            to -= 2;
        else
            break;
    }
    return s.substr(from, to - from);
}

const char *articles[] = {"der", "die", "das"};

// Takes a leading "die " off a plural ("die Hunde").
std::string withoutpluralarticle(const std::string &plural)
{
    std::string p = trim(plural);
    if (p.size() > 4 && lowered(p.substr(0, 4)) == "die ") p = trim(p.substr(4));
    return p;
}

// The German text split into its article, its noun and a plural written after it:
// "der Hund", "der Hund, die Hunde", "Hund (die Hunde)", "der Hund; -e".
struct germanparts {
    uint8_t art = 0;
    std::string noun;
    std::string plural;
    std::string pluralhint;  // something after the noun that is not "die ...", such as "-e"
    std::string fault;
};

germanparts splitgerman(const std::string &text)
{
    germanparts g;
    std::string t = trim(text);
    size_t cut = t.find_first_of(",;(/");
    if (cut != std::string::npos) {
        std::string rest = trim(t.substr(cut + 1));
        if (!rest.empty() && rest.back() == ')') rest = trim(rest.substr(0, rest.size() - 1));
        t = trim(t.substr(0, cut));
        if (rest.size() > 4 && lowered(rest.substr(0, 4)) == "die ")
            g.plural = trim(rest.substr(4));
        else
            g.pluralhint = rest;
    }
    size_t space = t.find(' ');
    if (space != std::string::npos) {
        std::string first = lowered(t.substr(0, space));
        for (uint8_t a = 0; a < 3; ++a)
            if (first == articles[a]) {
                g.art = static_cast<uint8_t>(a + 1);
                t = trim(t.substr(space + 1));
            }
    }
    g.noun = t;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        g.fault = "no German text";
    else if (t.empty())
        g.fault = "the German text holds no noun";
    else if (t.find(' ') != std::string::npos)
        g.fault = "the German text is more than one word, not a noun";
    return g;
}

// A word made ready for the list, or the reason it cannot be.
struct resolved {
    std::string reason;  // set when the word is left out
    nounentry entry;     // texts in code page 437
    std::string nounutf8;
    bool commented = false;  // written as a comment until its plural is filled in
    std::vector<std::string> todos;
};

bool storable(const std::string &utf8, const char *what, std::string *cp437, std::string *reason)
{
    std::string bad;
    if (tocp437(utf8, cp437, &bad)) return true;
    *reason = std::string("the ") + what + " \"" + printable(utf8) + "\" holds " + bad +
              ", which the trainer cannot show (only ASCII and \xc3\xa4 \xc3\xb6 \xc3\xbc \xc3\x84 "
              "\xc3\x96 \xc3\x9c \xc3\x9f)";
    return false;
}

resolved resolve(const wordcandidate &w)
{
    resolved r;
    if (!w.notword.empty()) {
        r.reason = w.notword;
        return r;
    }
    if (!w.othertype.empty() && !w.nountype) {
        r.reason = "filed under the word type \"" + printable(w.othertype) + "\", not a noun";
        return r;
    }
    germanparts g = splitgerman(w.german);
    if (!g.fault.empty()) {
        r.reason = g.fault;
        return r;
    }
    uint8_t columnart = 0;
    if (!trim(w.article).empty()) {
        columnart = articlegender(trim(w.article));
        if (columnart == 0) {
            r.reason = "the article \"" + printable(w.article) + "\" is not der, die or das";
            return r;
        }
    }
    uint8_t art = w.typeart ? w.typeart : columnart;
    if (art && g.art && art != g.art) {
        r.reason = std::string(w.typeart ? "the word type says \"" : "the article column says \"") +
                   articles[art - 1] + "\", the German text \"" + articles[g.art - 1] + "\"";
        return r;
    }
    if (!art) art = g.art;
    if (!art) {
        r.reason = w.nountype ? "a noun without a gender: no gender word type and no article"
                              : "not known to be a noun: no noun word type and no article";
        return r;
    }
    std::string english = trim(w.english);
    if (english.empty()) {
        r.reason = "no English";
        return r;
    }
    std::string plural = withoutpluralarticle(w.plural);
    if (plural.empty()) plural = withoutpluralarticle(g.plural);
    if (plural.empty()) {
        r.commented = true;
        std::string todo = "the plural of " + printable(g.noun) + " is not given";
        if (!g.pluralhint.empty()) todo += " (the file has \"" + printable(g.pluralhint) + "\")";
        r.todos.push_back(
            todo +
            ": write it in the fifth field and remove the \"# \" that starts the line below");
    }
    std::string ending;
    if (w.endinggiven) {
        ending = trim(w.ending);
    } else if (art == 1) {
        std::string acc = trim(w.accusative);
        if (acc.size() > 4 && lowered(acc.substr(0, 4)) == "den ") acc = trim(acc.substr(4));
        if (!w.accusativegiven || acc.empty()) {
            r.todos.push_back(
                "the accusative of " + printable(g.noun) +
                " is not given, so its ending is left empty: write n or en in the fourth "
                "field if it is a weak noun (den Jungen)");
        } else if (acc == g.noun + "n" || acc == g.noun + "en") {
            ending = acc.substr(g.noun.size());
        } else if (acc != g.noun) {
            r.todos.push_back("the accusative \"" + printable(acc) + "\" is not " +
                              printable(g.noun) + ", " + printable(g.noun) + "n or " +
                              printable(g.noun) + "en, so the ending is left empty: check it");
        }
    }
    nounentry &e = r.entry;
    e.art = art;
    if (!storable(g.noun, "noun", &e.noun, &r.reason) ||
        !storable(english, "English", &e.english, &r.reason) ||
        !storable(plural, "plural", &e.plural, &r.reason) ||
        !storable(ending, "ending", &e.ending, &r.reason))
        return r;
    r.nounutf8 = g.noun;
    return r;
}

}  // namespace

uint8_t articlegender(const std::string &article)
{
    static const std::map<std::string, uint8_t> names = {
        {"der", 1},
        {"m", 1},
        {"masc", 1},
        {"masculine", 1},
        {"male", 1},
        {"maskulin", 1},
        {"maskulinum", 1},
        {"m\xc3\xa4nnlich", 1},
        {"die", 2},
        {"f", 2},
        {"fem", 2},
        {"feminine", 2},
        {"female", 2},
        {"feminin", 2},
        {"femininum", 2},
        {"weiblich", 2},
        {"das", 3},
        {"n", 3},
        {"neut", 3},
        {"neuter", 3},
        {"neutral", 3},
        {"neutrum", 3},
        {"s\xc3\xa4"
         "chlich",
         3},
    };
    std::string key = lowered(trim(article));
    if (!key.empty() && key.back() == '.') key.pop_back();  // "m.", "f."
    auto it = names.find(key);
    return it == names.end() ? 0 : it->second;
}

buildresult buildwordlist(const std::string &name, const std::string &format,
                          const std::vector<wordgroup> &groups)
{
    buildresult out;
    std::vector<nounentry> accepted;
    std::map<std::string, std::string> nounfrom;                     // noun -> where it came from
    std::map<std::pair<int, std::string>, std::string> englishfrom;  // (lesson, English) -> where
    std::string body;
    int lessonno = 0;                         // the lesson the last accepted noun went to
    int perlesson = 0;                        // nouns in it
    int headingfor = 0;                       // the lesson of the last heading written
    const wordgroup *headinggroup = nullptr;  // and the source lesson it names
    int32_t ordinal = 0;

    size_t total = 0;
    for (const auto &g : groups) total += g.words.size();
    size_t seen = 0;
    bool full = false;

    for (const auto &group : groups) {
        bool open = false;  // the group has a lesson of its own that is not yet full
        for (const auto &w : group.words) {
            ++seen;
            resolved r = resolve(w);
            if (!r.reason.empty()) {
                out.leftout.push_back(name + ": " + w.where + ": left out: " + r.reason);
                continue;
            }
            const int number = open && perlesson < maxperlesson ? lessonno : lessonno + 1;
            if (number > maxlessons || (!r.commented && accepted.size() >= maxnouns)) {
                out.leftout.push_back(
                    name + ": " + w.where + " and the " + std::to_string(total - seen) +
                    " after it: left out: the list is full (at most 600 nouns in 30 "
                    "lessons of 20)");
                out.leftoutcount += static_cast<int32_t>(total - seen);
                full = true;
                break;
            }
            nounentry e = r.entry;
            e.lesson = static_cast<int16_t>(number);
            e.line = ++ordinal;
            std::string english = lowered(e.english);
            auto samenoun = nounfrom.find(e.noun);
            if (samenoun != nounfrom.end()) {
                out.leftout.push_back(name + ": " + w.where + ": left out: the noun " +
                                      printable(r.nounutf8) + " is already taken from " +
                                      samenoun->second);
                continue;
            }
            auto sameenglish = englishfrom.find({number, english});
            if (sameenglish != englishfrom.end()) {
                out.leftout.push_back(
                    name + ": " + w.where + ": left out: the English \"" + toutf8(e.english) +
                    "\" is already taken in this lesson from " + sameenglish->second);
                continue;
            }
            // Every other rule `encode` applies, on the list so far with this noun added; the
            // list so far breaks none, so whatever is found is this noun's.
            std::vector<nounentry> trial = accepted;
            nounentry checked = e;
            if (r.commented) checked.plural = checked.noun;  // stands in for the plural to come
            trial.push_back(checked);
            std::vector<std::string> faults;
            checknounlist(trial, "", &faults);
            if (!faults.empty()) {
                std::string fault = faults.front();
                size_t colon = fault.find(": ");
                if (colon != std::string::npos) fault = fault.substr(colon + 2);
                out.leftout.push_back(name + ": " + w.where + ": left out: " + fault);
                continue;
            }
            nounfrom.emplace(e.noun, w.where);
            englishfrom.emplace(std::make_pair(number, english), w.where);
            if (r.commented) ++out.waiting;
            if (!r.commented) {
                if (number != lessonno) {
                    lessonno = number;
                    perlesson = 0;
                    open = true;
                }
                ++perlesson;
                accepted.push_back(e);
            }
            // A heading for each lesson and each source lesson within it; a source lesson cut in
            // two says so on its second part.
            if (number != headingfor || &group != headinggroup) {
                const bool continued = &group == headinggroup;
                headingfor = number;
                headinggroup = &group;
                std::string title = printable(group.name, 120);
                if (lowered(title) == "lesson " + std::to_string(number))
                    title.clear();  // says it already
                body += "\n# Lesson " + std::to_string(number) +
                        (title.empty() ? "" : ": " + title) + (continued ? " (continued)" : "") +
                        "\n";
            }
            if (!r.todos.empty()) {
                std::string todo;
                for (const auto &t : r.todos) todo += (todo.empty() ? "" : "; ") + t;
                body += "# TODO: " + todo + "\n";
                ++out.todos;
            }
            body += (r.commented ? "# " : "") + listtext({e});
        }
        if (full) break;
    }
    out.leftoutcount += static_cast<int32_t>(out.leftout.size());
    out.nouns = static_cast<int32_t>(accepted.size());
    out.lessons = lessonno;
    const size_t slash = name.find_last_of('/');
    const std::string title = slash == std::string::npos ? name : name.substr(slash + 1);
    out.list =
        "# Nouns imported from " + printable(title, 200) + " (" + format +
        ") by zendrill-nouns: " + std::to_string(out.nouns) +
        (out.nouns == 1 ? " noun" : " nouns") + " in " + std::to_string(out.lessons) +
        (out.lessons == 1 ? " lesson" : " lessons") + ".\n" +
        "# Fields separated by tabs: article, noun, English, accusative ending, plural, lesson.\n" +
        (out.todos > 0
             ? "# Lines marked TODO need a teacher's look; the rest encodes as it stands.\n"
             : "") +
        body;
    return out;
}
