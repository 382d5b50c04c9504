// The session chooser: the list of STU1..STU22 with its pointer row, the button panel, and the
// password check of the chosen session.
#include <sodium.h>

#include <cstring>

#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "screens/sessions/sessions.h"
#include "storage/sessions/sessionfile.h"
#include "storage/sessions/sessionlock.h"
#include "storage/sessions/verifier.h"
#include "ui/codes.h"
#include "ui/draw/icons.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/draw/working.h"
#include "ui/input/buttons.h"
#include "ui/input/lineedit.h"

// Values of exitprog: leave without a choice, or choose the pointer row (0 runs on).
constexpr int16_t nochoice = 1, choose = 2;

// The chooser's line: the longest password entry (16 characters), its terminator, one spare.
constexpr size_t linebytes = 18;

void makelvl10()
{
    const bool deleting = maindata.input == modedelete;
    struct box {
        const char *caption;
        int16_t x, y;
        const uint8_t *picture;
    };
    const box boxes[6] = {
        {" UP", 8, 188, buttonup},
        {"DOWN", 8, 268, buttondn},
        {"PGUP", 56, 188, buttondu},
        {"PGDN", 56, 268, buttondd},
        {deleting ? "DEL" : "LOAD", 104, 188, deleting ? delbutn : loadbutn},
        {"EXIT", 104, 268, quitbutn},
    };
    for (const box &b : boxes) {
        makewordbox(b.caption, b.x, b.y, 4, 4, 9, 0);
        putimage(static_cast<int16_t>(b.x + 12), static_cast<int16_t>(b.y + 26), b.picture, 0);
    }
}

namespace {
// Top row of the texts of list row n.
int16_t rowy(int16_t n)
{
    return static_cast<int16_t>(18 * n + 59);
}

// The row under a pointer held at (x, y), or 0 when the pointer is outside the list.
int16_t rowat(int16_t x, int16_t y)
{
    if (x < 215 || x > 595 || y < 75 || y > 470) return 0;
    return static_cast<int16_t>((y - 75) / 18 + 1);
}

// Draws the pointer letter on row n.
void drawpointer(int16_t n)
{
    mousehide();
    bigstr("X", 223, rowy(n), 15);
    mouseshow();
}

// Removes the pointer letter of row n with the solid block in the window colour.
void erasepointer(int16_t n)
{
    mousehide();
    bigstr("@", 223, rowy(n), 5);
    mouseshow();
}

// The list window with its rows and column rule, the button panel, and the rows' texts; fills
// rows[1..22] from the session files present now, with their identities in ids[1..22].
void drawlist(personaldata2 *rows, fileid *ids)
{
    showredwin(210, 70, 600, 475, 5);
    setcolor(13);
    for (int16_t k = 1; k <= maxsessions; ++k)
        line(215, static_cast<int16_t>(75 + 18 * k), 595, static_cast<int16_t>(75 + 18 * k));
    line(239, 75, 239, 470);
    line(241, 75, 241, 470);
    setcolor(5);
    line(240, 74, 240, 471);
    makelvl10();
    // All files are read before any row is drawn, so that a working message shown over the list
    // meanwhile can be taken away without taking rows with it.
    beginwork("Reading the sessions ...");
    for (int16_t n = 1; n <= maxsessions; ++n) {
        rows[n] = personaldata2{};
        // A missing or damaged file leaves its row blank, so it can be neither loaded nor
        // deleted from here.
        if (!readsessionfile(n, &rows[n], nullptr, &ids[n])) rows[n] = personaldata2{};
    }
    endwork();
    for (int16_t n = 1; n <= maxsessions; ++n) {
        if (rows[n].exists == 0) continue;
        bigstr(rows[n].fname, 262, rowy(n), 15);
        bigstr(rows[n].lname, 362, rowy(n), 15);
        bigstr(rows[n].clas, 500, rowy(n), 15);
    }
}
}  // namespace

void showchecking()
{
    // In place of the typed line, which says nothing once Enter has been pressed.
    const int16_t wipe[] = {290, 238, 495, 238, 495, 258, 290, 258};
    mousehide();
    setcolor(0);
    setfillstyle(1, 0);
    fillpoly(4, wipe);
    bigstr("Checking the password ...", 293, 240, 15);
    mouseshow();
    updatescreen();
}

namespace {
// Asks for the password of a chosen row; true when it was entered and matches. A password
// that was entered and does not match is told in the message window.
bool checkpassword(const personaldata2 &row)
{
    char strout[linebytes] = {};
    int16_t kbdone = 0, endprog = 0;
    maindata.input = 10;
    mousehide();
    showredwin(285, 200, 500, 270, 0);
    bigstr("Enter the password", 298, 210, 15);
    while (kbdone == 0 && endprog == 0) parsekb(strout, &kbdone, &endprog, 15);
    mouseshow();
    if (endprog == 0) showchecking();
    bool ok = endprog == 0 && passwordmatches(strout, row.passw);
    sodium_memzero(strout, sizeof strout);
    if (endprog == 0 && !ok) showwrongpassword();
    return ok;
}

// Reads the waiting key of the list: the cursor keys move the pointer row *activeone (its
// letter is wiped; the next poll draws it anew). Returns choose for L, D or Enter, nochoice for
// E, Esc or an icon's key, 0 for any other key.
int16_t listkey(int16_t *activeone)
{
    char strout[linebytes] = {};
    int16_t kbdone = 0, endprog = 0, exitprog = 0;
    parsekb(strout, &kbdone, &endprog, 1);
    erasepointer(*activeone);
    if (endprog == keyup && *activeone > 1) --*activeone;
    if (endprog == keydown && *activeone < maxsessions) ++*activeone;
    if (endprog == keypgdn) *activeone = maxsessions;
    if (endprog == keypgup) *activeone = 1;
    if ((endprog >= 1000 && endprog <= 1098) || endprog == endesc) exitprog = nochoice;
    const char c = strout[0];
    if (c == 'l' || c == 'L' || c == 'd' || c == 'D' || kbdone == 1) exitprog = choose;
    if (c == 'e' || c == 'E') exitprog = nochoice;
    return exitprog;
}

// The file of the row last chosen, as it was when the list was read.
fileid chosen;
}  // namespace

fileid chosenfile()
{
    return chosen;
}

int16_t getname()
{
    // Rows 1..22 of the list and their files; entry 0 unused.
    personaldata2 rows[maxsessions + 1];
    fileid ids[maxsessions + 1];
    chosen = fileid{};
    // Loading (50) or deleting (11), as the caller set it; the password entry puts its own
    // mode in its place for a while.
    const int16_t listmode = maindata.input;
    mousehide();
    refreshsessions();
    drawlist(rows, ids);
    mouseshow();

    int16_t activeone = 1;
    bool redraw = true;
    int16_t exitprog = 0, buttonstat = 0, buttonpos = 0;
    int16_t mouset = 0;
    // Moves the pointer row to n: the old letter goes now, the new one on the next poll.
    auto moveto = [&](int16_t n) {
        erasepointer(activeone);
        activeone = n;
        redraw = true;
    };

    while (exitprog == 0) {
        pollmouse([&] { return exitprog == 0; },
                  [&](const mouseread &m) {
                      if (redraw) {
                          drawpointer(activeone);
                          redraw = false;
                      }
                      mouset = domouse(mouset, m.x, m.y);
                      if (clickbutton(m, &buttonpos, &buttonstat, &exitprog)) help();
                      if (buttonpos == 0) {
                          switch (buttonstat) {
                              case chooserexit:
                                  exitprog = nochoice;
                                  break;
                              case chooserload:
                                  exitprog = choose;
                                  break;
                              case chooserpgdn:
                                  moveto(maxsessions);
                                  break;
                              case chooserpgup:
                                  moveto(1);
                                  break;
                              case chooserup:
                                  if (activeone > 1) moveto(static_cast<int16_t>(activeone - 1));
                                  break;
                              case chooserdown:
                                  if (activeone < maxsessions)
                                      moveto(static_cast<int16_t>(activeone + 1));
                                  break;
                              default:
                                  break;
                          }
                          // UP on the first row and DOWN on the last are used up too, so they
                          // cannot act later, once the keys have moved the pointer row. An icon
                          // held stays held.
                          if (buttonstat < ctrlfirst) buttonstat = 0;
                      }
                      int16_t r = m.button == 1 ? rowat(m.x, m.y) : 0;
                      if (r != 0 && r != activeone) moveto(r);
                  });
        if (exitprog != 0) break;

        exitprog = listkey(&activeone);
        redraw = true;
    }

    bool picked = exitprog == choose && rows[activeone].exists == 1;
    // A session open in another trainer is refused before its password is asked for; the lock
    // taken here stays with the caller when the password matches.
    if (picked && !locksession(activeone)) {
        showopenelsewhere();
        picked = false;
    }
    const bool matched = picked && checkpassword(rows[activeone]);
    if (matched)
        chosen = ids[activeone];
    else if (picked)
        unlocksession();
    maindata.input = listmode;
    return matched ? activeone : -1;
}
