// The main help browser: a menu of nine topics in the slate area, each opening its page, from
// which "Main Help" returns to the menu and "Exit Help" leaves.
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "screens/help/pages.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"

// The menu: topic k's box is 30 units wide at (220, 60 + 20k); "Exit Help" below them.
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

// The choice a key value makes on the menu: 1..10 for the values of the F1..F10 scan codes,
// -1 for Esc, 0 for anything else. A plain character with the same value counts the same.
static int16_t menukey(int value)
{
    if (value >= 59 && value <= 68) return int16_t(value - 58);
    if (value == 27) return -1;
    return 0;
}

int16_t mainhelpmouse()
{
    makemouse(4);
    mousexrange(200, 600);
    mouseyrange(70, menubottom);
    mouseshow();
    // The nine topics, then Exit Help.
    wordbutton boxes[10];
    for (int16_t k = 1; k <= 9; k++)
        boxes[k - 1] = {
            topiclabel(k), menuleft, topicrow(k), 30, 1, menuright, int16_t(topicrow(k) + 19)};
    boxes[9] = {exithelplabel, exitleft, exittop, 9, 1, exitright, int16_t(exittop + 19)};
    int16_t choice = 0, held = 0;
    bool done = false;
    while (!done) {
        pollmouse([&] { return !done; },
                  [&](const mouseread &m) {
                      const int16_t box = wordbuttons(m, boxes, 10, &held);
                      if (box != 0) choice = box == 10 ? int16_t(-1) : box;
                      done = box != 0;
                  });
        if (done) break;
        int value = getch();
        if (value == 0) value = getch();
        const int16_t chosen = menukey(value);
        if (chosen != 0) {
            choice = chosen;
            done = true;
        }
    }
    mousexrange(0, 639);
    mouseyrange(0, 479);
    if (choice == 10) choice = -1;
    return choice;
}

void mainhelp()
{
    for (;;) {
        mousehide();
        clearslate();
        showwin(200, 70, 600, menubottom);
        for (int16_t k = 1; k <= 9; k++)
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
