// Turning the words read from a kvtml or CSV file into a noun list that `encode` takes as it
// stands: genders and plurals found or the word left out with its reason, lessons cut at 20
// nouns, and a TODO comment wherever a plural or an accusative ending was not given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One word as a reader found it; texts in UTF-8.
struct wordcandidate {
    std::string where;   // how messages name it: "entry 7" or "line 12"
    std::string german;  // may hold an article ("der Hund") and a plural ("der Hund, die Hunde")
    std::string english;
    uint8_t typeart = 0;    // gender from a word type: 1 der, 2 die, 3 das; 0 none
    bool nountype = false;  // filed under a noun word type (with or without a gender)
    std::string othertype;  // the word type it is filed under when that is not a noun
    std::string notword;    // why the reader already knows this is no usable word
    std::string plural;     // given plural, "" when none
    bool accusativegiven = false;
    std::string accusative;  // accusative singular form, when given
    bool endinggiven = false;
    std::string ending;   // accusative ending from a column, when given
    std::string article;  // article from a column ("der", "m", ...), "" when none
};

// The words of one lesson of the source file, in order.
struct wordgroup {
    std::string name;  // the source's lesson name ("" when it has none)
    std::vector<wordcandidate> words;
};

struct buildresult {
    std::string list;                  // the noun list in the tool's format, with comments
    std::vector<std::string> leftout;  // one line per word left out
    int32_t nouns = 0;
    int32_t lessons = 0;
    int32_t todos = 0;
    int32_t leftoutcount = 0;  // words left out (one line may stand for many)
    int32_t waiting = 0;       // nouns written as comments until their plural is given
};

// Builds the list; `name` (the path as given) names the source in messages, its last part in
// the list's first comment; `format` says what it was ("kvtml", "CSV").
buildresult buildwordlist(const std::string &name, const std::string &format,
                          const std::vector<wordgroup> &groups);

// The gender an article names: der, die, das (any case) and m, f, n, masculine, feminine,
// neuter and their German names; 0 when it names none.
uint8_t articlegender(const std::string &article);
