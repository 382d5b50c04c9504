// Question builders: the three-line question head, the article questions (with the dative
// drill's shuffled arrangement) and the noun questions, each drawn in yellow with the
// expected answer put into the drill's `tempout`.
#include "screens/drill/questions.h"

#include <cstring>

#include "model/drill/rules.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "ui/draw/letter.h"

namespace {

constexpr int16_t yellow = 14;

// One line of the question head: the first line in formats 0/1 and in format 2, then the
// second and third lines.
struct headtext {
    int16_t whichtype;
    const char *first;
    const char *firsttf;
    const char *second;
    const char *third;
};

constexpr headtext heads[] = {
    {1, " What is the English", "  Is the English", " translation of the", " German noun "},
    {2, " What is the German", "  Is the German", " translation of the", " English noun "},
    {4, " What is the plural form of", "  Is the plural form of", "  the German translation",
     "  of the English noun "},
    {5, "What is the plural dative", "Is the plural dative", "translation of the", "English noun"},
    {6, "What is the definite", "Is the definite", "article associated with", "the German noun "},
    {7, "What is the definite", "Is the definite", "article associated with", "the German noun "},
    {8, "What is the definite", "Is the definite", "article associated with", "the German noun "},
};

bool truefalse()
{
    return maindata.diff == 2;
}
bool multiplechoice()
{
    return maindata.diff == 1;
}
bool fillin()
{
    return maindata.diff == 0;
}

int16_t len(const char *s)
{
    return static_cast<int16_t>(std::strlen(s));
}

void append(char *tempout, const char *s)
{
    std::strcat(tempout, s);
}

// The text a noun question of `type` compares or offers for word `w`.
const char *fieldof(int16_t type, int16_t w)
{
    const nounelement &n = datatree[w];
    const char *s = type == 1 ? n.english : type == 2 ? n.noun : n.plural;
    return s ? s : "";
}

// Subtracts the range size until `w` lies in start..end again.
int16_t wrap(int16_t w, int16_t start, int16_t end)
{
    while (w > end) w = static_cast<int16_t>(w - (end - start + 1));
    return w;
}

// Number of words in the noun table: the lesson index ends one past the last word.
int16_t wordsintable()
{
    int16_t top = 0;
    for (int16_t k = 1; k < 32; ++k) {
        if (level[k] > top) top = level[k];
    }
    return top > 0 ? static_cast<int16_t>(top - 1) : 0;
}

// A word 1..20 places after `loop` in from..to, wrapped.
int16_t wordafter(int16_t loop, int16_t from, int16_t to)
{
    return wrap(static_cast<int16_t>(loop + sys::rand() % 20 + 1), from, to);
}

}  // namespace

void displaytext(int16_t whichtype)
{
    for (const headtext &h : heads) {
        if (h.whichtype != whichtype) continue;
        bigstr(truefalse() ? h.firsttf : h.first, 200, 90, yellow);
        bigstr(h.second, 200, 106, yellow);
        bigstr(h.third, 200, 122, yellow);
        int16_t x = truefalse() ? 328 : 368;
        if (whichtype == 7) bigstr("accusative", x, 90, yellow);
        if (whichtype == 8) bigstr("dative", x, 90, yellow);
    }
}

int16_t computeart(char *tempout, int16_t loop, const char *derword, const char *dieword,
                   const char *dasword, int16_t answer)
{
    int16_t tempanswer = static_cast<int16_t>((sys::rand() % 4 + answer) % 3 + 1);
    computeart2(tempout, loop, derword, dieword, dasword, answer, tempanswer);
    return tempanswer;
}

void computeart2(char *tempout, int16_t loop, const char *derword, const char *dieword,
                 const char *dasword, int16_t answer, int16_t tempanswer)
{
    const char *texts[4] = {"", derword, dieword, dasword};
    auto textat = [&](int16_t pos) { return pos >= 1 && pos <= 3 ? texts[pos] : ""; };
    bigstr("article associated with", 200, 106, yellow);
    bigstr("the German noun ", 200, 122, yellow);
    if (truefalse()) {
        bigstr(textat(tempanswer), 200, 216, yellow);
        bigstr("?", 224, 216, yellow);
        append(tempout, tempanswer == answer ? "T" : "F");
    } else if (fillin()) {
        std::strcpy(tempout, textat(answer));
    } else if (multiplechoice()) {
        bigstr("A.  ", 208, 216, yellow);
        bigstr("B.  ", 208, 248, yellow);
        bigstr("C.  ", 208, 280, yellow);
        bigstr(derword, 240, 216, yellow);
        bigstr(dieword, 240, 248, yellow);
        bigstr(dasword, 240, 280, yellow);
    }
    bigstr(datatree[loop].noun ? datatree[loop].noun : "", 300, 168, yellow);
}

void makeothernum(int16_t realans, int16_t *temp, int16_t *temp2)
{
    do {
        *temp = static_cast<int16_t>(sys::rand() % 6);
    } while (*temp == realans);
    do {
        *temp2 = static_cast<int16_t>(sys::rand() % 6);
    } while (*temp2 == realans || *temp2 == *temp);
}

int16_t randomorder(int16_t a, int16_t b, int16_t c, char *tempout, int16_t loop)
{
    // Row r: the slots for positions 1, 2, 3 and the position of word[a].
    static constexpr int16_t orders[6][4] = {
        {0, 1, 2, 1}, {2, 0, 1, 2}, {1, 2, 0, 3}, {0, 2, 1, 1}, {1, 0, 2, 2}, {2, 1, 0, 3},
    };
    const int16_t slots[3] = {a, b, c};
    const int16_t *o = orders[sys::rand() % 6];
    computeart(tempout, loop, wordat(slots[o[0]]), wordat(slots[o[1]]), wordat(slots[o[2]]), o[3]);
    return o[3];
}

int16_t returnlvl2(int16_t start, int16_t end, int16_t loop)
{
    int16_t r = static_cast<int16_t>(sys::rand() % 10);
    if (r % 2 == 0) r = 0;
    return wrap(static_cast<int16_t>(loop + r), start, end);
}

void computenoun(int16_t start, int16_t end, int16_t loop, char *tempout, int16_t type,
                 int16_t *tempans, int16_t *tempans2, int16_t *tempans3)
{
    if (truefalse()) {
        *tempans = returnlvl2(start, end, loop);
    } else if (multiplechoice()) {
        *tempans = static_cast<int16_t>(sys::rand() % 3 + 1);
        // Fewer than three words in the range cannot give two different wrong options, so
        // they come from the words that follow in the whole table instead. A table that
        // small itself repeats an option rather than search for ever.
        int16_t from = start;
        int16_t to = end;
        if (end - start + 1 < 3) {
            from = 1;
            to = wordsintable();
            if (to < loop) to = loop;
        }
        int16_t pool = static_cast<int16_t>(to - from + 1);
        do {
            *tempans2 = wordafter(loop, from, to);
        } while (*tempans2 == loop && pool >= 2);
        do {
            *tempans3 = wordafter(loop, from, to);
        } while ((*tempans3 == loop || *tempans3 == *tempans2) && pool >= 3);
    }
    computenoun2(loop, tempout, type, *tempans, *tempans2, *tempans3);
}

void computenoun2(int16_t loop, char *tempout, int16_t type, int16_t tempans, int16_t tempans2,
                  int16_t tempans3)
{
    if (truefalse()) {
        const char *shown = fieldof(type, tempans);
        bigstr(shown, 200, 216, yellow);
        if (type == 5) {
            bigstr(takesn(shown) ? "n?" : "?", static_cast<int16_t>(200 + 8 * len(shown)), 216,
                   yellow);
        } else {
            bigstr("?", static_cast<int16_t>(228 + 8 * len(shown)), 216, yellow);
        }
        append(tempout, tempans == loop ? "T" : "F");
    } else if (multiplechoice()) {
        static const char *const letters[4] = {"", "A", "B", "C"};
        if (tempans >= 1 && tempans <= 3) append(tempout, letters[tempans]);
        bigstr("A.  ", 208, 216, yellow);
        bigstr("B.  ", 208, 248, yellow);
        bigstr("C.  ", 208, 280, yellow);
        const int16_t words[3] = {loop, tempans2, tempans3};
        const int16_t rows[3] = {static_cast<int16_t>(184 + 32 * tempans),
                                 static_cast<int16_t>(280 - 32 * (tempans % 2)),
                                 static_cast<int16_t>(280 - 32 * (tempans & 2))};
        for (int i = 0; i < 3; ++i) {
            const char *option = fieldof(type, words[i]);
            bigstr(option, 260, rows[i], yellow);
            if (type == 5 && takesn(option)) {
                bigstr("n", static_cast<int16_t>(260 + 8 * len(option)), rows[i], yellow);
            }
        }
    } else if (fillin()) {
        std::strcpy(tempout, fieldof(type, loop));
        if (type == 5 && takesn(tempout)) append(tempout, "n");
    }
    const nounelement &n = datatree[loop];
    const char *asked = type == 1 ? n.noun : n.english;
    bigstr(asked ? asked : "", 260, 168, yellow);
}
