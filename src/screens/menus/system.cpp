// The system menu (the five session commands) and the activity menu (the eight activities),
// opened by the SYSTEM and TOPIC icons.
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/menus/menurows.h"
#include "screens/menus/menus.h"
#include "ui/input/poll.h"

namespace {

const menurow systemrows[5] = {
    {"Load a session", 73, 73, 91},
    {"Save a session", 92, 92, 110},
    {"Start a new session", 111, 111, 129},
    {"Delete a saved session", 130, 130, 148},
    {"QUIT", 149, 149, 165},
};
const int16_t systemdark[5] = {89, 108, 127, 146, 165};
const int16_t systemlight[4] = {90, 109, 128, 147};
const rowmenu systemmenu = {0, 65,         192, 171,         9, 6, 187, systemrows,
                            5, systemdark, 5,   systemlight, 4, 6, 186};

// The menu names some activities differently from the status display.
const menurow activityrows[8] = {
    {"German article practice", 73, 73, 91},
    {"German to English noun translation", 92, 92, 110},
    {"English to German noun translation", 111, 111, 129},
    {"German noun plurals", 130, 130, 148},
    {"Nominative article practice", 149, 149, 167},
    {"Accusative article practice", 168, 168, 186},
    {"Dative article practice", 187, 187, 205},
    {"Dative plural practice", 206, 206, 224},
};
const int16_t activitydark[8] = {89, 108, 127, 146, 165, 184, 203, 222};
const int16_t activitylight[7] = {90, 109, 128, 147, 166, 185, 204};
const rowmenu activitymenu = {64, 65,           352, 229,           73, 70, 347, activityrows,
                              8,  activitydark, 8,   activitylight, 7,  70, 346};

// The row a function key stands for in a menu of `nrows` rows, or 0 for any other code.
constexpr int16_t keyrow(int16_t endprog, int16_t nrows)
{
    return endprog >= 1001 && endprog <= 1000 + nrows ? int16_t(endprog - 1000) : 0;
}

// Runs a text menu until a click, Esc or a function key ends it; the result is the lit row.
int16_t pickrow(const rowmenu &m)
{
    openrows(m);
    int16_t litbutton = 0;   // the lit row, 0 none
    int16_t buttonstat = 0;  // 1 once the left button alone was seen pressed
    int16_t exitprog = 0;    // the menu ends
    int16_t endprog = 0;     // control code from the line editor: 1 Esc, above 1000 a key
    bool cleared = false;    // the pointer left the rows and the lit row was put out

    while (exitprog == 0) {
        // A click that ends the menu ends it before the keyboard is looked at again.
        pollmouse([&] { return exitprog == 0; },
                  [&](const mouseread &rd) {
                      const int16_t button = rd.button, x = rd.x, y = rd.y;
                      const int16_t k = rowat(m, x, y);
                      if (k != 0) {
                          cleared = false;
                          if (k != litbutton) {
                              mousehide();
                              drawrow(m, litbutton, unlit);
                              drawrow(m, k, lit);
                              litbutton = k;
                              mouseshow();
                          }
                      } else if (!cleared) {
                          mousehide();
                          drawrow(m, litbutton, unlit);
                          litbutton = 0;
                          mouseshow();
                          cleared = true;
                      }
                      if (leftalone(button)) buttonstat = 1;
                      if (allup(button) && buttonstat != 0) exitprog = 1;
                  });
        if (exitprog != 0) break;
        readmenukey(&endprog);
        if (endprog > 1000) {
            litbutton = keyrow(endprog, m.nrows);
            unlightall(m);
        }
        // Esc keeps the lit row; a control code has chosen. Either ends the menu now, so the
        // pointer cannot change the choice and keys still waiting are left alone.
        if (endprog != 0) exitprog = 1;
    }
    return litbutton;
}

}  // namespace

int16_t doctrl1()
{
    return pickrow(systemmenu);
}

void doctrl2()
{
    const int16_t row = pickrow(activitymenu);
    if (row != 0) maindata.activity = row;
}
