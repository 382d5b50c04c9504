// The two windows of the review capability, drawn over the drill screen's question area in the
// program's own look: a grey window, red texts, raised word boxes that sink when pressed.
// The control panel stays live: HELP (and F9) shows the window's help page, STOP (and F10)
// closes it, another icon closes it and is handed back to the main loop.
#include "screens/review/window.h"

#include <cstdio>
#include <vector>

#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "ui/codes.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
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

// The page's boxes as buttons: yes (or OK), and no when there is one.
int16_t pagebuttons(const windowpage &p, wordbutton boxes[2])
{
    const int16_t x = firstx(p);
    boxes[0] = {p.first, x, boxrow, 9, 9, int16_t(x + boxwidth - 1), int16_t(boxrow + 19)};
    if (!p.second) return 1;
    boxes[1] = {
        p.second, rightbox, boxrow, 9, 9, int16_t(rightbox + boxwidth - 1), int16_t(boxrow + 19)};
    return 2;
}

// The window's help page over it; the screen comes back as it was behind the page, the window
// with it.
void showhelp(int16_t area)
{
    std::vector<uint8_t> behind(size_t(scrwidth) * scrheight);
    for (int16_t y = 0; y < scrheight; ++y)
        for (int16_t x = 0; x < scrwidth; ++x) behind[size_t(y) * scrwidth + x] = getpixel(x, y);
    const int16_t before = maindata.area;
    maindata.area = area;
    help();
    maindata.area = before;
    maindata.screenfix = 0;
    mousehide();
    for (int16_t y = 0; y < scrheight; ++y)
        for (int16_t x = 0; x < scrwidth; ++x) putpixel(x, y, behind[size_t(y) * scrwidth + x]);
    mouseshow();
}

// Waits on the window. Returns 1 for the first box, 2 for the second, or a control code
// 1001..1010 of an icon or function key (drawn pressed unless it is STOP). A box or an icon
// acts when the button comes up on it; one released elsewhere is drawn raised and forgotten.
int16_t waitpage(const windowpage &p, int16_t area)
{
    drawpage(p);
    makemouse(4);
    int16_t choice = 0;
    int16_t pressedbox = 0;  // the box held (1 or 2)
    int16_t held = 0;        // the icon held
    wordbutton boxes[2];
    const int16_t nboxes = pagebuttons(p, boxes);
    while (choice == 0) {
        pollmouse([&] { return choice == 0; },
                  [&](const mouseread &m) {
                      if (held == 0) choice = wordbuttons(m, boxes, nboxes, &pressedbox);
                      if (choice != 0 || pressedbox != 0) return;
                      const int16_t code = panelicon(m, &held, 2);
                      if (code == ctrlhelp) {
                          mousehide();
                          clicko(9, 0, 2);
                          mouseshow();
                          showhelp(area);
                      } else if (code == ctrlstop) {
                          // STOP says no; it is shown released, as the drill ends with it.
                          mousehide();
                          clicko(10, 0, 2);
                          mouseshow();
                          choice = code;
                      } else if (code != 0) {
                          choice = code;
                      }
                  });
        if (choice != 0) break;
        const int c = getch();
        if (pressedbox != 0 || held != 0) continue;  // a box or icon is held: its release decides
        if (c == 0) {
            // A key without a character code: F9 is help, another function key closes the
            // window as its icon would; any other such key is one key and chooses nothing.
            const int16_t code = kbhit() ? scancode(getch()) : 0;
            if (code == ctrlhelp) {
                showhelp(area);
            } else if (iscontrol(code)) {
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
    const int16_t choice = waitpage(page, helprepeat);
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
    const int16_t choice = waitpage(page, helpnothing);
    if (choice == 1 || choice == ctrlstop) return 0;
    return choice;
}
