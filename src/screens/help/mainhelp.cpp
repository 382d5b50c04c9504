// The main help browser: a menu of ten topics in the slate area, each opening its page, from
// which "Main Help" returns to the menu and "Exit Help" leaves.
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "screens/help/pages.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"

// The menu: topic k's box is 30 units wide at (220, 60 + 20k); "Exit Help" below them. The
// tenth topic, German articles, fills the row between the ninth and "Exit Help".
constexpr int16_t menuleft = 220;
constexpr int16_t menuright = 580;
constexpr int16_t exitleft = 346;
constexpr int16_t exitright = 454;
constexpr int16_t exittop = 310;
constexpr int16_t menubottom = 340;

namespace {
int16_t topicrow(int16_t topic)
{
    return int16_t(60 + 20 * topic);
}

// The choice a key value makes on the menu: 1..9 for the values of the F1..F9 scan codes, -1
// for F10 and Esc, 0 for anything else. A plain character with the same value counts the same.
int16_t menukey(int value)
{
    if (value == 68) return -1;
    if (value >= 59 && value <= 67) return int16_t(value - 58);
    if (value == 27) return -1;
    return 0;
}
}  // namespace

int16_t mainhelpmouse()
{
    makemouse(4);
    mousexrange(200, 600);
    mouseyrange(70, menubottom);
    mouseshow();
    // The topics, then Exit Help.
    wordbutton boxes[helptopics + 1];
    for (int16_t k = 1; k <= helptopics; k++)
        boxes[k - 1] = {
            topiclabel(k), menuleft, topicrow(k), 30, 1, menuright, int16_t(topicrow(k) + 19)};
    boxes[helptopics] = {exithelplabel, exitleft, exittop, 9, 1, exitright, int16_t(exittop + 19)};
    int16_t choice = 0, held = 0;
    bool done = false;
    while (!done) {
        pollmouse([&] { return !done; },
                  [&](const mouseread &m) {
                      const int16_t box = wordbuttons(m, boxes, helptopics + 1, &held);
                      if (box != 0) choice = box == helptopics + 1 ? int16_t(-1) : box;
                      done = box != 0;
                  });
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
