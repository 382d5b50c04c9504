// The shipped noun list checked against an outside reference: Debian's German-English
// dictionary (package trans-de-en, one entry a line: German side " :: " English side, the
// German side in groups split by " | ", each group a "; " list of terms like "Haus {n}", and a
// group of "{pl}" terms right after a group of singulars giving their plurals, term by term
// when the counts agree).
//
// The rule:
// - gender: when the dictionary gives the noun with any gender, ours must be one of them;
// - plural: when the dictionary pairs plurals with the noun in our gender, ours must be one of
//   them;
// - a disagreement fails the test unless data/nouns-exceptions.tsv lists it (noun, "gender" or
//   "plural", and the reason it was reviewed and kept); an exception that no longer matches a
//   disagreement fails too, so the file stays honest;
// - nouns the dictionary does not know, or knows with no plural in our gender, are only
//   reported: the list's own rules and review cover them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "storage/nouns/nounlist.h"
#include "tools/patterns/measure.h"
#include "tools/wordlists/dictionary.h"

namespace {

std::vector<std::string> split(const std::string &s, const std::string &by)
{
    return splitdictionary(s, by);
}

std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string readfile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char *gendername(uint8_t art)
{
    return art == 1 ? "m" : art == 2 ? "f" : "n";
}

}  // namespace

TEST(NounsDictionary, readsTermsGroupsAndPlurals)
{
    std::istringstream in(
        "See {m}; Loch {m} | Seen {pl}; Lochs {pl} :: loch [Sc.] | lochs\n"
        "Wort {n} [ling.] | Worte {pl}; W\xc3\xb6rter {pl} | abgeleitetes Wort :: word | words\n"
        "Mensch {m} (als Kategorie); Homo sapiens [geh.] | die Menschen {pl} :: human | humans\n"
        "See {f} | auf See :: sea | at sea\n"
        "Band {m,n} :: volume\n");
    dictionary d;
    readdictionary(in, {"See", "Loch", "Wort", "Mensch", "Band"}, &d);
    EXPECT_EQ(d.genders["See"], (std::set<std::string>{"m", "f"}));
    EXPECT_EQ(d.plurals["See m"], (std::set<std::string>{"Seen"}));
    EXPECT_EQ(d.plurals["Loch m"], (std::set<std::string>{"Lochs"}));
    EXPECT_EQ(d.plurals.count("See f"), 0u);
    EXPECT_EQ(d.plurals["Wort n"], (std::set<std::string>{"Worte", "W\xc3\xb6rter"}));
    EXPECT_EQ(d.plurals["Mensch m"], (std::set<std::string>{"Menschen"}));
    EXPECT_EQ(d.genders["Band"], (std::set<std::string>{"m", "n"}));
}

TEST(NounsDictionary, shippedListAgreesWithTheDictionary)
{
    std::ifstream in(defaultdictionary, std::ios::binary);
    if (!in) GTEST_SKIP() << defaultdictionary << " is missing: install the package trans-de-en";

    std::vector<std::string> faults;
    auto entries =
        parsenounlist(readfile(ZENDRILL_SOURCE_DIR "/data/nouns.tsv"), "nouns.tsv", &faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    std::set<std::string> wanted;
    for (const auto &e : entries) wanted.insert(toutf8(e.noun));
    dictionary d;
    readdictionary(in, wanted, &d);

    // noun + " " + field -> reason
    std::map<std::string, std::string> exceptions;
    std::istringstream ex(readfile(ZENDRILL_SOURCE_DIR "/data/nouns-exceptions.tsv"));
    std::string line;
    while (std::getline(ex, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto f = split(line, "\t");
        ASSERT_EQ(f.size(), 3u) << "exception line needs noun, field and reason: " << line;
        ASSERT_TRUE(f[1] == "gender" || f[1] == "plural") << line;
        ASSERT_FALSE(trim(f[2]).empty()) << "an exception needs its reason: " << line;
        exceptions[f[0] + " " + f[1]] = f[2];
    }

    std::set<std::string> used;
    std::vector<std::string> unknown, noplural;
    for (const auto &e : entries) {
        std::string noun = toutf8(e.noun), plural = toutf8(e.plural), g = gendername(e.art);
        auto gs = d.genders.find(noun);
        if (gs == d.genders.end()) {
            unknown.push_back(noun);
            continue;
        }
        if (!gs->second.count(g)) {
            if (exceptions.count(noun + " gender"))
                used.insert(noun + " gender");
            else
                ADD_FAILURE() << noun << ": gender " << g << " here, the dictionary has only "
                              << testing::PrintToString(gs->second);
        }
        auto ps = d.plurals.find(noun + " " + g);
        if (ps == d.plurals.end() || ps->second.empty()) {
            noplural.push_back(noun);
            continue;
        }
        if (!ps->second.count(plural)) {
            if (exceptions.count(noun + " plural"))
                used.insert(noun + " plural");
            else
                ADD_FAILURE() << noun << ": plural " << plural << " here, the dictionary has "
                              << testing::PrintToString(ps->second);
        }
    }
    for (const auto &[key, reason] : exceptions)
        EXPECT_TRUE(used.count(key))
            << "exception \"" << key << "\" matches no disagreement any more";

    std::string report;
    for (const auto &n : unknown) report += " " + n;
    if (!unknown.empty()) std::printf("Not in the dictionary:%s\n", report.c_str());
    report.clear();
    for (const auto &n : noplural) report += " " + n;
    if (!noplural.empty()) std::printf("No plural in the dictionary:%s\n", report.c_str());
}
