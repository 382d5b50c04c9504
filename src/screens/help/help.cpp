// Context help: the page of the current help context with its two boxes and the wait on them.
#include "screens/help/help.h"

#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/pages.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"

// Columns of the two boxes that close a page, and of the save prompt's boxes.
constexpr int16_t leftbox = 250;
constexpr int16_t rightbox = 442;
constexpr int16_t boxwidth = 108;  // 9 units of 12 pixels, both edges counted

wordbutton helpbox(const char *label, int16_t x, int16_t y)
{
    return {label, x, y, 9, 9, int16_t(x + boxwidth), int16_t(y + 20)};
}

namespace {
// The graph page and the drill pages are drawn over a running graph browser or drill, which
// redraws its own screen once help is over.
bool overdrillorgraphs(int16_t area)
{
    return area == 6 || area >= 10;
}
}  // namespace

int16_t helpmouse(int16_t endy)
{
    makemouse(4);
    mousexrange(200, 600);
    mouseyrange(70, endy);
    mouseshow();
    int16_t choice = 0, held = 0;
    bool done = false;
    const int16_t top = int16_t(endy - 45);
    const wordbutton boxes[2] = {helpbox(mainhelplabel, leftbox, top),
                                 helpbox(exithelplabel, rightbox, top)};
    while (!done) {
        pollmouse([&] { return !done; },
                  [&](const mouseread &m) {
                      choice = wordbuttons(m, boxes, 2, &held);
                      done = choice != 0;
                  });
        if (done) break;
        // Esc leaves; any other key asks for main help. An extended key is one key press:
        // its scan code is read and dropped.
        const int c = getch();
        if (c == 27) {
            choice = 2;
        } else {
            choice = 1;
            if (c == 0 && kbhit()) getch();
        }
        done = true;
    }
    mousexrange(0, 639);
    mouseyrange(0, 479);
    return choice;
}

int16_t help()
{
    helppage page;
    if (!contextpage(maindata.area, &page)) return 1;

    mousehide();
    showwin(200, 70, 600, page.bottom);
    for (const auto &part : page.parts) drawitems(part);
    const int16_t boxrow = int16_t(page.bottom - 45);
    makewordbox(mainhelplabel, leftbox, boxrow, 9, 1, 9, 0);
    makewordbox(exithelplabel, rightbox, boxrow, 9, 1, 9, 0);
    const int16_t choice = helpmouse(page.bottom);
    if (overdrillorgraphs(maindata.area)) maindata.screenfix = 1;
    if (choice == 1) mainhelp();
    return 1;
}
