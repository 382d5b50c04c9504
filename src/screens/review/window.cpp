// The two windows of the review capability, drawn over the drill screen's question area in the
// program's own look: a grey window, red texts, raised word boxes that sink when pressed.
// The control panel stays live: HELP (and F9) shows the window's help page, STOP (and F10)
// closes it, another icon closes it and is handed back to the main loop.
#include "screens/review/window.h"

#include <cstdio>

#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/input/lineedit.h"
#include "ui/panel/panel.h"

namespace {

// The window lies inside the question area, so the progress meter stays in view.
constexpr int16_t winleft = 176, wintop = 150, winright = 484, winbottom = 290;
constexpr int16_t textx = 185;
constexpr int16_t boxrow = 250;
constexpr int16_t boxwidth = 108;  // 9 units of 12 pixels
constexpr int16_t leftbox = 206, rightbox = 346, middlebox = 276;

constexpr int16_t red = 4;
constexpr int16_t ctrlhelp = 1009;
constexpr int16_t ctrlstop = 1010;

// One window: up to four lines of text and one or two boxes.
struct windowpage {
    const char *lines[4];
    const char *first;   // the box that says yes (or OK)
    const char *second;  // the box that says no, nullptr for none
};

int16_t firstx(const windowpage &p)
{
    return p.second ? leftbox : middlebox;
}

bool inbox(int16_t x, int16_t y, int16_t left)
{
    return x >= left && x < left + boxwidth && y >= boxrow && y < boxrow + 20;
}

void drawpage(const windowpage &p)
{
    mousehide();
    showwin(winleft, wintop, winright, winbottom);
    for (int16_t i = 0; i < 4; ++i) {
        if (p.lines[i]) bigstr(p.lines[i], textx, int16_t(wintop + 12 + 16 * i), red);
    }
    makewordbox(p.first, firstx(p), boxrow, 9, 1, 9, 0);
    if (p.second) makewordbox(p.second, rightbox, boxrow, 9, 1, 9, 0);
    mouseshow();
}

void pressbox(const char *label, int16_t x)
{
    mousehide();
    makewordbox(label, x, boxrow, 9, 1, 1, 1);
    mouseshow();
}

// The window's help page over it; the window comes back on a clean question area.
void showhelp(const windowpage &p, int16_t area)
{
    const int16_t before = maindata.area;
    maindata.area = area;
    help();
    maindata.area = before;
    maindata.screenfix = 0;
    mousehide();
    clearslate();
    mouseshow();
    drawpage(p);
}

// The function key a scan code stands for (F1..F10 are 59..68), or 0.
int16_t functionkey(int c)
{
    return c >= 59 && c <= 68 ? int16_t(1000 + c - 58) : 0;
}

// Waits on the window. Returns 1 for the first box, 2 for the second, or a control code
// 1001..1010 of an icon or function key (drawn pressed unless it is STOP).
int16_t waitpage(const windowpage &p, int16_t area)
{
    drawpage(p);
    makemouse(4);
    int16_t choice = 0;
    int16_t pressed = 0;  // the box pressed (1 or 2); it is chosen when the button comes up
    while (choice == 0) {
        while (!kbhit() && choice == 0) {
            int16_t button = 0, x = 0, y = 0;
            mousestate(&button, &x, &y);
            if (pressed != 0) {
                // Wherever the button comes up, the pressed box is chosen.
                if (button == 0) choice = pressed;
            } else if (button == 1 && y < 64) {
                const int16_t code = int16_t(getctrl(x) + 1000);
                if (code == ctrlhelp) {
                    showhelp(p, area);
                } else {
                    mousehide();
                    if (code != ctrlstop) clicko(getctrl(x), 1, 2);
                    mouseshow();
                    choice = code;
                }
            } else if (button == 1 && inbox(x, y, firstx(p))) {
                pressbox(p.first, firstx(p));
                pressed = 1;
            } else if (button == 1 && p.second && inbox(x, y, rightbox)) {
                pressbox(p.second, rightbox);
                pressed = 2;
            }
        }
        if (choice != 0) break;
        const int c = getch();
        if (pressed != 0) continue;  // a box is held: only its release decides
        if (c == 0) {
            // A key without a character code: F9 is help, another function key closes the
            // window as its icon would; any other such key is one key and chooses nothing.
            const int16_t code = kbhit() ? functionkey(getch()) : 0;
            if (code == ctrlhelp) {
                showhelp(p, area);
            } else if (code != 0) {
                if (code != ctrlstop) {
                    mousehide();
                    clicko(int16_t(code - 1000), 1, 1);
                    mouseshow();
                }
                choice = code;
            }
        } else if (c == 'Y' || c == 'y' || c == '\r') {
            choice = 1;
        } else if (c == 'N' || c == 'n' || c == 27) {
            choice = p.second ? 2 : 1;
        } else if (!p.second) {
            choice = 1;  // the notice closes with any key
        }
    }
    return choice;
}

}  // namespace

int16_t offerrepeat(int16_t missed)
{
    char first[40];
    std::snprintf(first, sizeof first, "     You missed %d word%s in this", missed,
                  missed == 1 ? "" : "s");
    const windowpage page = {
        {first,
         missed == 1 ? "drill.  Do you want to drill it" : "drill.  Do you want to drill them",
         "again?  Press Y for YES or N for NO.", nullptr},
        "   Yes",
        "   No"};
    const int16_t choice = waitpage(page, repeatarea);
    if (choice == 1) return 1;
    if (choice == 2 || choice == ctrlstop) return 0;
    return choice;
}

int16_t nothingtoreview(int16_t start, int16_t end, int16_t area)
{
    const int32_t day = today();
    int32_t when = 0;
    int16_t count = 0;
    char next[48];
    windowpage page = {{"   No word of these lessons is due", "for review yet.  Drill them first",
                        "with WORDS set to ALL in the", "LESSON menu."},
                       "   OK",
                       nullptr};
    if (nextdue(persondata.memory, start, end, area, day, &when, &count)) {
        const int32_t days = when - day;
        char in[24];
        if (days <= 1)
            std::snprintf(in, sizeof in, "tomorrow");
        else
            std::snprintf(in, sizeof in, "in %d days", static_cast<int>(days));
        std::snprintf(next, sizeof next, "Next: %s, %d word%s", in, count, count == 1 ? "" : "s");
        page.lines[1] = "for review today.";
        page.lines[2] = next;
        page.lines[3] = nullptr;
    }
    // No drill screen is drawn: the window stands alone on a clean work area.
    mousehide();
    clearslate();
    mouseshow();
    const int16_t choice = waitpage(page, nothingarea);
    if (choice == 1 || choice == ctrlstop) return 0;
    return choice;
}
