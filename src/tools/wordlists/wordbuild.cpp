// Building a noun list from the words a kvtml or CSV reader found. Each word either becomes a
// line of the list or is left out with its reason; a line the trainer could not use yet (no
// plural) is written as a comment under a TODO, never completed by a guess. Every rule `encode`
// applies is applied to each noun once, against what was kept, so what comes out encodes as it
// stands.
#include "tools/wordlists/wordbuild.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <utility>

#include "charset/charset.h"
#include "storage/nouns/listcheck.h"
#include "storage/nouns/nounlist.h"
#include "tools/wordlists/dictionary.h"
#include "tools/wordlists/wordfiles.h"

namespace {

constexpr int maxperlesson = 20;  // a lesson fits the graph browser's rows
constexpr int maxlessons = 30;
constexpr size_t maxnouns = 600;

const char *articles[] = {"der", "die", "das"};
const char *const genderletters[] = {"m", "f", "n"};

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

bool startswith(const std::string &s, const char *head)
{
    return s.compare(0, std::char_traits<char>::length(head), head) == 0;
}

// The article a text starts with ("der Hund": 1, rest "Hund"); 0 when none.
uint8_t leadingarticle(const std::string &text, std::string *rest)
{
    const size_t space = text.find(' ');
    if (space == std::string::npos) return 0;
    const std::string first = lowered(text.substr(0, space));
    for (uint8_t a = 0; a < 3; ++a)
        if (first == articles[a]) {
            *rest = trim(text.substr(space + 1));
            return static_cast<uint8_t>(a + 1);
        }
    return 0;
}

// The German text split into its article, its noun, a plural and whatever else it holds:
// "der Hund", "Hund, der", "der Hund, die Hunde", "Hund (die Hunde)", "der Hund; -e",
// "das Haus" with "die Häuser" on a line of its own, "die Jahreszeit, die Saison" (a second
// name for the same thing: noted, never taken for the plural).
struct germanparts {
    uint8_t art = 0;
    std::string noun;
    std::string plural;      // given with "die"
    std::string pluralhint;  // something after the noun that is not "die ...", such as "-e"
    std::string synonym;     // a second noun of the same article
    std::string fault;
};

germanparts splitgerman(const std::string &text)
{
    germanparts g;
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == ',' || c == ';' || c == '(' || c == ')' || c == '/' || c == '\n') {
            if (!trim(part).empty()) parts.push_back(trim(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!trim(part).empty()) parts.push_back(trim(part));
    if (parts.empty()) {
        g.fault = "no German text";
        return g;
    }
    std::string noun = parts[0];
    g.art = leadingarticle(noun, &noun);
    g.noun = noun;
    for (size_t k = 1; k < parts.size(); ++k) {
        const std::string &p = parts[k];
        const uint8_t alone = articlegender(p);
        if (alone && lowered(p).size() == 3 && !g.art) {  // "Hund, der"
            g.art = alone;
            continue;
        }
        std::string word;
        const uint8_t art = leadingarticle(p, &word);
        if (art == 2 && g.plural.empty() && g.synonym.empty() &&
            (g.art != 2 || pluralcanbe(g.noun, word)) && word.find(' ') == std::string::npos) {
            g.plural = word;
        } else if (art != 0 && g.synonym.empty()) {
            g.synonym = p;
        } else if (g.pluralhint.empty() && g.plural.empty()) {
            g.pluralhint = p;
        }
    }
    if (g.noun.empty())
        g.fault = "the German text holds no noun";
    else if (g.noun.find(' ') != std::string::npos)
        g.fault = "the German text is more than one word, not a noun";
    return g;
}

// Takes a leading "die " off a plural ("die Hunde").
std::string withoutpluralarticle(const std::string &plural)
{
    std::string p = trim(plural);
    if (p.size() > 4 && lowered(p.substr(0, 4)) == "die ") p = trim(p.substr(4));
    return p;
}

bool storable(const std::string &utf8, const char *what, std::string *cp437, std::string *reason)
{
    std::string bad;
    if (tocp437(utf8, cp437, &bad)) return true;
    *reason = std::string("the ") + what + " \"" + printable(utf8) + "\" holds " + bad +
              ", which the trainer cannot show (only ASCII and \xc3\xa4 \xc3\xb6 \xc3\xbc \xc3\x84 "
              "\xc3\x96 \xc3\x9c \xc3\x9f)";
    return false;
}

// Everything `encode` asks of one noun on its own, its drills' lines included; a plural or a
// gender still to come is stood in for. "" when it passes, else the first fault.
std::string nounfault(const keptword &k)
{
    nounentry e = k.entry;
    if (e.art == 0) e.art = 1;
    if (e.plural.empty()) e.plural = e.noun;
    e.lesson = 1;
    std::vector<std::string> faults;
    checknounentry(e, "", &faults);
    checkfit({e}, "", &faults);
    if (faults.empty()) return "";
    std::string fault = faults.front();
    const size_t colon = fault.find(": ");
    return fault.find("the line \"") != std::string::npos && colon != std::string::npos
               ? fault.substr(colon + 2)
               : fault;
}

// The accusative ending of a masculine noun: given, from its accusative form, or by the rules
// of the weak nouns; a TODO note where none of them can tell.
void accusativeending(keptword *k)
{
    nounentry &e = k->entry;
    if (k->endinggiven || e.art != 1) return;
    const std::string noun = k->nounutf8;
    std::string acc = trim(k->accusative);
    if (acc.size() > 4 && lowered(acc.substr(0, 4)) == "den ") acc = trim(acc.substr(4));
    std::string ending;
    if (k->accusativegiven && !acc.empty()) {
        if (acc == noun + "n" || acc == noun + "en") {
            ending = acc.substr(noun.size());
        } else if (acc != noun) {
            k->notes.push_back("the accusative \"" + printable(acc) + "\" is not " +
                               printable(noun) + ", " + printable(noun) + "n or " +
                               printable(noun) + "en, so the ending is left empty: check it");
        }
    } else if (!weakending(noun, &ending)) {
        k->notes.push_back("the accusative of " + printable(noun) +
                           " is not given and its ending cannot be told from the noun: write en "
                           "in the fourth field if it is a weak noun (den Studenten), else "
                           "leave it empty (den Moment)");
    }
    e.ending = ending;  // ASCII: n, en or nothing
}

// The plural a word gives: in a plural column or after the noun, in full or as a short form
// expanded where certain; "" with the TODO note in *note where it cannot be told.
std::string pluralof(const wordcandidate &w, const germanparts &g, std::string *note)
{
    std::string plural = withoutpluralarticle(w.plural);
    if (plural.empty()) plural = g.plural;
    std::string hint = g.pluralhint;
    if (!plural.empty() && (startswith(plural, "-") || startswith(plural, "(") ||
                            startswith(plural, "\xc2\xa8") || startswith(plural, "\xe2\x80\x93"))) {
        hint = plural;  // a short form in the plural column
        plural.clear();
    }
    if (plural.empty() && !hint.empty()) {
        bool shortform = false;
        std::string expanded;
        if (expandplural(g.noun, hint, &expanded, &shortform)) {
            plural = expanded;
        } else if (shortform) {
            *note = "the plural of " + printable(g.noun) + " is given as \"" + printable(hint) +
                    "\", which cannot be told with certainty";
        }
    }
    if (plural.empty() && note->empty()) {
        *note = "the plural of " + printable(g.noun) + " is not given";
        if (!hint.empty()) *note += " (the file has \"" + printable(hint) + "\")";
    }
    return plural;
}

// A word made into a kept line, or the reason it cannot be.
std::string resolve(const wordcandidate &w, keptword *k)
{
    if (!w.notword.empty()) return w.notword;
    if (!w.othertype.empty() && !w.nountype)
        return "filed under the word type \"" + printable(w.othertype) + "\", not a noun";
    germanparts g = splitgerman(w.german);
    if (!g.fault.empty()) return g.fault;
    uint8_t columnart = 0;
    if (!trim(w.article).empty()) {
        columnart = articlegender(trim(w.article));
        if (columnart == 0)
            return "the article \"" + printable(w.article) + "\" is not der, die or das";
    }
    uint8_t art = w.typeart ? w.typeart : columnart;
    if (art && g.art && art != g.art)
        return std::string(w.typeart ? "the word type says \"" : "the article column says \"") +
               articles[art - 1] + "\", the German text \"" + articles[g.art - 1] + "\"";
    if (!art) art = g.art;
    const std::string english = trim(w.english);
    if (english.empty()) return "no English";
    if (!art) {
        // A capitalised single word may still be a noun the dictionary knows.
        const unsigned char first = static_cast<unsigned char>(g.noun[0]);
        const bool umlaut = g.noun.compare(0, 2, "\xc3\x84") == 0 ||
                            g.noun.compare(0, 2, "\xc3\x96") == 0 ||
                            g.noun.compare(0, 2, "\xc3\x9c") == 0;
        k->genderless = w.nountype ? "a noun without a gender: no gender word type and no article"
                                   : "not known to be a noun: no noun word type and no article";
        if (!((first >= 'A' && first <= 'Z') || umlaut)) return k->genderless;
    }
    const std::string plural = pluralof(w, g, &k->pluralnote);
    if (!g.synonym.empty())
        k->notes.push_back("the file also names it \"" + printable(g.synonym) +
                           "\", taken as a second name, not as the plural");
    nounentry &e = k->entry;
    e.art = art;
    std::string reason;
    if (!storable(g.noun, "noun", &e.noun, &reason) ||
        !storable(english, "English", &e.english, &reason) ||
        !storable(plural, "plural", &e.plural, &reason))
        return reason;
    k->nounutf8 = g.noun;
    k->where = w.where;
    k->endinggiven = w.endinggiven;
    k->accusativegiven = w.accusativegiven;
    k->accusative = w.accusative;
    if (w.endinggiven && !storable(trim(w.ending), "ending", &e.ending, &reason)) return reason;
    accusativeending(k);
    return nounfault(*k);
}

// A left-out line, kept while there are fewer than maxleftoutlines; `words` is how many words
// it stands for.
void recordleftout(leftoutlines *l, const std::string &line, int32_t words = 1)
{
    l->count += words;
    if (l->lines.size() >= maxleftoutlines) return;
    l->lines.push_back(line);
    l->listed += words;
}

// The plural and the gender the de-en dictionary gives the kept nouns that lack one.
void fromdictionary(wordbuilder *b, buildresult *out)
{
    std::set<std::string> wanted;
    for (const auto &k : b->kept)
        if (k.entry.plural.empty() || k.entry.art == 0) wanted.insert(k.nounutf8);
    if (!b->options.usedictionary || wanted.empty()) return;
    dictionary d;
    {
        const std::string path =
            b->options.dictionarypath.empty() ? defaultdictionary : b->options.dictionarypath;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            out->notices.push_back(
                b->name + ": the de-en dictionary (" + path +
                ") is not installed, so plurals and genders come only from the file (install "
                "the package trans-de-en, or give --no-dictionary)");
        } else {
            readdictionary(in, wanted, &d);
        }
    }
    for (auto &k : b->kept) {
        nounentry &e = k.entry;
        if (e.art == 0) {
            auto gs = d.genders.find(k.nounutf8);
            if (gs != d.genders.end() && gs->second.size() == 1) {
                for (uint8_t a = 0; a < 3; ++a)
                    if (gs->second.count(genderletters[a])) e.art = static_cast<uint8_t>(a + 1);
                k.sources.push_back("gender");
                k.genderless.clear();
                accusativeending(&k);
                // Its ending may make a line wider than the noun alone did.
                const std::string fault = nounfault(k);
                if (!fault.empty()) {
                    e.art = 0;
                    k.genderless = fault;
                    k.faulted = true;
                }
            }
        }
        if (e.art == 0 || !e.plural.empty()) continue;
        auto ps = d.plurals.find(k.nounutf8 + " " + genderletters[e.art - 1]);
        if (ps == d.plurals.end() || ps->second.empty()) continue;
        if (ps->second.size() > 1) {
            std::string both;
            for (const auto &p : ps->second) both += (both.empty() ? "\"" : "\", \"") + p;
            k.pluralnote +=
                "; the de-en dictionary gives more than one: " + printable(both, 80) + "\"";
            continue;
        }
        keptword trial = k;
        std::string reason;
        if (!storable(*ps->second.begin(), "plural", &trial.entry.plural, &reason) ||
            !(reason = nounfault(trial)).empty()) {
            k.pluralnote += "; the de-en dictionary gives \"" + printable(*ps->second.begin()) +
                            "\", but " + reason;
            continue;
        }
        k = trial;
        k.pluralnote.clear();
        k.sources.push_back("plural");
    }
}

// One lesson of the list to be: its lines, and the source lessons they come from.
struct lessonplan {
    std::vector<const keptword *> lines;
    std::string name;        // the source lesson's name
    bool continued = false;  // the second or later part of a source lesson cut in parts
    int32_t ready = 0;
    bool waiting = false;
    int number = 0;
};

bool isready(const keptword &k)
{
    return !k.entry.plural.empty() && k.entry.art != 0;
}

// The source lessons' keys in the order their lessons go: by number when `numbered` and every
// key is a number (or empty, which goes last), else as first seen. *allnumbers says which.
std::vector<std::string> sourceorder(const wordbuilder &b, bool numbered, bool *allnumbers)
{
    std::vector<std::string> order = b.lessonorder;
    *allnumbers = numbered;
    for (const auto &l : order)
        if (!l.empty() && (l.size() > 6 || l.find_first_not_of("0123456789") != std::string::npos))
            *allnumbers = false;
    if (*allnumbers)
        std::stable_sort(order.begin(), order.end(),
                         [](const std::string &a, const std::string &c) {
                             if (a.empty() || c.empty()) return !a.empty() && c.empty();
                             return std::stoi(a) < std::stoi(c);
                         });
    return order;
}

// The source lessons cut into parts of at most 20 lines, as even as can be (27: 14 and 13),
// each part checked for English and plurals that would read the same in a Multiple choice.
std::vector<lessonplan> planlessons(wordbuilder *b, bool numbered)
{
    bool allnumbers = false;
    const std::vector<std::string> order = sourceorder(*b, numbered, &allnumbers);
    std::map<std::string, std::vector<const keptword *>> bylesson;
    for (const auto &k : b->kept)
        if (k.entry.art != 0) bylesson[k.lesson].push_back(&k);
    std::vector<lessonplan> plans;
    for (const auto &key : order) {
        const auto &words = bylesson[key];
        if (words.empty()) continue;
        const size_t parts = (words.size() + maxperlesson - 1) / maxperlesson;
        size_t next = 0;
        for (size_t p = 0; p < parts; ++p) {
            const size_t size = (words.size() - next + parts - p - 1) / (parts - p);
            lessonplan plan;
            plan.name = b->lessonnames[key];
            if (allnumbers && !key.empty()) plan.name = "lesson " + key + " of the file";
            plan.continued = p > 0;
            std::set<std::string> english, plurals;
            for (size_t i = next; i < next + size; ++i) {
                const keptword *k = words[i];
                if (!english.insert(lowered(k->entry.english)).second) {
                    recordleftout(&b->leftout, b->name + ": " + k->where +
                                                   ": left out: the English \"" +
                                                   toutf8(k->entry.english) +
                                                   "\" is already taken in this lesson");
                    continue;
                }
                if (isready(*k) && !plurals.insert(k->entry.plural).second) {
                    recordleftout(&b->leftout, b->name + ": " + k->where +
                                                   ": left out: the plural \"" +
                                                   toutf8(k->entry.plural) +
                                                   "\" is already another noun's in this lesson");
                    continue;
                }
                plan.lines.push_back(k);
                if (isready(*k)) ++plan.ready;
            }
            next += size;
            if (!plan.lines.empty()) plans.push_back(plan);
        }
    }
    // Lessons with fewer than three ready nouns wait, as comments, after the ready ones, so
    // that the ready ones are numbered without a gap; each keeps its number when completed.
    int number = 0;
    for (auto &p : plans) {
        p.waiting = p.ready < minperlesson;
        if (!p.waiting) p.number = ++number;
    }
    for (auto &p : plans)
        if (p.waiting) p.number = ++number;
    std::stable_partition(plans.begin(), plans.end(),
                          [](const lessonplan &p) { return !p.waiting; });
    return plans;
}

// The lines of one lesson, with its heading.
std::string lessontext(const std::string &name, const lessonplan &p, leftoutlines *leftout,
                       buildresult *out)
{
    int32_t line = 0, column = 0;
    unsigned char bad = 0;
    std::string title = printable(p.name, 120);
    if (!isutf8(p.name, &line, &column, &bad)) {
        // Named by its number, as a bad noun is left out by itself: the rest is not lost.
        recordleftout(leftout,
                      name + ": lesson " + std::to_string(p.number) +
                          ": its name is not UTF-8, so the lesson is named by its number",
                      0);  // no word is left out
        title.clear();
    }
    if (lowered(title) == "lesson " + std::to_string(p.number)) title.clear();  // says it already
    std::string text = "\n# Lesson " + std::to_string(p.number) +
                       (title.empty() ? "" : ": " + title) + (p.continued ? " (continued)" : "") +
                       "\n";
    if (p.waiting)
        text += "# Waiting: " + std::to_string(p.ready) + " of its " +
                std::to_string(p.lines.size()) +
                " nouns ready, and a Multiple choice question needs three different answers, "
                "so every line of this lesson is a comment for now: complete the TODO lines (or "
                "add nouns), then remove the \"# \" that starts each line.\n";
    else
        ++out->lessons;
    for (const keptword *k : p.lines) {
        nounentry e = k->entry;
        e.lesson = static_cast<int16_t>(p.number);
        std::vector<std::string> todos;
        if (!k->pluralnote.empty())
            todos.push_back(k->pluralnote +
                            ": write it in the fifth field and remove the \"# \" that starts the "
                            "line below");
        todos.insert(todos.end(), k->notes.begin(), k->notes.end());
        if (!todos.empty()) {
            std::string todo;
            for (const auto &t : todos) todo += (todo.empty() ? "" : "; ") + t;
            text += "# TODO: " + todo + "\n";
            ++out->todos;
        }
        if (!k->sources.empty()) {
            std::string what;
            for (const auto &s : k->sources) what += (what.empty() ? "" : " and ") + s;
            text += "# " + what + " from the de-en dictionary\n";
        }
        const bool comment = p.waiting || !isready(*k);
        text += (comment ? "# " : "") + listtext({e});
        if (comment)
            ++out->waiting;
        else
            ++out->nouns;
    }
    return text;
}

// The stem with the umlaut on its last full vowel (past the e of a final -e, -el, -en, -er,
// -em): Haus, Häus; Vogel, Vögel. False where that vowel is none that takes one (Saal, Kreis).
bool umlauted(const std::string &stem, std::string *out)
{
    struct vowelrun {
        size_t from, to;
    };
    std::vector<vowelrun> runs;
    auto isvowel = [&](size_t i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(stem[i])));
        return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y' ||
               (static_cast<unsigned char>(stem[i]) == 0xc3 && i + 1 < stem.size() &&
                std::string("\xa4\xb6\xbc\x84\x96\x9c").find(stem[i + 1]) != std::string::npos);
    };
    for (size_t i = 0; i < stem.size();) {
        if (!isvowel(i)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < stem.size() && isvowel(j))
            j += static_cast<unsigned char>(stem[j]) == 0xc3 ? 2 : 1;
        runs.push_back({i, std::min(j, stem.size())});
        i = j;
    }
    if (!runs.empty() && runs.size() > 1) {
        const vowelrun &last = runs.back();
        const std::string after = stem.substr(last.to);
        if (stem.substr(last.from, last.to - last.from) == "e" &&
            (after.empty() || after == "l" || after == "n" || after == "r" || after == "m"))
            runs.pop_back();
    }
    if (runs.empty()) return false;
    const vowelrun v = runs.back();
    const std::string vowel = stem.substr(v.from, v.to - v.from);
    static const std::pair<const char *, const char *> umlauts[] = {
        {"a", "\xc3\xa4"}, {"o", "\xc3\xb6"}, {"u", "\xc3\xbc"},   {"A", "\xc3\x84"},
        {"O", "\xc3\x96"}, {"U", "\xc3\x9c"}, {"au", "\xc3\xa4u"}, {"Au", "\xc3\x84u"},
    };
    for (const auto &[plain, marked] : umlauts)
        if (vowel == plain) {
            *out = stem.substr(0, v.from) + marked + stem.substr(v.to);
            return true;
        }
    return false;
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

bool expandplural(const std::string &noun, const std::string &form, std::string *plural,
                  bool *shortform)
{
    std::string f;
    bool umlaut = false;
    for (size_t i = 0; i < form.size(); ++i) {
        if (form.compare(i, 2, "\xc2\xa8") == 0) {  // the umlaut mark
            umlaut = true;
            ++i;
        } else if (form.compare(i, 3, "\xe2\x80\x93") == 0) {  // an en dash
            f += '-';
            i += 2;
        } else if (form[i] != ' ' && form[i] != '(' && form[i] != ')') {
            f += form[i];
        }
    }
    *shortform = !f.empty() ? f[0] == '-' : umlaut;
    if (!*shortform) return false;
    std::string suffix = f.empty() ? "" : f.substr(f[0] == '-' ? 1 : 0);
    if (suffix.size() > 4 ||
        suffix.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
        return false;
    std::string stem = noun;
    auto endswith = [&](const char *tail) {
        const size_t n = std::char_traits<char>::length(tail);
        return stem.size() > n && stem.compare(stem.size() - n, n, tail) == 0;
    };
    if (!umlaut) {
        // Latin and Greek endings are replaced, not added to (Museum, Museen): not certain.
        if (!suffix.empty() &&
            (endswith("um") || endswith("us") || endswith("a") || endswith("on") || endswith("is")))
            return false;
        // -n goes after a final e, l or r (Lampen, Kartoffeln, Bauern); elsewhere it is a slip.
        if (suffix == "n" && !(endswith("e") || endswith("l") || endswith("r"))) return false;
        *plural = stem + suffix;
        return true;
    }
    if (!umlauted(stem, plural)) return false;
    *plural += suffix;
    return true;
}

void startbuild(wordbuilder *b, const std::string &name, const std::string &format,
                const importoptions &options)
{
    *b = wordbuilder{};
    b->name = name;
    b->format = format;
    b->options = options;
}

bool buildfull(const wordbuilder &b)
{
    return b.full;
}

bool leftoutcounted(wordbuilder *b)
{
    if (b->leftout.lines.size() < maxleftoutlines) return false;
    ++b->leftout.count;
    return true;
}

void leaveout(wordbuilder *b, const std::string &where, const std::string &reason)
{
    if (b->leftout.lines.size() >= maxleftoutlines) {
        ++b->leftout.count;  // only counted: its line is not built
        return;
    }
    recordleftout(&b->leftout, b->name + ": " + where + ": left out: " + reason);
}

void pastfull(wordbuilder *b, const std::string &where)
{
    if (b->pastfull++ == 0) b->fullwhere = where;
}

void addword(wordbuilder *b, const std::string &lesson, const std::string &lessonname,
             const wordcandidate &w)
{
    if (b->full) {
        pastfull(b, w.where);
        return;
    }
    keptword k;
    std::string reason = resolve(w, &k);
    if (!reason.empty()) {
        leaveout(b, w.where, reason);
        return;
    }
    // Nouns waiting for a gender from the dictionary are held only as many as a list can take.
    if (k.entry.art == 0 && (!b->options.usedictionary || b->genderless >= maxnouns)) {
        leaveout(b, w.where, k.genderless);
        return;
    }
    auto same = b->nounfrom.find(k.entry.noun);
    if (same != b->nounfrom.end()) {
        leaveout(b, w.where,
                 "the noun " + printable(k.nounutf8) + " is already taken from " + same->second);
        return;
    }
    b->nounfrom.emplace(k.entry.noun, w.where);
    k.lesson = lesson;
    if (!b->lessonnames.count(lesson)) {
        b->lessonorder.push_back(lesson);
        b->lessonnames[lesson] = lessonname;
    }
    if (k.entry.art == 0) ++b->genderless;
    b->kept.push_back(std::move(k));
    if (b->kept.size() - b->genderless >= maxnouns) b->full = true;
}

buildresult finishbuild(wordbuilder *b, bool numbered)
{
    buildresult out;
    if (b->pastfull > 0)
        recordleftout(
            &b->leftout,
            b->name + ": " + b->fullwhere +
                (b->pastfull > 1 ? " and the " + std::to_string(b->pastfull - 1) + " after it"
                                 : "") +
                ": left out: the list is full (at most 600 nouns in 30 lessons of 20)",
            b->pastfull);
    fromdictionary(b, &out);
    for (const auto &k : b->kept)
        if (k.entry.art == 0)
            recordleftout(&b->leftout, b->name + ": " + k.where + ": left out: " + k.genderless +
                                           (b->options.usedictionary && !k.faulted
                                                ? ", and the de-en dictionary gives none"
                                                : ""));
    std::vector<lessonplan> plans = planlessons(b, numbered);
    std::string body;
    for (const auto &p : plans) {
        if (p.number > maxlessons) {
            for (const keptword *k : p.lines)
                recordleftout(&b->leftout, b->name + ": " + k->where +
                                               ": left out: the list is full (at most 30 lessons)");
            continue;
        }
        body += lessontext(b->name, p, &b->leftout, &out);
    }
    out.leftout = std::move(b->leftout.lines);
    out.leftoutcount = b->leftout.count;
    if (b->leftout.count > b->leftout.listed)
        out.leftout.push_back(b->name + ": \xe2\x80\xa6 and " +
                              std::to_string(b->leftout.count - b->leftout.listed) + " more");
    const size_t slash = b->name.find_last_of('/');
    const std::string title = slash == std::string::npos ? b->name : b->name.substr(slash + 1);
    out.list =
        "# Nouns imported from " + printable(title, 200) + " (" + b->format +
        ") by zendrill-nouns: " + std::to_string(out.nouns) +
        (out.nouns == 1 ? " noun" : " nouns") + " in " + std::to_string(out.lessons) +
        (out.lessons == 1 ? " lesson" : " lessons") + ".\n" +
        "# Fields separated by tabs: article, noun, English, accusative ending, plural, lesson.\n" +
        (out.todos > 0 || out.waiting > 0
             ? "# Lines marked TODO need a teacher's look; the rest encodes as it stands.\n"
             : "") +
        body;
    return out;
}
