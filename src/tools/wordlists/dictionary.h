// The genders and plurals Debian's German-English dictionary (trans-de-en) gives its nouns.
#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>

constexpr const char *defaultdictionary = "/usr/share/trans/de-en";

struct dictionary {
    std::map<std::string, std::set<std::string>> genders;  // noun -> "m", "f", "n"
    std::map<std::string, std::set<std::string>> plurals;  // noun + " " + gender -> plurals
};

// Reads the entries of the nouns in `wanted` (UTF-8, without article) into *d; plurals are
// kept only where they can be the noun's at all (the same first letters, umlauts folded, and a
// length near the noun's), since entries also list the plurals of compounds and synonyms.
void readdictionary(std::istream &in, const std::set<std::string> &wanted, dictionary *d);

// Whether `plural` can be the plural of `singular` at all (UTF-8): the same first two letters,
// umlauts folded (Wort, Wörter), and a length between three shorter and four longer.
bool pluralcanbe(const std::string &singular, const std::string &plural);
