// The main help browser: a menu of nine topics in the slate area, each opening its page, from
// which "Main Help" returns to the menu and "Exit Help" leaves.
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "screens/help/pages.h"
#include "ui/draw/windows.h"
#include "ui/input/lineedit.h"

// The menu: topic k's box is 30 units wide at (220, 60 + 20k); "Exit Help" below them. The
// tenth topic, German articles, fills the row between the ninth and "Exit Help".
constexpr int16_t menuleft = 220;
constexpr int16_t menuright = 580;
constexpr int16_t exitleft = 346;
constexpr int16_t exitright = 454;
constexpr int16_t exittop = 310;
constexpr int16_t menubottom = 340;

static int16_t topicrow(int16_t topic)
{
    return int16_t(60 + 20 * topic);
}

// The topic whose menu box holds (x, y), or 0.
static int16_t topicat(int16_t x, int16_t y)
{
    if (x < menuleft || x > menuright) return 0;
    for (int16_t k = 1; k <= helptopics; k++)
        if (y >= topicrow(k) && y <= topicrow(k) + 19) return k;
    return 0;
}

static bool onexit(int16_t x, int16_t y)
{
    return x >= exitleft && x <= exitright && y >= exittop && y <= exittop + 19;
}

// The choice a key value makes on the menu: 1..9 for the values of the F1..F9 scan codes, -1
// for F10 and Esc, 0 for anything else. A plain character with the same value counts the same.
static int16_t menukey(int value)
{
    if (value == 68) return -1;
    if (value >= 59 && value <= 67) return int16_t(value - 58);
    if (value == 27) return -1;
    return 0;
}

int16_t mainhelpmouse()
{
    makemouse(4);
    mousexrange(200, 600);
    mouseyrange(70, menubottom);
    mouseshow();
    int16_t choice = 0;
    bool done = false;
    while (!done) {
        while (!kbhit() && !done) {
            int16_t button, x, y;
            mousestate(&button, &x, &y);
            if (button == 1 && choice == 0) {
                const int16_t k = topicat(x, y);
                if (k != 0) {
                    mousehide();
                    makewordbox(topiclabel(k), menuleft, topicrow(k), 30, 1, 1, 1);
                    mouseshow();
                    choice = k;
                } else if (onexit(x, y)) {
                    mousehide();
                    makewordbox(exithelplabel, exitleft, exittop, 9, 1, 1, 1);
                    mouseshow();
                    choice = -1;
                }
            }
            if (button == 0 && choice != 0) done = true;
        }
        if (done) break;
        int value = getch();
        const bool scancode = value == 0;
        if (scancode) value = getch();
        int16_t chosen = menukey(value);
        // G (never the scan code 71 of Home) opens the German articles topic.
        if (!scancode && (value == 'g' || value == 'G')) chosen = articlestopic;
        if (chosen != 0) {
            choice = chosen;
            done = true;
        }
    }
    mousexrange(0, 639);
    mouseyrange(0, 479);
    return choice;
}

void mainhelp()
{
    for (;;) {
        mousehide();
        clearslate();
        showwin(200, 70, 600, menubottom);
        for (int16_t k = 1; k <= helptopics; k++)
            makewordbox(topiclabel(k), menuleft, topicrow(k), 30, 1, 1, 0);
        makewordbox(exithelplabel, exitleft, exittop, 9, 1, 1, 0);
        mouseshow();

        const int16_t choice = mainhelpmouse();
        mousehide();
        if (choice == -1) {
            mouseshow();
            maindata.screenfix = 1;
            return;
        }

        const helppage page = topicpage(choice);
        showwin(200, 70, 600, page.bottom);
        for (const auto &part : page.parts) drawitems(part);
        makewordbox(mainhelplabel, 250, 434, 9, 1, 9, 0);
        makewordbox(exithelplabel, 442, 434, 9, 1, 9, 0);
        mouseshow();
        const int16_t again = helpmouse(479);
        maindata.screenfix = 1;
        if (again != 1) return;
    }
}
