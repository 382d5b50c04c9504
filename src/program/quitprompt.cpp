// The prompt shown when the student quits with a session open: save it first, or not.
#include "program/quitprompt.h"

#include "platform/platform.h"
#include "screens/help/help.h"
#include "screens/help/pages.h"
#include "screens/sessions/sessions.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"
#include "ui/input/poll.h"

namespace {

// Save or don't save, as one byte typed at the prompt chooses: 1 save, 2 don't, 0 neither.
int16_t savekey(int c)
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

}  // namespace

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
    const wordbutton boxes[2] = {helpbox(savebox.text, savebox.col, savebox.row),
                                 helpbox(dontbox.text, dontbox.col, dontbox.row)};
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
