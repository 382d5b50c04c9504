// Context help: the page of the current help context with its two boxes, the wait on them,
// the graph help page, and the save prompt shown when quitting with unsaved work.
#include "screens/help/help.h"

#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/pages.h"
#include "screens/sessions/sessions.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"

// Columns of the two boxes that close a page, and of the save prompt's boxes.
constexpr int16_t leftbox = 250;
constexpr int16_t rightbox = 442;
constexpr int16_t boxwidth = 108;  // 9 units of 12 pixels, both edges counted

// A box of a page or of the prompt as a button; it is hit one pixel beyond its right and
// bottom edges.
static wordbutton pagebox(const char *label, int16_t x, int16_t y)
{
    return {label, x, y, 9, 9, int16_t(x + boxwidth), int16_t(y + 20)};
}

// The graph page and the drill pages are drawn over a running graph browser or drill, which
// redraws its own screen once help is over.
static bool overdrillorgraphs(int16_t area)
{
    return area == 6 || area >= 10;
}

int16_t helpmouse(int16_t endy)
{
    makemouse(4);
    mousexrange(200, 600);
    mouseyrange(70, endy);
    mouseshow();
    int16_t choice = 0, held = 0;
    bool done = false;
    const int16_t top = int16_t(endy - 45);
    const wordbutton boxes[2] = {pagebox(mainhelplabel, leftbox, top),
                                 pagebox(exithelplabel, rightbox, top)};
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

void displaygraphtext()
{
    showwin(200, 70, 600, 477);
    drawitems(graphtext());
}

// Save or don't save, as one byte typed at the prompt chooses: 1 save, 2 don't, 0 neither.
static int16_t savekey(int c)
{
    switch (c) {
        case 'Y':
        case 'y':
        case 'S':
        case 's':
            return 1;
        case 'N':
        case 'n':
        case 'D':
        case 'd':
            return 2;
        default:
            return 0;
    }
}

int16_t offersave()
{
    // The quit path is reached: no more Esc for a pending close request. Another close
    // request, while the prompt waits or already while the screens were closing down, means
    // "save", so no work is lost by closing the window twice.
    closeaccepted();
    const int16_t closes = int16_t(closerequests() - closeagain());

    mousehide();
    clearslate();
    showwin(200, 70, 600, savebottom);
    drawitems(saveprompt());
    makemouse(4);
    mousexrange(200, 600);
    mouseyrange(70, savebottom);
    mouseshow();

    const auto &items = saveprompt();
    const helpitem &savebox = items[items.size() - 2];
    const helpitem &dontbox = items[items.size() - 1];
    const wordbutton boxes[2] = {pagebox(savebox.text, savebox.col, savebox.row),
                                 pagebox(dontbox.text, dontbox.col, dontbox.row)};
    int16_t choice = 0, held = 0;
    bool done = false;
    while (!done) {
        pollmouse([&] { return !done; },
                  [&](const mouseread &m) {
                      if (closerequests() > closes) {
                          choice = 1;
                      } else {
                          choice = wordbuttons(m, boxes, 2, &held);
                      }
                      done = choice != 0;
                  });
        if (done) break;
        if (closerequests() > closes) {
            choice = 1;
            break;
        }
        // A key without a character code (F10, Del, ...) comes as 0 and its scan code: it is
        // one key and chooses nothing, though the scan code may be the code of Y, S, N or D.
        const int c = getch();
        if (c == 0) {
            if (kbhit()) getch();
            continue;
        }
        const int16_t chosen = savekey(c);
        if (chosen != 0) {
            choice = chosen;
            done = true;
        }
    }
    mousexrange(0, 639);
    mouseyrange(0, 479);
    if (choice == 1) return savedata();
    return 1;
}

int16_t help()
{
    if (maindata.area == -1) return offersave();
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
