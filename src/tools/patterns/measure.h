// The gender patterns measured in a German-English dictionary in the layout of Debian's
// trans-de-en (one entry a line: German side " :: " English side; the German side in groups
// split by " | ", each a "; " list of terms such as "Haus {n}" or "Zeitung {f} [print]").
// Every single-word headword marked with exactly one of {m}, {f}, {n} is a noun; a word given
// more than one gender anywhere in the dictionary (der/die See) counts for none.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

// One term of the German side: "die Menschen {pl} (als Kategorie) [geh.]" is the word
// "Menschen" with the tags {pl}; notes in brackets, an "/abbreviation/" and a leading article
// are left out, "{m,f}" gives two tags.
struct dictionaryterm {
    std::string word;  // UTF-8
    std::set<std::string> tags;
};
dictionaryterm parsedictionaryterm(const std::string &text);

// `s` cut at every `by` (" | " between groups, "; " between terms).
std::vector<std::string> splitdictionary(const std::string &s, const std::string &by);

// The dictionary's nouns: code page 437 word -> article 1 der, 2 die, 3 das.
std::map<std::string, uint8_t> dictionarynouns(std::istream &in);

// One candidate pattern measured: how many nouns it covers and how many of them have each
// article (index 1..3).
struct patterncount {
    std::string name;  // "-ung", "Ge-", UTF-8
    int32_t covered = 0;
    int32_t byart[4] = {};
};

// The candidates the tool measures, as teachers teach them: endings and beginnings.
const std::vector<std::string> &candidatepatterns();

// Every candidate measured over `nouns`. A pattern covers a noun that has it at its end (an
// ending) or start (a beginning) with at least one letter of the noun outside it.
std::vector<patterncount> measurepatterns(const std::map<std::string, uint8_t> &nouns);

// The table checked in as data/patterns.tsv: comment lines (with `version`, the dictionary's
// own version line, when given), then per pattern one tab-separated row per gender: pattern,
// article, its share of the covered nouns in per cent cut to two decimals, the nouns covered.
std::string patterntable(const std::vector<patterncount> &counts, const std::string &version);

// The dictionary's "# Version :: ..." line, or "" when it has none (the stream is rewound).
std::string dictionaryversion(std::istream &in);
