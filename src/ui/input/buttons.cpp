// The keys of the button panel: the on-screen keyboard, the answer buttons, the session chooser
// buttons and the graph selectors. Their codes, boxes and labels, hit-testing, and the click
// handling every polling loop calls once per pass.
#include "ui/input/buttons.h"

#include <cstring>

#include "model/state/state.h"
#include "platform/platform.h"
#include "ui/codes.h"
#include "ui/draw/icons.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/panel/panel.h"

namespace {

// Labels of keys 1..29 and 31..59 in code page 437; index 30 is the backspace key.
constexpr char keylabels[] =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8e\x99\x9a"
    " abcdefghijklmnopqrstuvwxyz\x84\x94\x81";

// Chooser buttons 500..505: box, label (504 depends on the mode) and picture.
struct chooserkey {
    int16_t x, y;
    const char *label;
    const uint8_t *picture;
};
const chooserkey chooserkeys[6] = {
    {8, 188, " UP", buttonup},   {8, 268, "DOWN", buttondn},   {56, 188, "PGUP", buttondu},
    {56, 268, "PGDN", buttondd}, {104, 188, "LOAD", loadbutn}, {104, 268, "EXIT", quitbutn},
};

// Answer buttons 100..104: box, width in units and label.
struct answerkey {
    int16_t x, y, sizex;
    const char *label;
};
const answerkey answerkeys[5] = {
    {67, 190, 2, "A"},    {67, 240, 2, "B"},     {67, 290, 2, "C"},
    {52, 200, 5, "True"}, {52, 280, 5, "False"},
};

// Boxes of the graph choices 731..739: 24 by 24 pixels from the corner.
const int16_t choicex[9] = {128, 128, 128, 128, 128, 128, 128, 79, 119};
const int16_t choicey[9] = {105, 130, 155, 190, 222, 246, 272, 316, 316};
constexpr int16_t choiceside = 24;

// Where retstr writes when the scratch buffer has not been allocated yet.
char spare[81];

bool between(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}
bool isletter(int16_t code)
{
    return between(code, 1, 59) && code != panelback;
}
bool isanswer(int16_t code)
{
    return between(code, answera, answerfalse);
}
bool ischooser(int16_t code)
{
    return between(code, chooserup, chooserexit);
}
bool isgraphlesson(int16_t code)
{
    return between(code, graphlesson1, graphlesson30);
}
bool isgraphchoice(int16_t code)
{
    return between(code, grapharticle, graphgerman);
}

// The picture of chooser button `code` in the current mode.
const uint8_t *chooserpicture(int16_t code)
{
    if (code != chooserload) return chooserkeys[code - chooserup].picture;
    const int16_t mode = inputmode();
    if (mode == modedelete) return delbutn;
    if (mode == modeload || mode == modebrowse) return loadbutn;
    return quitbutn;
}

}  // namespace

int16_t *graphmark(int16_t code)
{
    if (isgraphlesson(code)) return &maindata.graphles;
    if (code <= graphaverage) return &maindata.graphtype;
    if (code <= graphimprove) return &maindata.graphlen;
    return &maindata.graphlan;
}

namespace {

// The mark a pressed graph selector took from its group, put back when the press is cancelled.
int16_t markbefore = 0;

// Moves the mark of a graph selector's group to `code`: the old mark is put out first.
void movemark(int16_t code)
{
    if (isgraphlesson(code)) {
        if (isgraphlesson(maindata.graphles)) lessonrow(maindata.graphles, false);
        maindata.graphles = code;
    } else {
        int16_t *field = graphmark(code);
        if (isgraphchoice(*field)) putimage(getboxx(*field), getboxy(*field), buttonde, 0);
        *field = code;
    }
}

// Draws a key of the button panel pressed (label blue) or raised (label light blue).
// The graph selectors are only drawn when pressed: they keep their mark after the release.
void drawkey(int16_t code, bool pressed)
{
    const int16_t x = getboxx(code), y = getboxy(code);
    const int16_t colour = pressed ? 1 : 9;
    const int16_t clikd = pressed ? 1 : 0;
    const int16_t shift = pressed ? 1 : 0;
    if (isletter(code)) {
        makewordbox(retstr(code), x, y, 1, 1, colour, clikd);
    } else if (code == panelback) {
        makewordbox("", x, y, 7, 2, colour, clikd);
        putimage(int16_t(x + 6), int16_t(y + 10), pressed ? bkspace : bkspace2, 0);
    } else if (code == panelenter) {
        makewordbox("", x, y, 12, 2, colour, clikd);
        putimage(int16_t(x + 32), int16_t(y + 14), pressed ? enter : enter2, 0);
    } else if (isanswer(code)) {
        makewordbox(retstr(code), x, y, answerkeys[code - answera].sizex, 1, colour, clikd);
    } else if (ischooser(code)) {
        makewordbox(retstr(code), x, y, 4, 4, colour, clikd);
        putimage(int16_t(x + 12 + shift), int16_t(y + 26 + shift), chooserpicture(code), 0);
    } else if (pressed && isgraphlesson(code)) {
        lessonrow(code, true);
    } else if (pressed && isgraphchoice(code)) {
        putimage(x, y, buttonac, 0);
    }
}

// Code of the mode-0 key at (x, y). The hit areas lie one column right of the drawn boxes.
int16_t keyboardhit(int16_t x, int16_t y)
{
    const int r = 20 * (y / 20);
    const int c = x - 9;
    if (c < 0 || c > 143 || r < 100 || r > 240) return 0;
    switch (r) {
        case 100:
            return int16_t(1 + c / 12);
        case 120:
            return int16_t(13 + c / 12);
        case 140:
            return c < 60 ? int16_t(25 + c / 12) : panelback;
        case 160:
            return c < 60 ? int16_t(31 + c / 12) : panelback;
        case 180:
            return int16_t(36 + c / 12);
        case 200:
            return int16_t(48 + c / 12);
        default:
            return panelenter;  // rows 220 and 240
    }
}

// Code of the graph selector at (x, y); the choice pictures are tried before the lesson rows.
int16_t graphhit(int16_t x, int16_t y)
{
    for (int16_t i = 0; i < 9; i++) {
        if (between(x, choicex[i], choicex[i] + choiceside - 1) &&
            between(y, choicey[i], choicey[i] + choiceside - 1))
            return int16_t(grapharticle + i);
    }
    if (between(x, 7, 65) && between(y, 85, 354)) return int16_t(graphlesson1 + (y - 85) / 9);
    return 0;
}

// Code of the chooser button at (x, y): three columns of 48, two rows of 80.
int16_t chooserhit(int16_t x, int16_t y)
{
    int16_t lower;
    if (between(y, 188, 267))
        lower = 0;
    else if (between(y, 268, 347))
        lower = 1;
    else
        return 0;
    if (between(x, 8, 55)) return int16_t(chooserup + lower);
    if (between(x, 56, 103)) return int16_t(chooserpgup + lower);
    if (between(x, 104, 151)) return int16_t(chooserload + lower);
    return 0;
}

// Step 1 of clickbutton: the control panel, by its press rule. An icon released on itself
// ends the loop with its control code. True for HELP, which is drawn released again at once:
// the caller shows help over the loop, which then goes on.
bool panelclick(const mouseread &m, int16_t *buttonstat, int16_t *endprog)
{
    if (inputmode() == modeload || inputmode() == modedelete) return false;
    if (*buttonstat != 0 && *buttonstat < ctrlfirst) return false;  // a key of the panel is held
    int16_t held = *buttonstat;
    const int16_t code = panelicon(m, &held, 2);
    *buttonstat = held;
    if (code == 0) return false;
    if (code == ctrlhelp) {
        mousehide();
        clicko(9, 0, 2);
        mouseshow();
        return true;
    }
    *buttonstat = code;
    *endprog = 1;
    return false;
}

// Step 2: a new press in the button panel picks the key under the pointer and draws it pressed.
void panelpress(const mouseread &m, int16_t *buttonpos, int16_t *buttonstat)
{
    if (!pressed(m) || m.x >= 160 || m.y <= 64 || *buttonpos != 0 || *buttonstat != 0) return;
    const int16_t code = getbutton(m.x, m.y, inputmode());
    // A mode without keys answers -1; that is no key either.
    if (code <= 0) return;
    *buttonstat = code;
    mousehide();
    if (isgraphlesson(code) || isgraphchoice(code)) {
        markbefore = *graphmark(code);
        movemark(code);
    }
    *buttonpos = 1;
    drawkey(code, true);
    mouseshow();
}

// Puts a cancelled graph selector's mark back where it was before the press.
void restoremark(int16_t code)
{
    if (isgraphlesson(code)) {
        lessonrow(code, false);
        maindata.graphles = markbefore;
        if (isgraphlesson(markbefore)) lessonrow(markbefore, true);
    } else {
        putimage(getboxx(code), getboxy(code), buttonde, 0);
        *graphmark(code) = markbefore;
        if (isgraphchoice(markbefore))
            putimage(getboxx(markbefore), getboxy(markbefore), buttonac, 0);
    }
}

// Step 3: the button comes up. The held key is drawn raised again; it counts when the button
// came up on it, and is forgotten when it came up anywhere else.
void panelrelease(const mouseread &m, int16_t *buttonpos, int16_t *buttonstat)
{
    if (m.button != 0 || *buttonpos != 1 || !between(*buttonstat, 1, ctrlfirst - 1)) return;
    const int16_t code = *buttonstat;
    const bool onkey = m.x < 160 && m.y > 64 && getbutton(m.x, m.y, inputmode()) == code;
    *buttonpos = 0;
    mousehide();
    drawkey(code, false);
    if (!onkey) {
        if (isgraphlesson(code) || isgraphchoice(code)) restoremark(code);
        *buttonstat = 0;
    }
    mouseshow();
}

}  // namespace

// A lesson row of the graph browser, raised (white top and left) or sunken (black).
void lessonrow(int16_t code, bool sunken)
{
    const int16_t t = getboxy(code);
    setcolor(sunken ? 0 : 15);
    line(7, t, 65, t);
    line(7, t, 7, int16_t(t + 8));
    setcolor(sunken ? 15 : 0);
    line(7, int16_t(t + 8), 65, int16_t(t + 8));
    line(65, t, 65, int16_t(t + 8));
}

int16_t getbutton(int16_t x, int16_t y, int16_t mode)
{
    switch (mode) {
        case modefill:
            return keyboardhit(x, y);
        case modemultiple:
            if (!between(x, 67, 90)) return 0;
            if (between(y, 190, 209)) return answera;
            if (between(y, 240, 259)) return answerb;
            if (between(y, 290, 309)) return answerc;
            return 0;
        case modetruefalse:
            if (!between(x, 52, 111)) return 0;
            if (between(y, 200, 219)) return answertrue;
            if (between(y, 280, 299)) return answerfalse;
            return 0;
        case modeload:
        case modedelete:
        case modebrowse:
            return chooserhit(x, y);
        case modegraphs:
            return graphhit(x, y);
        default:
            return -1;
    }
}

int16_t getboxx(int16_t code)
{
    if (between(code, 1, 12)) return int16_t(8 + 12 * (code - 1));
    if (between(code, 13, 24)) return int16_t(8 + 12 * (code - 13));
    if (between(code, 25, 29)) return int16_t(8 + 12 * (code - 25));
    if (code == panelback) return 68;
    if (between(code, 31, 35)) return int16_t(8 + 12 * (code - 31));
    if (between(code, 36, 47)) return int16_t(8 + 12 * (code - 36));
    if (between(code, 48, 59)) return int16_t(8 + 12 * (code - 48));
    if (code == panelenter) return 8;
    if (isanswer(code)) return answerkeys[code - answera].x;
    if (ischooser(code)) return chooserkeys[code - chooserup].x;
    if (isgraphlesson(code)) return 7;
    if (isgraphchoice(code)) return choicex[code - grapharticle];
    return -1;
}

int16_t getboxy(int16_t code)
{
    if (between(code, 1, 12)) return 100;
    if (between(code, 13, 24)) return 120;
    if (between(code, 25, 30)) return 140;
    if (between(code, 31, 35)) return 160;
    if (between(code, 36, 47)) return 180;
    if (between(code, 48, 59)) return 200;
    if (code == panelenter) return 220;
    if (isanswer(code)) return answerkeys[code - answera].y;
    if (ischooser(code)) return chooserkeys[code - chooserup].y;
    if (isgraphlesson(code)) return int16_t(85 + 9 * (code - graphlesson1));
    if (isgraphchoice(code)) return choicey[code - grapharticle];
    return -1;
}

char *retstr(int16_t code)
{
    char *out = cheesewhiz != nullptr ? cheesewhiz : spare;
    out[0] = '\0';
    if (isletter(code)) {
        out[0] = keylabels[code];
        out[1] = '\0';
    } else if (code == panelback) {
        std::strcpy(out, "bkspace");
    } else if (code == panelenter) {
        std::strcpy(out, "   ENTER");
    } else if (isanswer(code)) {
        std::strcpy(out, answerkeys[code - answera].label);
    } else if (code == chooserload) {
        const int16_t mode = inputmode();
        std::strcpy(out, mode == modedelete                       ? "DEL"
                         : mode == modeload || mode == modebrowse ? "LOAD"
                                                                  : "EXIT");
    } else if (ischooser(code)) {
        std::strcpy(out, chooserkeys[code - chooserup].label);
    }
    return out;
}

void makelvl0()
{
    for (int16_t code = 1; code <= 59; code++)
        if (isletter(code)) makewordbox(retstr(code), getboxx(code), getboxy(code), 1, 1, 9, 0);
    makewordbox("", 68, 140, 7, 2, 9, 0);
    putimage(74, 150, bkspace2, 0);
    makewordbox("", 8, 220, 12, 2, 9, 0);
    putimage(40, 234, enter2, 0);
}

int16_t panelicon(const mouseread &m, int16_t *held, int16_t mode)
{
    if (*held == 0) {
        if (pressed(m) && leftonly(m) && m.y < 64) {
            *held = int16_t(getctrl(m.x) + 1000);
            mousehide();
            clicko(getctrl(m.x), 1, mode);
            mouseshow();
        }
        return 0;
    }
    if (m.button != 0) return 0;  // still held
    const int16_t code = *held;
    *held = 0;
    if (m.y < 64 && getctrl(m.x) + 1000 == code) return code;
    mousehide();
    clicko(int16_t(code - 1000), 0, mode);
    mouseshow();
    return 0;
}

int16_t wordbuttons(const mouseread &m, const wordbutton *boxes, int16_t n, int16_t *held)
{
    auto on = [&](const wordbutton &b) {
        return between(m.x, b.x, b.right) && between(m.y, b.y, b.bottom);
    };
    if (*held == 0) {
        if (!pressed(m) || !leftonly(m)) return 0;
        for (int16_t i = 0; i < n; i++) {
            const wordbutton &b = boxes[i];
            if (!on(b)) continue;
            mousehide();
            makewordbox(b.label, b.x, b.y, b.units, 1, 1, 1);
            mouseshow();
            *held = int16_t(i + 1);
            break;
        }
        return 0;
    }
    if (m.button != 0) return 0;
    const int16_t box = *held;
    *held = 0;
    const wordbutton &b = boxes[box - 1];
    if (on(b)) return box;
    mousehide();
    makewordbox(b.label, b.x, b.y, b.units, 1, b.colour, 0);
    mouseshow();
    return 0;
}

bool clickbutton(const mouseread &m, int16_t *buttonpos, int16_t *buttonstat, int16_t *endprog)
{
    // A release on the control panel is neither a press in the button panel nor a release over
    // it, so the steps after a HELP click do nothing: help may come after them.
    const bool helpasked = panelclick(m, buttonstat, endprog);
    panelpress(m, buttonpos, buttonstat);
    panelrelease(m, buttonpos, buttonstat);
    return helpasked;
}

void parseinput(int16_t *buttonstat, char *strout, int16_t *kbdone, int16_t buttonpos,
                int16_t lenostr)

{
    if (buttonpos != 0) return;  // the key is still held
    const int16_t mode = inputmode();
    const int16_t code = *buttonstat;
    size_t len = std::strlen(strout);
    // The caller's line holds lenostr + 2 bytes: the character that overflows it ends the entry.
    const bool room = len < size_t(lenostr < 0 ? 0 : lenostr) + 1;

    if (mode == 1) {
        if (between(code, 1, 999) && room) {
            strout[len] = char('A' + code - answera);
            strout[len + 1] = '\0';
            *kbdone = 1;
        }
        return;
    }
    if (mode == 2) {
        if ((code == answertrue || code == answerfalse) && room) {
            strout[len] = code == answertrue ? 'T' : 'F';
            strout[len + 1] = '\0';
            *kbdone = 1;
        }
        return;
    }
    if (mode != 0) return;

    bool acted = true;
    if (isletter(code)) {
        if (room) {
            strout[len] = retstr(code)[0];
            strout[++len] = '\0';
        }
        *kbdone = 0;
        *buttonstat = 0;
    } else if (code == panelback) {
        if (len > 0) strout[--len] = '\0';
        *kbdone = 0;
        *buttonstat = 0;
    } else if (code == panelenter) {
        *kbdone = 1;
        *buttonstat = 0;
    } else {
        acted = false;
    }
    if (std::strlen(strout) > size_t(lenostr < 0 ? 0 : lenostr)) *kbdone = 1;

    if (acted) {
        mousehide();
        wipe(leterase4, 0);
        bigstr(strout, 298, 240, 15);
        mouseshow();
    }
}
