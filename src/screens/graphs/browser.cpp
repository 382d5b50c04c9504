// The graph browser: a selection panel of lesson, graph, measure and label language on the
// left, and one labelled bar per word of the chosen lesson in the work area.
#include "screens/graphs/browser.h"

#include <cstdio>
#include <initializer_list>

#include "model/graphs/graphs.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "ui/draw/icons.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"
#include "ui/panel/panel.h"

// "None chosen" for the lesson group and for the other three groups.
constexpr int16_t nolesson = 700;
constexpr int16_t nochoice = 730;

constexpr int16_t english = 738;

// The input mode of the browser: keys collected without echo, the panel holds the selectors.
constexpr int16_t graphmode = 20;

static bool islesson(int16_t code)
{
    return code >= 701 && code <= 730;
}

static bool ischoice(int16_t code)
{
    return code >= 701 && code <= 739;
}

// Top left corner of the 24 x 24 picture of choice 731..739.
static void choicepos(int16_t code, int16_t *x, int16_t *y)
{
    static constexpr int16_t pos[9][2] = {{128, 105}, {128, 130}, {128, 155},
                                          {128, 190}, {128, 222}, {128, 246},
                                          {128, 272}, {79, 316},  {119, 316}};
    *x = pos[code - 731][0];
    *y = pos[code - 731][1];
}

static void choicemark(int16_t code, bool chosen)
{
    int16_t x, y;
    choicepos(code, &x, &y);
    putimage(x, y, chosen ? buttonac : buttonde, 0);
}

void kbfixgrph(int16_t buttonstat, int16_t old)
{
    mousehide();
    if (islesson(buttonstat)) {
        if (islesson(old)) lessonrow(old, false);
        lessonrow(buttonstat, true);
    } else if (buttonstat >= 731 && buttonstat <= 739) {
        if (old >= 731 && old <= 739) choicemark(old, false);
        choicemark(buttonstat, true);
    }
    mouseshow();
}

void makelvl20()
{
    clearbutton();
    char label[16];
    for (int16_t n = 1; n <= 30; n++) {
        std::snprintf(label, sizeof label, "LESSON %d", n);
        outstr(label, 10, int16_t(9 * n + 78), 0);
        setcolor(15);
        line(8, int16_t(9 * n + 76), 64, int16_t(9 * n + 76));
        setcolor(0);
        line(8, int16_t(9 * n + 84), 64, int16_t(9 * n + 84));
    }
    setcolor(15);
    line(7, 86, 7, 354);
    setcolor(0);
    line(65, 86, 65, 354);

    setcolor(11);
    for (int16_t y : {75, 216, 297, 340}) line(68, y, 152, y);
    line(68, 75, 68, 340);
    line(152, 75, 152, 340);

    bigstr("Which?", 71, 78, 0);
    bigstr("Article", 71, 107, 0);
    bigstr("Noun", 71, 134, 0);
    bigstr("Plural", 71, 159, 0);
    bigstr("aVerage", 71, 194, 0);
    bigstr("Latest", 71, 225, 0);
    bigstr("Overall", 71, 250, 0);
    bigstr("Improve", 71, 275, 0);
    bigstr("Eng  Ger", 79, 299, 0);
    for (int16_t code = 731; code <= 739; code++) choicemark(code, false);

    const int16_t messagebox[10] = {68, 342, 152, 342, 152, 361, 68, 361, 68, 342};
    setcolor(11);
    drawpoly(5, messagebox);
}

static void drawgraph(int16_t graphles, int16_t graphtype, int16_t graphlen, int16_t graphlan)
{
    clearslate();
    setcolor(15);
    line(294, 430, 639, 430);
    line(294, 70, 294, 430);
    // The solid block glyph in the panel's colour wipes a "NO DATA" left from before.
    bigstr("@@@@@@@", 84, 344, 3);
    setcolor(15);
    for (int16_t x = 309; x <= 639; x = int16_t(x + 15)) line(x, 430, x, 435);

    const int16_t lesson = int16_t(graphles - 700);
    if (level[lesson + 1] == 0) {
        bigstr("NO DATA", 84, 344, 4);
        return;
    }
    for (int16_t w = level[lesson]; w < level[lesson + 1] && w <= 600; w++) {
        if (w < 1) continue;
        const int16_t r = int16_t(w - level[lesson]);
        const int16_t top = int16_t(18 * r + 70);
        const char *label = graphlan == english ? datatree[w].english : datatree[w].noun;
        if (label != nullptr) bigstr(label, 165, top, 14);
        setcolor(13);
        line(165, int16_t(top + 17), 639, int16_t(top + 17));
        computegraph(graphlen, graphvalue(graphtype, persondata.data, w), top);
    }
}

// The group choice a typed character makes: "a" Article ... "g" Ger; 0 for any other.
static int16_t keychoice(char c)
{
    switch (c) {
        case 'a':
            return 731;
        case 'n':
            return 732;
        case 'p':
            return 733;
        case 'v':
            return 734;
        case 'l':
            return 735;
        case 'o':
            return 736;
        case 'i':
            return 737;
        case 'e':
            return 738;
        case 'g':
            return 739;
        default:
            return 0;
    }
}

// The browser's copy of the group that `code` belongs to, and the maindata field marking it.
static int16_t *groupcopy(int16_t code, int16_t copies[4])
{
    if (islesson(code)) return &copies[0];
    if (code <= 734) return &copies[1];
    if (code <= 737) return &copies[2];
    return &copies[3];
}

static int16_t *groupfield(int16_t code)
{
    if (islesson(code)) return &maindata.graphles;
    if (code <= 734) return &maindata.graphtype;
    if (code <= 737) return &maindata.graphlen;
    return &maindata.graphlan;
}

static bool complete(const int16_t copies[4])
{
    return copies[0] != nolesson && copies[1] != nochoice && copies[2] != nochoice &&
           copies[3] != nochoice;
}

int16_t dographing()
{
    mousehide();
    clearslate();
    mouseshow();
    maindata.input = graphmode;
    maindata.screenfix = 0;
    maindata.graphles = nolesson;
    maindata.graphtype = nochoice;
    maindata.graphlen = nochoice;
    maindata.graphlan = nochoice;
    // The choices in effect for the graph: lesson, type, measure, language.
    int16_t copies[4] = {nolesson, nochoice, nochoice, nochoice};
    mousehide();
    makelvl20();
    mouseshow();

    int16_t buttonstat = 0, buttonpos = 0, exitprog = 0, mouset = 0;
    bool changed = false;
    char line[4];
    while (exitprog == 0) {
        while (!kbhit() && exitprog == 0) {
            int16_t button, x, y;
            mousestate(&button, &x, &y);
            mouset = domouse(mouset, x, y);
            if (clickbutton(x, y, button, &buttonpos, &buttonstat, &exitprog)) help();
            // A selector keeps its mark after the release, so the release counts wherever the
            // button comes up; off the panel it would otherwise leave the choice pending and
            // the control panel unanswered.
            if (buttonpos != 0 && button == 0 && ischoice(buttonstat)) buttonpos = 0;
            if (buttonpos == 0 && ischoice(buttonstat)) {
                int16_t *copy = groupcopy(buttonstat, copies);
                if (*copy != buttonstat) {
                    *copy = buttonstat;
                    changed = true;
                }
                buttonstat = 0;
            }
            if (complete(copies) && (changed || maindata.screenfix != 0)) {
                changed = false;
                maindata.screenfix = 0;
                mousehide();
                drawgraph(copies[0], copies[1], copies[2], copies[3]);
                mouseshow();
            } else if (maindata.screenfix != 0 && !complete(copies)) {
                mousehide();
                clearslate();
                mouseshow();
                maindata.screenfix = 0;
            }
        }
        if (exitprog != 0) break;

        int16_t kbdone = 0, endprog = 0;
        line[0] = 0;
        parsekb(line, &kbdone, &endprog, 1);
        changed = true;
        if (endprog >= 1001 && endprog <= 1030) {
            const int16_t code = int16_t(endprog - 300);
            kbfixgrph(code, maindata.graphles);
            copies[0] = code;
            maindata.graphles = code;
        } else if (endprog == 1) {
            exitprog = 1;
        } else if (const int16_t code = keychoice(line[0]); code != 0) {
            kbfixgrph(code, *groupfield(code));
            *groupcopy(code, copies) = code;
            *groupfield(code) = code;
        }
    }

    mousehide();
    clicko(10, 0, 1);
    mouseshow();
    maindata.input = 0;
    if (buttonstat >= 1001 && buttonstat <= 1010) return buttonstat;
    return 0;
}
