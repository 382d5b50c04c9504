// The graph browser: a selection panel of lesson, graph, measure and label language on the
// left, and one labelled bar per word of the chosen lesson in the work area.
#include "screens/graphs/browser.h"

#include <cstdio>
#include <initializer_list>

#include "model/graphs/graphs.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "ui/codes.h"
#include "ui/draw/icons.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"
#include "ui/panel/panel.h"

namespace {
// Lets the user pick a lesson, a graph type, a measure and a label language, and draws the graph
// once all four are chosen. dographing resets the choices, draws the panel and then alternates
// between polling the mouse and reading one key. Clicks and keys both record the choice in the
// local copies; keys also move the mark and update maindata. Drawing happens only in the mouse
// callback, which watches the changed flag and maindata.screenfix. The range tests rely on the
// order of the codes: lessons, types, measures, languages.
bool islesson(int16_t code)
{
    return code >= graphlesson1 && code <= graphlesson30;
}

bool ischoice(int16_t code)
{
    return code >= graphlesson1 && code <= graphgerman;
}

// Draws straight to the screen, so the caller hides the mouse first, as kbfixgrph and dographing
// do.
void choicemark(int16_t code, bool chosen)
{
    putimage(getboxx(code), getboxy(code), chosen ? buttonac : buttonde, 0);
}
}  // namespace

void kbfixgrph(int16_t buttonstat, int16_t old)
{
    mousehide();
    if (islesson(buttonstat)) {
        if (islesson(old)) lessonrow(old, false);
        lessonrow(buttonstat, true);
    } else if (buttonstat >= grapharticle && buttonstat <= graphgerman) {
        // The old mark goes before the new one is drawn, so choosing the same entry again leaves
        // it marked.
        if (old >= grapharticle && old <= graphgerman) choicemark(old, false);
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
        // Rows are 9 pixels high: lesson 1 spans y 85 to 93 and lesson 30 spans 346 to 354, where
        // the side lines end.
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
    // The inner lines at 216 and 297 part the three groups: types above, measures between,
    // languages below.
    for (int16_t y : {75, 216, 297, 340}) line(68, y, 152, y);
    line(68, 75, 68, 340);
    line(152, 75, 152, 340);

    bigstr("Which?", 71, 78, 0);
    bigstr("Article", 71, 107, 0);
    bigstr("Noun", 71, 134, 0);
    bigstr("Plural", 71, 159, 0);
    // The capital V shows the key that keychoice expects, since a already selects Article.
    bigstr("aVerage", 71, 194, 0);
    bigstr("Latest", 71, 225, 0);
    bigstr("Overall", 71, 250, 0);
    bigstr("Improve", 71, 275, 0);
    bigstr("Eng  Ger", 79, 299, 0);
    for (int16_t code = grapharticle; code <= graphgerman; code++) choicemark(code, false);

    // The first point is repeated as the fifth to close the outline; the NO DATA message is
    // written inside it.
    const int16_t messagebox[10] = {68, 342, 152, 342, 152, 361, 68, 361, 68, 342};
    setcolor(11);
    drawpoly(5, messagebox);
}

namespace {
void drawgraph(int16_t graphles, int16_t graphtype, int16_t graphlen, int16_t graphlan)
{
    clearslate();
    setcolor(15);
    line(294, 430, 639, 430);
    line(294, 70, 294, 430);
    // The solid block glyph in the panel's colour wipes a "NO DATA" left from before.
    bigstr("@@@@@@@", 84, 344, 3);
    setcolor(15);
    for (int16_t x = 309; x <= 639; x = int16_t(x + 15)) line(x, 430, x, 435);

    // Code 703 gives lesson 3, whose words run from level[3] up to but not including level[4].
    // Lesson 30 therefore needs an entry level[31].
    const int16_t lesson = int16_t(graphles - 700);
    // A zero here means there is no end for the lesson's words, so the axes stay empty and the
    // message appears.
    if (level[lesson + 1] == 0) {
        bigstr("NO DATA", 84, 344, 4);
        return;
    }
    for (int16_t w = level[lesson]; w < level[lesson + 1] && w <= 600; w++) {
        if (w < 1) continue;
        const int16_t r = int16_t(w - level[lesson]);
        // Each word takes 18 pixels: the third has r = 2 and top 106. The twentieth starts at 412
        // and its rule lies at 429, just above the axis at 430.
        const int16_t top = int16_t(18 * r + 70);
        const char *label = graphlan == graphenglish ? datatree[w].english : datatree[w].noun;
        if (label != nullptr) bigstr(label, 165, top, 14);
        setcolor(13);
        line(165, int16_t(top + 17), 639, int16_t(top + 17));
        computegraph(graphlen, graphvalue(graphtype, persondata.data, w), top);
    }
}

// The group choice a typed character makes: "a" Article ... "g" Ger; 0 for any other.
int16_t keychoice(char c)
{
    switch (c) {
        case 'a':
            return grapharticle;
        case 'n':
            return graphnoun;
        case 'p':
            return graphplural;
        case 'v':
            return graphaverage;
        case 'l':
            return graphlatest;
        case 'o':
            return graphoverall;
        case 'i':
            return graphimprove;
        case 'e':
            return graphenglish;
        case 'g':
            return graphgerman;
        default:
            return 0;
    }
}

// The browser's copy of the group that `code` belongs to, and the maindata field marking it.
int16_t *groupcopy(int16_t code, int16_t copies[4])
{
    // The tests climb through the code order, so each needs only an upper limit. Whatever is left
    // counts as a language, so the caller must pass a valid choice.
    if (islesson(code)) return &copies[0];
    if (code <= graphaverage) return &copies[1];
    if (code <= graphimprove) return &copies[2];
    return &copies[3];
}

// No group has a default: one missing choice is enough to hold the graph back.
bool complete(const int16_t copies[4])
{
    return copies[0] != graphnolesson && copies[1] != graphnochoice && copies[2] != graphnochoice &&
           copies[3] != graphnochoice;
}
}  // namespace

int16_t dographing()
{
    mousehide();
    clearslate();
    speechground(-1);
    mouseshow();
    maindata.input = modegraphs;
    maindata.screenfix = 0;
    maindata.graphles = graphnolesson;
    maindata.graphtype = graphnochoice;
    maindata.graphlen = graphnochoice;
    maindata.graphlan = graphnochoice;
    // The choices in effect for the graph: lesson, type, measure, language.
    int16_t copies[4] = {graphnolesson, graphnochoice, graphnochoice, graphnochoice};
    mousehide();
    makelvl20();
    mouseshow();

    int16_t buttonstat = 0, buttonpos = 0, exitprog = 0, mouset = 0;
    bool changed = false;
    char line[4];
    while (exitprog == 0) {
        pollmouse([&] { return exitprog == 0; },
                  [&](const mouseread &m) {
                      mouset = domouse(mouset, m.x, m.y);
                      // help() may set maindata.screenfix, which the test further down answers by
                      // restoring the work area.
                      if (clickbutton(m, &buttonpos, &buttonstat, &exitprog)) help();
                      if (buttonpos == 0 && ischoice(buttonstat)) {
                          int16_t *copy = groupcopy(buttonstat, copies);
                          // Clicking the choice already in effect does not cause a redraw.
                          if (*copy != buttonstat) {
                              *copy = buttonstat;
                              changed = true;
                          }
                          // Cleared so that the next poll does not take the same choice again.
                          buttonstat = 0;
                      }
                      if (complete(copies) && (changed || maindata.screenfix != 0)) {
                          changed = false;
                          maindata.screenfix = 0;
                          mousehide();
                          drawgraph(copies[0], copies[1], copies[2], copies[3]);
                          mouseshow();
                      } else if (maindata.screenfix != 0 && !complete(copies)) {
                          // With a choice still missing there is no graph to restore, so the work
                          // area is just cleared.
                          mousehide();
                          clearslate();
                          mouseshow();
                          maindata.screenfix = 0;
                      }
                  });
        if (exitprog != 0) break;

        int16_t kbdone = 0, endprog = 0;
        // Emptied so that a key that puts no character here matches none of the letters in
        // keychoice.
        line[0] = 0;
        parsekb(line, &kbdone, &endprog, 1);
        // Set after every key, even one that chooses nothing; the redraw itself waits for the next
        // mouse poll.
        changed = true;
        if (endprog >= ctrlfirst && endprog <= ctrlkeylast) {
            // F1..F10, Shift+ and Ctrl+F1..F10 choose lessons 1..30.
            const int16_t code = int16_t(endprog - ctrlfirst + graphlesson1);
            // Must run before maindata.graphles is overwritten, as that still names the row to
            // unmark. An endprog of ctrlfirst + 11 selects lesson 12.
            kbfixgrph(code, maindata.graphles);
            copies[0] = code;
            maindata.graphles = code;
        } else if (endprog == endesc) {
            exitprog = 1;
        } else if (const int16_t code = keychoice(line[0]); code != 0) {
            kbfixgrph(code, *graphmark(code));
            *groupcopy(code, copies) = code;
            *graphmark(code) = code;
        }
    }

    mousehide();
    clicko(10, 0, 1);
    mouseshow();
    maindata.input = 0;
    // Only a control code is passed on; leaving with Esc and no such code pending gives 0.
    if (iscontrol(buttonstat)) return buttonstat;
    return 0;
}
