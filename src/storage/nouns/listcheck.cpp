// The widths of the lines the drills draw from one noun, by the positions the question
// builders and the answer feedback draw at (8 pixels a character), the check of a word list
// against the question area, and the known singular datives a list's fields may miss.
#include "storage/nouns/listcheck.h"

#include <map>

#include "charset/charset.h"
#include "model/drill/rules.h"
#include "model/patterns/patterns.h"
#include "model/state/state.h"

namespace {

// Nouns whose singular dative takes an ending, in UTF-8, with their article: the weak masculine
// nouns a list is likely to hold (their ending is the accusative's, so the fields give it when
// it is there), and the neuter Herz, whose dative has an ending its accusative has not, so no
// fields give it.
struct knowndative {
    const char *noun;
    const char *dative;
    uint8_t art = 1;
};
constexpr knowndative knowndatives[] = {
    {"Herz", "dem Herzen", 3},
    {"Affe", "dem Affen"},
    {"Agent", "dem Agenten"},
    {"Architekt", "dem Architekten"},
    {"Assistent", "dem Assistenten"},
    {"Astronaut", "dem Astronauten"},
    {"Automat", "dem Automaten"},
    {"Bauer", "dem Bauern"},
    {"B\xc3\xa4r", "dem B\xc3\xa4ren"},
    {"Bote", "dem Boten"},
    {"Buchstabe", "dem Buchstaben"},
    {"Christ", "dem Christen"},
    {"Drache", "dem Drachen"},
    {"Elefant", "dem Elefanten"},
    {"Experte", "dem Experten"},
    {"Fotograf", "dem Fotografen"},
    {"Franzose", "dem Franzosen"},
    {"Friede", "dem Frieden"},
    {"F\xc3\xbcrst", "dem F\xc3\xbcrsten"},
    {"Gedanke", "dem Gedanken"},
    {"Glaube", "dem Glauben"},
    {"Graf", "dem Grafen"},
    {"Hase", "dem Hasen"},
    {"Held", "dem Helden"},
    {"Herr", "dem Herrn"},
    {"Journalist", "dem Journalisten"},
    {"Junge", "dem Jungen"},
    {"Kamerad", "dem Kameraden"},
    {"Kandidat", "dem Kandidaten"},
    {"Kollege", "dem Kollegen"},
    {"Komet", "dem Kometen"},
    {"Kunde", "dem Kunden"},
    {"L\xc3\xb6we", "dem L\xc3\xb6wen"},
    {"Mensch", "dem Menschen"},
    {"Nachbar", "dem Nachbarn"},
    {"Name", "dem Namen"},
    {"Neffe", "dem Neffen"},
    {"Ochse", "dem Ochsen"},
    {"Patient", "dem Patienten"},
    {"Pilot", "dem Piloten"},
    {"Pirat", "dem Piraten"},
    {"Planet", "dem Planeten"},
    {"Polizist", "dem Polizisten"},
    {"Pr\xc3\xa4sident", "dem Pr\xc3\xa4sidenten"},
    {"Prinz", "dem Prinzen"},
    {"Rabe", "dem Raben"},
    {"Riese", "dem Riesen"},
    {"Satellit", "dem Satelliten"},
    {"Soldat", "dem Soldaten"},
    {"Student", "dem Studenten"},
    {"Tourist", "dem Touristen"},
    {"Wille", "dem Willen"},
    {"Zeuge", "dem Zeugen"},
};

// Masculine nouns ending in -e that are not weak: their accusative is the noun itself.
constexpr const char *strongine[] = {"K\xc3\xa4se", "Charme"};

bool endswith(const std::string &s, const char *tail)
{
    const std::string t = tail;
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

int width(const std::string &s)
{
    return static_cast<int>(8 * s.size());
}

// Keeps `text` when it reaches further right than the widest line so far.
void widen(drillline *widest, const std::string &text, int right)
{
    if (right > widest->right) *widest = drillline{text, static_cast<int16_t>(right)};
}

// The article drills: the noun at 300 under the question, completed by the feedback with
// the article at 268 and, in the accusative and dative, the noun's ending after it; the
// verdict names the article at 380; under it, after a wrong answer, the noun's gender pattern.
drillline articleline(const std::string &article, const nounentry &e, const std::string &ending)
{
    const std::string &noun = e.noun;
    drillline widest;
    widen(&widest, "Incorrect. The answer is " + article, 380 + width(article));
    const std::string pattern = patternline(noun.c_str(), e.art, patternlinechars);
    widen(&widest, pattern, patternlinex + width(pattern));
    widen(&widest, article + " " + noun + ending, 300 + width(noun + ending));
    return widest;
}

// The noun drills: the asked word at 260; the answer text in a True / False statement at 200
// with its "?" at 228 + its width (the dative's "n?" or "?" directly after it), as an option
// at 260 and typed at 298; the verdict's answer at 294; and the completed line: the asked
// word, " = " and the answer at 288 + the asked word's width.
drillline nounline(const std::string &name, std::string answer, bool dative)
{
    const bool addn = dative && takesn(answer.c_str());
    drillline widest;
    widen(&widest, name, 260 + width(name));
    if (dative)
        widen(&widest, answer + (addn ? "n?" : "?"), 200 + width(answer) + (addn ? 16 : 8));
    else
        widen(&widest, answer + " ?", 236 + width(answer));
    if (addn) answer += "n";
    widen(&widest, answer, 260 + width(answer));
    widen(&widest, answer, 298 + width(answer));
    widen(&widest, answer, 294 + width(answer));
    widen(&widest, name + " = " + answer, 288 + width(name) + width(answer));
    return widest;
}

}  // namespace

const char *drillname(int16_t activity)
{
    return activity >= 1 && activity <= 8 ? activitynames[activity] : "";
}

drillline widestline(int16_t activity, const nounentry &e)
{
    static const char *const nominative[4] = {"", "der", "die", "das"};
    static const char *const accusative[4] = {"", "den", "die", "das"};
    const int art = e.art >= 1 && e.art <= 3 ? e.art : 1;
    switch (activity) {
        case 2:
            return nounline(e.noun, e.english, false);
        case 3:
            return nounline(e.english, e.noun, false);
        case 4:
            return nounline(e.english, e.plural, false);
        case 8:
            return nounline(e.english, e.plural, true);
        case 6:
            return articleline(accusative[art], e, e.ending);
        case 7:
            return articleline(art == 2 ? "der" : "dem", e, dativeending(e.art, e.ending.c_str()));
        default:
            return articleline(nominative[art], e, "");
    }
}

void checkfit(const std::vector<nounentry> &entries, const std::string &prefix,
              std::vector<std::string> *faults)
{
    for (const auto &e : entries) {
        drillline worst;
        std::string drills;
        for (int16_t activity = 1; activity <= 8; ++activity) {
            drillline l = widestline(activity, e);
            if (l.right <= questionarearight) continue;
            drills += std::string(drills.empty() ? "" : ", ") + drillname(activity);
            if (l.right > worst.right) worst = l;
        }
        if (drills.empty()) continue;
        const int over = (worst.right - questionarearight + 7) / 8;
        faults->push_back(prefix + std::to_string(e.line) + ": the line \"" + toutf8(worst.text) +
                          "\" runs " + std::to_string(over) + " character" +
                          (over == 1 ? "" : "s") + " past the question area in " + drills);
    }
}

void checkdative(const std::vector<nounentry> &entries, const std::string &prefix,
                 std::vector<std::string> *warnings)
{
    for (const auto &e : entries) {
        const std::string noun = toutf8(e.noun);
        for (const auto &k : knowndatives) {
            if (noun != k.noun) continue;
            const std::string given = std::string(e.art == 2 ? "der " : "dem ") + noun +
                                      toutf8(dativeending(e.art, e.ending.c_str()));
            if (given == k.dative) break;
            const std::string ending = std::string(k.dative).substr(4 + noun.size());
            std::string how;
            if (k.art != 1)
                how = "no ending field can give it; choose another noun";
            else if (e.art == 1)
                how = "write \"" + ending + "\" in the ending field";
            else
                how = "it is a der noun with the ending \"" + ending + "\"";
            warnings->push_back(prefix + std::to_string(e.line) + ": warning: the dative of \"" +
                                noun + "\" is \"" + k.dative + "\", the drills would show \"" +
                                given + "\"; " + how);
            break;
        }
    }
}

void checkchoices(const std::vector<nounentry> &entries, const std::string &prefix,
                  std::vector<std::string> *faults)
{
    size_t first = 0;  // the lesson's first noun
    std::map<std::string, int32_t> plurals;
    for (size_t i = 0; i <= entries.size(); ++i) {
        if (i == entries.size() || entries[i].lesson != entries[first].lesson) {
            const size_t count = i - first;
            if (count > 0 && count < static_cast<size_t>(minperlesson))
                faults->push_back(prefix + std::to_string(entries[first].line) + ": lesson " +
                                  std::to_string(entries[first].lesson) + " has only " +
                                  std::to_string(count) + (count == 1 ? " noun" : " nouns") +
                                  "; a Multiple choice question needs three different answers, "
                                  "so a lesson needs at least three nouns");
            if (i == entries.size()) break;
            first = i;
            plurals.clear();
        }
        const nounentry &e = entries[i];
        auto [p, added] = plurals.emplace(e.plural, e.line);
        if (!added)
            faults->push_back(prefix + std::to_string(e.line) + ": the plural \"" +
                              toutf8(e.plural) + "\" is already the plural on " + prefix +
                              std::to_string(p->second) +
                              " in this lesson; a Multiple choice question over plurals would "
                              "show it twice");
    }
}

bool weakending(const std::string &noun, std::string *ending)
{
    ending->clear();
    for (const auto &k : knowndatives) {
        if (k.art != 1 || noun != k.noun) continue;
        *ending = std::string(k.dative).substr(4 + noun.size());
        return true;
    }
    for (const char *strong : strongine)
        if (noun == strong) return true;
    if (endswith(noun, "ee")) return true;
    if (endswith(noun, "e")) {
        *ending = "n";
        return true;
    }
    for (const char *weak : {"ist", "soph", "nom"})
        if (endswith(noun, weak)) {
            *ending = "en";
            return true;
        }
    for (const char *unsure : {"ant", "ent", "at"})
        if (endswith(noun, unsure)) return false;
    return true;
}
