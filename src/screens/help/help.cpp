// Context help: the page of the current help context with its two boxes, the wait on them,
// the graph help page, and the save prompt shown when quitting with unsaved work.
#include "screens/help/help.h"

#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/pages.h"
#include "screens/sessions/sessions.h"
#include "ui/draw/windows.h"
#include "ui/input/lineedit.h"

// Columns of the two boxes that close a page, and of the save prompt's boxes.
constexpr int16_t leftbox = 250;
constexpr int16_t rightbox = 442;
constexpr int16_t boxwidth = 108;  // 9 units of 12 pixels, both edges counted

static bool inbox(int16_t x, int16_t y, int16_t left, int16_t top)
{
    return x >= left && x <= left + boxwidth && y >= top && y <= top + 20;
}

// The graph page and the drill pages are drawn over a running graph browser or drill, which
// redraws its own screen once help is over.
static bool overdrillorgraphs(int16_t area)
{
    return area == 6 || area >= 10;
}

// Draws box `label` at (x, y) pressed, the pointer hidden meanwhile.
static void pressbox(const char *label, int16_t x, int16_t y)
{
    mousehide();
    makewordbox(label, x, y, 9, 1, 1, 1);
    mouseshow();
}

int16_t helpmouse(int16_t endy)
{
    makemouse(4);
    mousexrange(200, 600);
    mouseyrange(70, endy);
    mouseshow();
    int16_t choice = 0;
    bool done = false;
    const int16_t top = int16_t(endy - 45);
    while (!done) {
        while (!kbhit() && !done) {
            int16_t button, x, y;
            mousestate(&button, &x, &y);
            if (button == 1 && choice == 0) {
                if (inbox(x, y, leftbox, top)) {
                    pressbox(mainhelplabel, leftbox, top);
                    choice = 1;
                } else if (inbox(x, y, rightbox, top)) {
                    pressbox(exithelplabel, rightbox, top);
                    choice = 2;
                }
            }
            if (button == 0 && choice != 0) done = true;
        }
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
    int16_t choice = 0;
    bool done = false;
    while (!done) {
        while (!kbhit() && !done) {
            if (closerequests() > closes) {
                choice = 1;
                done = true;
                break;
            }
            int16_t button, x, y;
            mousestate(&button, &x, &y);
            if (button == 1 && choice == 0) {
                if (inbox(x, y, savebox.col, savebox.row)) {
                    pressbox(savebox.text, savebox.col, savebox.row);
                    choice = 1;
                } else if (inbox(x, y, dontbox.col, dontbox.row)) {
                    pressbox(dontbox.text, dontbox.col, dontbox.row);
                    choice = 2;
                }
            }
            if (button == 0 && choice != 0) done = true;
        }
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
