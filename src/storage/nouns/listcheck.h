// A word list checked against what the drills make of it: how wide the lines are that each
// drill draws from a noun (a line must stay in the question area), and whether the singular
// dative the drills build from a noun's fields is the German one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/nouns/nounlist.h"

// The question area ends at x 499; the progress meter's window starts at 500.
constexpr int16_t questionarearight = 500;

struct drillline {
    std::string text;   // the line as drawn, code page 437
    int16_t right = 0;  // x one past its last character
};

// The activity's name as the status display shows it (1..8).
const char *drillname(int16_t activity);

// The widest line activity 1..8 draws from noun `e`: its question, the options or statement
// it appears in, the typed answer and the feedback.
drillline widestline(int16_t activity, const nounentry &e);

// Appends "prefix<line>: ..." for every noun with a line that leaves the question area,
// naming the line and the drills that draw it.
void checkfit(const std::vector<nounentry> &entries, const std::string &prefix,
              std::vector<std::string> *faults);

// The fewest nouns a lesson needs: a Multiple choice question shows three different answers.
constexpr int minperlesson = 3;

// Appends "prefix<line>: ..." for every lesson that cannot give a Multiple choice question
// three different answers: fewer than three nouns, or a plural that another noun of the lesson
// has too (the plural drills' options would read the same). Different English within a lesson
// and different nouns are the list rules' own.
void checkchoices(const std::vector<nounentry> &entries, const std::string &prefix,
                  std::vector<std::string> *faults);

// The accusative ending of a masculine noun (UTF-8) by the rules of the weak nouns, where they
// are certain: the known weak nouns by name (Herr: n, Mensch: en), a noun ending in -e takes n
// (Junge) unless it is a known strong one (K\xc3\xa4se) or ends in -ee (Tee), -ist, -soph and
// -nom take en, -oge takes n (Biologe), and a noun with none of the weak endings takes none.
// False for a noun the rules cannot decide (-ant, -ent, -at: Student and Soldat are weak,
// Moment and Salat not).
bool weakending(const std::string &noun, std::string *ending);

// Appends "prefix<line>: warning: ..." for every noun whose singular dative is known to differ
// from the one its fields give (a weak masculine noun without its ending, or a noun such as
// Herz whose dative ending its accusative does not have). Only the nouns of a built-in table
// of such nouns are known.
void checkdative(const std::vector<nounentry> &entries, const std::string &prefix,
                 std::vector<std::string> *warnings);
