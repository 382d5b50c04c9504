// The lesson menu (a starting and an ending list of the 30 lessons, with the WORDS row at the
// foot of the starting list that chooses all words or the words to review) and the difficulty
// menu (the three question formats), opened by the LESSON and LEVEL icons.
#include <cstdio>

#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "screens/menus/menurows.h"
#include "screens/menus/menus.h"
#include "storage/settings/settings.h"
#include "ui/codes.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/input/lineedit.h"
#include "ui/input/poll.h"
#include "ui/panel/panel.h"

namespace {

constexpr int16_t lessons = 30;
constexpr int16_t dimmed = 8;  // label colour of a lesson that is not loaded

// One of the two lesson lists. Lesson i owns the 11 rows from 11 * i + offset + 11.
struct lessonlist {
    int16_t left, top, right, bottom;  // window corners
    const char *title1;
    int16_t title1x, title1y;
    const char *title2;
    int16_t title2x, title2y;
    int16_t rulefrom, ruleto;  // columns of the title rule and the separators
    int16_t titlerule;         // row of the title rule's dark line
    int16_t labelx;            // label of lesson i at (labelx, 11 * i + offset + 1)
    int16_t hitleft, hittop, hitright, hitbottom;
    int16_t offset;  // lesson under row y: (y - offset) / 11
};

const lessonlist startlist = {128, 65,  208, 440, "Starting", 136, 72,  "Lesson", 144, 88,
                              134, 202, 104, 141, 134,        107, 203, 436,      96};
const lessonlist endlist = {192, 105, 272, 480, "Ending", 208, 112, "Lesson", 208, 128,
                            198, 266, 144, 205, 200,      147, 267, 476,      136};

bool lessonloaded(int16_t i)
{
    return i >= 1 && i <= lessons && level[i + 1] > 0;
}

// The lesson under (x, y), or 0 outside the list's hit area.
int16_t lessonat(const lessonlist &l, int16_t x, int16_t y)
{
    if (x < l.hitleft || x > l.hitright || y < l.hittop || y > l.hitbottom) return 0;
    return int16_t((y - l.offset) / 11);
}

// The label of lesson i (0 draws nothing).
void drawlabel(const lessonlist &l, int16_t i, int16_t colour)
{
    if (i < 1 || i > lessons) return;
    char label[16];
    std::snprintf(label, sizeof label, "LESSON %d", i);
    outstr(label, l.labelx, int16_t(11 * i + l.offset + 1), colour);
}

void drawlist(const lessonlist &l)
{
    mousehide();
    showwin(l.left, l.top, l.right, l.bottom);
    bigstr(l.title1, l.title1x, l.title1y, 9);
    bigstr(l.title2, l.title2x, l.title2y, 9);
    setcolor(8);
    line(l.rulefrom, l.titlerule, l.ruleto, l.titlerule);
    setcolor(15);
    line(l.rulefrom, int16_t(l.titlerule + 1), l.ruleto, int16_t(l.titlerule + 1));
    for (int16_t i = 1; i <= lessons; i++) {
        drawlabel(l, i, lessonloaded(i) ? unlit : dimmed);
        const int16_t rule = int16_t(11 * i + l.titlerule);
        setcolor(8);
        line(l.rulefrom, rule, l.ruleto, rule);
        setcolor(15);
        line(l.rulefrom, int16_t(rule + 1), l.ruleto, int16_t(rule + 1));
    }
    mouseshow();
}

// The WORDS row: a small window under the starting list, in the look of the lists. Its title
// and value keep left of column 192, where the ending list's window covers it.
constexpr int16_t wordsleft = 128, wordstop = 443, wordsright = 208, wordsbottom = 478;
constexpr int16_t wordstextx = 136;
constexpr int16_t wordstitley = 447;
constexpr int16_t wordsvaluey = 468;

// The value the row shows for the current mode.
const char *wordsvalue()
{
    return prefs.review == 1 ? "TO REVIEW" : "ALL";
}

// True when (x, y) is on the WORDS row; while the ending list is open only its uncovered part
// counts.
bool onwords(const lessonlist &l, int16_t x, int16_t y)
{
    const int16_t right = &l == &endlist ? int16_t(191) : int16_t(wordsright - 5);
    return x >= wordsleft + 6 && x <= right && y >= wordstop + 1 && y <= wordsbottom - 1;
}

// Draws the value of the WORDS row in `colour` on a clean ground. The pointer is the caller's
// to hide.
void drawwordsvalue(int16_t colour)
{
    setcolor(7);
    for (int16_t y = wordsvaluey; y < wordsvaluey + 5; y++) line(wordstextx, y, 190, y);
    outstr(wordsvalue(), wordstextx, wordsvaluey, colour);
}

void drawwords()
{
    mousehide();
    showwin(wordsleft, wordstop, wordsright, wordsbottom);
    bigstr("Words", wordstextx, wordstitley, 9);
    setcolor(8);
    line(134, 464, 202, 464);
    setcolor(15);
    line(134, 465, 202, 465);
    drawwordsvalue(unlit);
    mouseshow();
}

// Switches between all words and the words to review, shows it, and keeps it for next time
// (a failed save keeps the choice for this run only).
void togglewords(bool lit)
{
    prefs.review = prefs.review == 1 ? 0 : 1;
    mousehide();
    drawwordsvalue(lit ? ::lit : unlit);
    mouseshow();
    saveprefs();
}

// Reads one waiting key; control codes land in *endprog, a character is returned (0 none).
char readlistkey(int16_t *endprog)
{
    char strout[4] = {};
    int16_t kbdone = 0;
    parsekb(strout, &kbdone, endprog, 1);
    return strout[0];
}

// The lesson a control code stands for (F1..F10, Shift+ and Ctrl+F1..F10 are 1..30) when it
// is loaded, else 0.
int16_t keylesson(int16_t endprog)
{
    const int16_t i = int16_t(endprog - 1000);
    return lessonloaded(i) ? i : 0;
}

// True when (x, y) is on the HELP icon of the control panel.
bool onhelpicon(int16_t x, int16_t y)
{
    return y >= 0 && y <= 62 && getctrl(x) == ctrlhelp - ctrlfirst + 1;
}

// The HELP icon clicked while list `l` is open: the lesson menu's page (F9 chooses a lesson
// there), then the status display and the lists as they were, nothing lit.
void listhelp(const lessonlist &l)
{
    const int16_t area = maindata.area;
    maindata.area = helplessons;
    help();
    maindata.area = area;
    mousehide();
    clearslate();
    showdata();
    mouseshow();
    drawlist(startlist);
    drawwords();
    if (&l == &endlist) {
        mousehide();
        drawlabel(startlist, maindata.start, lit);
        mouseshow();
        drawlist(endlist);
    }
}

// Runs one lesson list until a click, Esc or a key ends it; the result is the lit lesson.
int16_t picklesson(const lessonlist &l)
{
    drawlist(l);
    if (&l == &startlist) drawwords();
    int16_t litlesson = 0;      // the lit lesson, 0 none
    bool latched = false;       // the left button alone was seen pressed
    bool pressedwords = false;  // that press was on the WORDS row
    bool pressedhelp = false;   // that press was on the HELP icon
    bool wordslit = false;      // the pointer is on the WORDS row
    bool ended = false;         // the list ends
    int16_t endprog = 0;        // control code from the line editor

    while (!ended) {
        pollmouse([&] { return !ended; },
                  [&](const mouseread &rd) {
                      const int16_t button = rd.button, x = rd.x, y = rd.y;
                      const int16_t r = lessonat(l, x, y);
                      // A lesson that is not loaded is never lit.
                      const int16_t next = lessonloaded(r) ? r : 0;
                      if (next != litlesson) {
                          mousehide();
                          drawlabel(l, litlesson, unlit);
                          drawlabel(l, next, lit);
                          mouseshow();
                          litlesson = next;
                      }
                      const bool overwords = onwords(l, x, y);
                      if (overwords != wordslit) {
                          mousehide();
                          drawwordsvalue(overwords ? lit : unlit);
                          mouseshow();
                          wordslit = overwords;
                      }
                      if (leftalone(button) && !latched) {
                          latched = true;
                          pressedwords = overwords;
                          pressedhelp = onhelpicon(x, y);
                      }
                      // A click on the WORDS row switches it and a click on HELP shows the
                      // menu's help, and the list stays open; any other click ends the list.
                      if (allup(button) && latched) {
                          if (pressedhelp && onhelpicon(x, y)) {
                              listhelp(l);
                              latched = pressedhelp = pressedwords = false;
                              litlesson = 0;
                              wordslit = false;
                          } else if (pressedwords) {
                              togglewords(wordslit);
                              latched = pressedwords = false;
                          } else {
                              ended = true;
                          }
                      }
                  });
        if (ended) break;
        const char typed = readlistkey(&endprog);
        if (endprog == 0 && (typed == 'r' || typed == 'R')) togglewords(wordslit);
        if (endprog > 1000) {
            // The key's lesson is lit in place of the one under the pointer, so the starting
            // list shows the choice while the ending list is open beside it.
            const int16_t chosen = keylesson(endprog);
            mousehide();
            drawlabel(l, litlesson, unlit);
            drawlabel(l, chosen, lit);
            mouseshow();
            litlesson = chosen;
        }
        // Esc keeps the lit lesson; a control code has chosen (or chosen none). Either ends the
        // list now, so the pointer cannot change the choice and keys still waiting stay there.
        if (endprog != 0) ended = true;
    }
    return litlesson;
}

const menurow formatrows[3] = {
    {"True / False", 73, 71, 91},
    {"Multiple choice", 92, 92, 110},
    {"Fill in the blank", 111, 111, 129},
};
const int16_t formatdark[3] = {89, 108, 127};
const int16_t formatlight[2] = {90, 109};
const rowmenu formatmenu = {192, 65,         344, 133,         202, 198, 339, formatrows,
                            3,   formatdark, 3,   formatlight, 2,   198, 338};

// The question format of a row of the difficulty menu: 1 true or false (2), 2 multiple
// choice (1), 3 fill in the blank (0).
constexpr int16_t formatof(int16_t row)
{
    return int16_t(3 - row);
}

// The format a function key chooses: F1 true or false, F2 multiple choice, F3 fill in the
// blank; any other code keeps `entry`.
constexpr int16_t keyformat(int16_t endprog, int16_t entry)
{
    return endprog >= 1001 && endprog <= 1003 ? formatof(int16_t(endprog - 1000)) : entry;
}

// Redraws the LEVEL icon for the format now in maindata.diff.
void showlevel()
{
    mousehide();
    clicko(4, 0, 1);
    mouseshow();
}

}  // namespace

void doctrl3()
{
    const int16_t first = picklesson(startlist);
    if (first != 0) maindata.start = first;
    const int16_t last = picklesson(endlist);
    if (last != 0) maindata.end = last;
    if (maindata.end < maindata.start) maindata.end = maindata.start;
}

void doctrl4()
{
    const int16_t entry = maindata.diff;  // the format when the menu opened
    openrows(formatmenu);
    int16_t litrow = 0;    // the lit row, 0 none
    bool latched = false;  // the left button alone was seen pressed
    bool ended = false;    // the menu ends
    bool cleared = false;  // the pointer left the rows and the lit row was put out
    int16_t endprog = 0;   // control code from the line editor

    while (!ended) {
        pollmouse([&] { return !ended; },
                  [&](const mouseread &rd) {
                      const int16_t button = rd.button, x = rd.x, y = rd.y;
                      const int16_t k = rowat(formatmenu, x, y);
                      if (k != 0) {
                          cleared = false;
                          if (k != litrow) {
                              // The gauge follows the pointer.
                              mousehide();
                              drawrow(formatmenu, litrow, unlit);
                              drawrow(formatmenu, k, lit);
                              litrow = k;
                              maindata.diff = formatof(k);
                              clicko(4, 0, 1);
                              mouseshow();
                          }
                      } else if (!cleared) {
                          mousehide();
                          drawrow(formatmenu, litrow, unlit);
                          litrow = 0;
                          maindata.diff = entry;
                          clicko(4, 0, 1);
                          mouseshow();
                          cleared = true;
                      }
                      if (leftalone(button)) latched = true;
                      if (allup(button) && latched) ended = true;
                  });
        if (ended) break;
        readmenukey(&endprog);
        if (endprog > 1000) {
            maindata.diff = keyformat(endprog, entry);
            unlightall(formatmenu);
            showlevel();
        }
        // Esc keeps the format of the lit row; a function key has chosen. Either ends the menu
        // now, so the pointer cannot change the choice and keys still waiting stay there.
        if (endprog != 0) ended = true;
    }
}
