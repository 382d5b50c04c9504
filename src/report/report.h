// The teacher's progress report: the session files of a folder scored as the trainer's
// "Overall" graph does, written as one self-contained HTML page and as CSV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/patterns/patterns.h"
#include "model/state/state.h"

// The report's areas, by the graph type that scores them: articles, translations, plurals.
constexpr int16_t reportareas[3] = {731, 732, 733};

// A word counts as known when its Overall score reaches the band the graph browser draws
// light green or white.
constexpr int16_t knownscore = 106;
// A word counts as missed when its Overall bar is light red.
constexpr int16_t missedscore = 70;

// One session file of the folder that could be read.
struct reportstudent {
    int16_t number = 0;               // n of STUn; 0 for a file of another name
    std::string file;                 // the file's name: "STU3", or an export's "STU3-Berg-Tom-7b"
    std::string fname, lname, clas;   // as stored (code page 437)
    std::vector<uint8_t> history;     // 4801 bytes, as loaded by the trainer
    std::vector<memorystate> memory;  // 1801 memory states (empty: nothing scheduled)
    int32_t day = 0;                  // the day the schedule counts as today for this student
};

struct reportfolder {
    std::vector<reportstudent> students;
    std::vector<int16_t> damaged;  // numbers of files present but not readable as a session
};

// The words of one lesson, first..last; lesson 0 stands for every word 1..600 when the noun
// data could not be read.
struct lessongroup {
    int16_t lesson = 0;
    int16_t first = 1;
    int16_t last = 600;
};

// Tallies of one area of one lesson, for one student or summed for the class.
struct areatally {
    int32_t words = 0;      // words of the lesson (words met, without the noun data)
    int32_t known = 0;      // of them scoring knownscore or more
    int32_t scores = 0;     // sum of their Overall scores
    int32_t due = 0;        // of them due for review today
    int32_t recalled = 0;   // of them with a predicted recall today of 90 % or more
    int32_t lastright = 0;  // of them answered right at their last answer
};

// Reads STU1..STU22 of `folder`, then every other regular file of it that is a session file
// (the web page exports them as "STU3-Berg-Tom-7b"; a download may add " (1)"), in the order of
// their names; other files are passed over. `progress`, when given, is called after each
// number. Each student's today is the day of `clockday` (the clock's local day when -1) as the
// trainer's schedule counts it.
reportfolder readreportfolder(const std::string &folder, void (*progress)(int16_t n) = nullptr,
                              int32_t clockday = -1);

// The lessons of the loaded noun table, or the one all-words group without it.
std::vector<lessongroup> reportlessons(bool havenouns);

// A student's tally of `area` over the lesson. Without the noun data only the words that have
// any history in that area count.
areatally tallyarea(const reportstudent &s, int16_t area, const lessongroup &g, bool havenouns);

// True when the student has any history in that area of the lesson.
bool workedon(const reportstudent &s, int16_t area, const lessongroup &g);

// The words most often missed by the class: (word number, misses), most first, at most `most`.
// A miss is a light-red Overall bar in an area of a lesson the student has worked on.
std::vector<std::pair<int16_t, int32_t>> missedwords(const reportfolder &f,
                                                     const std::vector<lessongroup> &lessons,
                                                     size_t most);

// The gender patterns whose nouns one class misses most in the articles.
struct classpatterns {
    std::string clas;                                               // as stored (code page 437)
    std::vector<std::pair<const genderpattern *, int32_t>> missed;  // (pattern, misses), most first
};

// Per class, in the order the classes first appear, the patterns of the nouns its students miss
// in the articles area (a light-red Overall bar in a lesson the student has worked on, once
// per student and word), at most `most` a class; classes with no such miss are left out. Needs
// the noun table: without it no noun has a pattern.
std::vector<classpatterns> missedpatterns(const reportfolder &f,
                                          const std::vector<lessongroup> &lessons, size_t most);

// The report page and the CSV table.
std::string reporthtml(const reportfolder &f, const std::vector<lessongroup> &lessons,
                       bool havenouns, const std::string &foldername);
std::string reportcsv(const reportfolder &f, const std::vector<lessongroup> &lessons,
                      bool havenouns);

// UTF-8 `text` with &, <, >, " and ' as entities, and control characters (C0, C1 and the marks
// that turn the text's direction, such as U+202E) and bytes that are no UTF-8 as '?', for HTML.
std::string htmlescape(const std::string &text);
