// Debian's German-English dictionary (package trans-de-en): one entry a line, the German side
// " :: " the English side, the German side in groups split by " | ", each group a "; " list of
// terms like "Haus {n}" (read by the pattern tool's term reader), and a group of "{pl}" terms
// right after a group of singulars giving their plurals, term by term when the counts agree.
#include "tools/wordlists/dictionary.h"

#include <cctype>
#include <vector>

#include "tools/patterns/measure.h"

namespace {

using term = dictionaryterm;

// The first two letters with umlauts folded: Wort, Wörter -> "wo".
std::string stem(const std::string &w)
{
    std::string out;
    for (size_t i = 0; i < w.size() && out.size() < 2; ++i) {
        unsigned char c = static_cast<unsigned char>(w[i]);
        if (c == 0xc3 && i + 1 < w.size()) {
            unsigned char d = static_cast<unsigned char>(w[++i]);
            out += d == 0xa4 || d == 0x84   ? 'a'
                   : d == 0xb6 || d == 0x96 ? 'o'
                   : d == 0xbc || d == 0x9c ? 'u'
                                            : '?';
        } else {
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

// Whether a "{pl}" term of the next group can be the plural of `singular` at all: entries
// also list plurals of the compounds and synonyms around a word ("Nebel {m} | Nebelwolken {pl}").
bool pluralof(const std::string &singular, const std::string &plural)
{
    long grow = static_cast<long>(plural.size()) - static_cast<long>(singular.size());
    return stem(singular) == stem(plural) && grow >= -3 && grow <= 4;
}

bool hasgender(const term &t, std::string *gender)
{
    for (const char *g : {"m", "f", "n"})
        if (t.tags.count(g)) {
            *gender = g;
            return true;
        }
    return false;
}

}  // namespace

bool pluralcanbe(const std::string &singular, const std::string &plural)
{
    return pluralof(singular, plural);
}

void readdictionary(std::istream &in, const std::set<std::string> &wanted, dictionary *d)
{
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t sides = line.find(" :: ");
        if (sides == std::string::npos) continue;
        std::vector<std::vector<term>> groups;
        for (const auto &g : splitdictionary(line.substr(0, sides), " | ")) {
            std::vector<term> terms;
            for (const auto &t : splitdictionary(g, "; ")) terms.push_back(parsedictionaryterm(t));
            groups.push_back(terms);
        }
        for (size_t k = 0; k < groups.size(); ++k) {
            std::vector<std::pair<std::string, std::string>> singulars;  // word, gender
            for (const auto &t : groups[k]) {
                std::string g;
                if (!hasgender(t, &g)) continue;
                for (const char *each : {"m", "f", "n"})
                    if (t.tags.count(each) && wanted.count(t.word)) d->genders[t.word].insert(each);
                singulars.push_back({t.word, g});
            }
            if (k + 1 == groups.size() || singulars.empty()) continue;
            std::vector<std::string> pl;
            for (const auto &t : groups[k + 1])
                if (t.tags.count("pl")) pl.push_back(t.word);
            if (pl.empty()) continue;
            for (size_t s = 0; s < singulars.size(); ++s) {
                if (!wanted.count(singulars[s].first)) continue;
                // The genders of a term with several ("{m,f}") all take its plural.
                for (const auto &t : groups[k]) {
                    if (t.word != singulars[s].first) continue;
                    for (const char *each : {"m", "f", "n"}) {
                        if (!t.tags.count(each)) continue;
                        std::set<std::string> &into = d->plurals[t.word + " " + each];
                        if (pl.size() == singulars.size()) {
                            if (pluralof(t.word, pl[s])) into.insert(pl[s]);
                        } else {
                            for (const auto &p : pl)
                                if (pluralof(t.word, p)) into.insert(p);
                        }
                    }
                }
            }
        }
    }
}
