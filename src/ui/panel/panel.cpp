// The control panel across the top of the screen (ten 64-column positions, the banner in
// positions 5 to 7) and the status display of the open session's settings, with the words
// the drills ask (all of the lessons, or those to review) under the lesson line.
#include "ui/panel/panel.h"

#include <cstdio>
#include <cstring>

#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "speech/speech.h"
#include "storage/settings/settings.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"

namespace {
// Column each activity name starts at in the status display.
const int16_t activitycol[9] = {0, 316, 272, 272, 332, 300, 300, 280, 288};

// Question formats 0..2 by name, and their columns.
const char *const formatname[3] = {"Fill in the blank", "Multiple choice", "True / False"};
const int16_t formatcol[3] = {332, 340, 352};

// The colour under the loudspeaker mark: the black work area, or the panel of a screen that
// covers its corner.
int16_t markground = 0;

bool isbanner(int16_t ctrl)
{
    return ctrl >= 5 && ctrl <= 7;
}

// The icon number of the picture at position `ctrl`, or 0 for none.
int16_t pictureof(int16_t ctrl, int16_t mode)
{
    switch (ctrl) {
        case 1:
        case 2:
        case 3:
        case 8:
        case 9:
            return ctrl;
        case 4:
            return maindata.diff >= 0 && maindata.diff <= 2 ? int16_t(maindata.diff + 4) : 0;
        case 10:
            return mode == 1 ? 10 : mode == 2 ? 11 : 0;
        default:
            return 0;
    }
}
}  // namespace

int16_t getctrl(int16_t x)
{
    return int16_t(x / 64 + 1);
}

void clicko(int16_t ctrl, int16_t onoff, int16_t mode)
{
    // The banner has no icon; positions beyond 10 lie right of the screen.
    if (isbanner(ctrl) || ctrl < 1 || ctrl > 10) return;
    const int16_t x = int16_t((ctrl - 1) * 64);

    // The strip the picture leaves free when it moves by one pixel.
    setcolor(7);
    if (onoff == 1) {
        line(int16_t(x + 3), 3, int16_t(x + 59), 3);
        line(int16_t(x + 3), 3, int16_t(x + 3), 59);
    } else {
        line(int16_t(x + 3), 59, int16_t(x + 59), 59);
        line(int16_t(x + 59), 3, int16_t(x + 59), 59);
    }

    const int16_t picture = pictureof(ctrl, mode);
    if (picture != 0) dropicon(picture, int16_t(x + 3 + onoff), int16_t(3 + onoff));

    setcolor(onoff == 1 ? 7 : 15);
    line(x, 62, int16_t(x + 62), 62);
    line(int16_t(x + 62), 0, int16_t(x + 62), 62);
    setcolor(onoff == 1 ? 0 : 7);
    line(x, 0, int16_t(x + 62), 0);
    line(x, 0, x, 62);
}

void drawstart()
{
    mousehide();
    setcolor(15);
    line(0, 63, 639, 63);
    line(0, 64, 639, 64);
    setfillstyle(1, 7);
    floodfill(0, 0, 15);

    clearbutton();
    clearslate();
    clearname();

    setcolor(15);
    for (int16_t c = 0; c <= 9; c++)
        if (c != 4 && c != 5) line(int16_t(64 * c + 63), 0, int16_t(64 * c + 63), 63);
    line(0, 0, 0, 63);
    line(1, 0, 639, 0);
    line(446, 0, 446, 63);

    for (int16_t n = 1; n <= 10; n++) clicko(n, 0, 1);

    bigstr("Tallowick", 319, 3, 0);
    bigstr("Zendrill", 283, 17, 15);
    mouseshow();
}

void showdata()
{
    markground = 0;
    if (persondata.loaded == 0) {
        showspeech();
        return;
    }
    bigstr("Activity", 368, 128, 14);

    const int16_t act = maindata.activity;
    if (act >= 1 && act <= 8) bigstr(activitynames[act], activitycol[act], 160, 14);

    char lessons[48];
    std::snprintf(lessons, sizeof lessons, "From LESSON %d to LESSON %d", maindata.start,
                  maindata.end);
    bigstr(lessons, int16_t(400 - 4 * int16_t(std::strlen(lessons))), 200, 14);

    // Which words the drills ask, and how many of the lessons' words are due today in the
    // activity's area, centred under the lesson line.
    const int16_t due =
        duecount(persondata.memory, level[maindata.start], int16_t(level[maindata.end + 1] - 1),
                 areaofactivity(act), today());
    char words[48];
    std::snprintf(words, sizeof words, "%s, %d due today",
                  prefs.review == 1 ? "Words to review" : "All words", due);
    bigstr(words, int16_t(400 - 4 * int16_t(std::strlen(words))), 228, 14);

    const int16_t diff = maindata.diff;
    if (diff >= 0 && diff <= 2) bigstr(formatname[diff], formatcol[diff], 260, 14);
    showspeech();
}

void showspeech()
{
    if (markground < 0) return;  // a screen without the mark (the graph browser)
    // The mark's corner of the slate, wiped for the new state.
    static const int16_t corner[8] = {600, 446, 631, 446, 631, 469, 600, 469};
    setfillstyle(1, markground);
    setcolor(markground);
    fillpoly(4, corner);
    // The loudspeaker: a box with its cone opening to the right.
    static const int16_t cone[12] = {604, 454, 608, 454, 614, 449, 614, 466, 608, 461, 604, 461};
    setfillstyle(1, 14);
    setcolor(14);
    fillpoly(6, cone);
    if (speechon()) {
        line(618, 455, 618, 460);
        line(619, 454, 619, 461);
        line(623, 451, 623, 464);
        line(624, 450, 624, 465);
    } else {
        line(618, 453, 626, 462);
        line(618, 462, 626, 453);
    }
}

void followspeech()
{
    if (markground < 0 || !speechmarkdue()) return;
    mousehide();
    showspeech();
    mouseshow();
}

void speechground(int16_t ground)
{
    markground = ground;
    showspeech();
}
