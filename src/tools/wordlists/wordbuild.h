// Turning the words read from a kvtml or CSV file into a noun list that `encode` takes as it
// stands: genders and plurals found (in the file, in its short plural forms or in the de-en
// dictionary) or the word left out with its reason, lessons cut at 20 lines, and a TODO
// comment wherever something could not be told with certainty. Words come in one at a time,
// and only what is kept is held: at most 600 lines, and at most 20 left-out lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "storage/nouns/nounlist.h"

// One word as a reader found it; texts in UTF-8, markup already taken out.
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

struct importoptions {
    bool usedictionary = true;   // --no-dictionary turns it off
    std::string dictionarypath;  // "" for the installed de-en dictionary
};

constexpr size_t maxleftoutlines = 20;  // left-out lines kept; the rest are counted

struct buildresult {
    std::string list;                  // the noun list in the tool's format, with comments
    std::vector<std::string> leftout;  // at most 20 lines, then one "... and N more"
    std::vector<std::string> notices;  // said once for the whole file (a missing dictionary)
    int32_t nouns = 0;
    int32_t lessons = 0;
    int32_t todos = 0;
    int32_t leftoutcount = 0;  // words left out
    int32_t waiting = 0;       // nouns written as comments until their TODO is done
};

// The left-out lines: the first maxleftoutlines, and how many words were left out in all.
struct leftoutlines {
    std::vector<std::string> lines;
    int32_t count = 0;
    int32_t listed = 0;  // the words the lines stand for
};

// A noun kept while the file is read, to be finished when it has been read whole.
struct keptword {
    std::string where;
    std::string lesson;  // the key of its source lesson
    nounentry entry;     // texts in code page 437; plural "" until known, art 0 until known
    std::string nounutf8;
    std::string pluralnote;  // the TODO when the plural is not known
    std::string genderless;  // why it has no gender, when it has none yet
    bool faulted = false;    // the gender the dictionary gives makes it break a rule
    std::string accusative;  // given accusative form, when given
    bool accusativegiven = false;
    bool endinggiven = false;
    std::vector<std::string> notes;    // TODO notes besides the plural's
    std::vector<std::string> sources;  // "plural from the de-en dictionary"
};

// The import's state while words come in.
struct wordbuilder {
    std::string name;    // the path as given, for messages
    std::string format;  // "kvtml", "CSV"
    importoptions options;
    std::vector<keptword> kept;
    std::vector<std::string> lessonorder;  // lesson keys in the order first seen
    std::map<std::string, std::string> lessonnames;
    std::map<std::string, std::string> nounfrom;  // noun (code page 437) -> where it was taken
    size_t genderless = 0;                        // kept words waiting for a dictionary gender
    bool full = false;
    std::string fullwhere;  // the first word past the full list
    int32_t pastfull = 0;   // words past it, counted only
    leftoutlines leftout;
};

void startbuild(wordbuilder *b, const std::string &name, const std::string &format,
                const importoptions &options);
// Takes one word of the source lesson `lesson` (its key; `lessonname` names it in headings).
// Words that cannot be used are left out at once with their reason.
void addword(wordbuilder *b, const std::string &lesson, const std::string &lessonname,
             const wordcandidate &w);
// True once 600 lines are kept: the reader then only counts the words that follow with
// pastfull(), which leaves them out in one line.
bool buildfull(const wordbuilder &b);
void pastfull(wordbuilder *b, const std::string &where);
// Once the 20 left-out lines are written, a word that is left out anyway (no English, say) is
// only counted: true after counting it, false while its line is still to be written.
bool leftoutcounted(wordbuilder *b);
// Leaves out a word a reader cannot even make into a candidate.
void leaveout(wordbuilder *b, const std::string &where, const std::string &reason);
// The list. With `numbered`, source lessons whose keys are all numbers (or empty) go in
// numeric order, else in the order first seen.
buildresult finishbuild(wordbuilder *b, bool numbered);

// The gender an article names: der, die, das (any case) and m, f, n, masculine, feminine,
// neuter and their German names; 0 when it names none.
uint8_t articlegender(const std::string &article);

// The plural a short form gives ("-n" after Lampe: Lampen; "-" the singular; "¨-er" after
// Haus: Häuser), UTF-8. False when `form` is no short form, or one whose result is not certain
// (*shortform then says whether it looked like one).
bool expandplural(const std::string &noun, const std::string &form, std::string *plural,
                  bool *shortform);
