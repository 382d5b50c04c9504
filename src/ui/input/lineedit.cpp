// The line editor every polling loop reads the keyboard through (parsekb), and the mouse
// start-up and the two pointer shapes with their screen regions.
#include "ui/input/lineedit.h"

#include <cstring>

#include "charset/charset.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "ui/codes.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"

// Hand with the forefinger pointing up: 16 screen-mask rows, then 16 pointer-mask rows.
const uint16_t mousem1[32] = {0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE000, 0xE000, 0xE000,
                              0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
                              0x1E00, 0x1200, 0x1200, 0x1200, 0x1200, 0x13FF, 0x1249, 0x1249,
                              0xF249, 0x9001, 0x9001, 0x9001, 0x8001, 0x8001, 0x8001, 0xFFFF};

// Arrow pointing up and left.
const uint16_t mouse4[32] = {0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F,
                             0x801F, 0x800F, 0x80FF, 0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE3F,
                             0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00, 0x3F00, 0x3F80,
                             0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000};

// Bytes the keyboard sends for the keys the editor acts on.
constexpr int keyenter = 13;
constexpr int keybackspace = 8;
constexpr int keyesc = 27;

// Most password dots the typed-answer line shows.
constexpr int maxdots = 14;

int16_t scancode(int scan)
{
    if (scan >= 59 && scan <= 68) return int16_t(scan - 59 + ctrlfirst);     // F1..F10
    if (scan >= 84 && scan <= 103) return int16_t(scan - 84 + ctrlshifted);  // Shift/Ctrl+F1..F10
    switch (scan) {
        case 72:
            return keyup;
        case 80:
            return keydown;
        case 73:
            return keypgup;
        case 81:
            return keypgdn;
        default:
            return 0;
    }
}

// Echo of the typed line by input mode: plain for fill-in-the-blank and names, dots for
// passwords; nothing while a settings menu is open, except in the session chooser.
enum class echo { none, plain, masked };

namespace {
echo echofor(int16_t mode, int16_t menuopen)
{
    if ((mode == 0 || mode == 13) && menuopen == 0) return echo::plain;
    if (mode == 10 || mode == 11) return echo::masked;
    if (mode == 12 && menuopen == 0) return echo::masked;
    return echo::none;
}

// Appends one byte, never letting the line grow past `lenostr` + 1 characters (the size the
// caller's buffer is made for).
void append(char *strout, int16_t lenostr, uint8_t c)
{
    const size_t n = std::strlen(strout);
    if (n >= size_t(lenostr) + 1) return;
    strout[n] = char(c);
    strout[n + 1] = 0;
}

void showline(const char *strout, echo how)
{
    mousehide();
    if (how == echo::plain) {
        wipe(leterase4, 0);
        bigstr(strout, 298, 240, 15);
    } else if (how == echo::masked) {
        char dots[maxdots + 1];
        size_t n = std::strlen(strout);
        if (n > maxdots) n = maxdots;
        std::memset(dots, '`', n);
        dots[n] = 0;
        wipe(leterase4, 0);
        bigstr(dots, 298, 240, 15);
    }
    mouseshow();
}
}  // namespace

void parsekb(char *strout, int16_t *kbdone, int16_t *endprog, int16_t lenostr)
{
    if (*kbdone != 0 || *endprog != 0) return;
    int c = getch();

    if (c == 0) {
        *endprog = scancode(getch());
        return;
    }

    // Multiple choice and true or false: every key but Esc is a one-key answer.
    if (inputmode() == 1 || inputmode() == 2) {
        if (c == keyesc) {
            *endprog = 1;
        } else {
            if (c >= 97 && c <= 127) c -= 32;
            append(strout, lenostr, uint8_t(c));
            *kbdone = 1;
        }
        return;
    }

    bool changed = false;
    const uint8_t letter = lineletter(c, strout[0] == 0);
    if (c == keyenter) {
        *kbdone = 1;
    } else if (c == keybackspace) {
        const size_t n = std::strlen(strout);
        if (n > 0) strout[n - 1] = 0;
        *kbdone = 0;
        changed = true;
    } else if (c == keyesc) {
        *endprog = 1;
    } else if (letter != 0) {
        append(strout, lenostr, letter);
        *kbdone = 0;
        changed = true;
    }

    if (std::strlen(strout) > size_t(lenostr)) *kbdone = 1;
    if (changed) showline(strout, echofor(inputmode(), ifctrl));
}

int16_t inmouse()
{
    int16_t buttons = 0;
    if (mousereset(&buttons) == 0) return 0;
    mouseshow();
    // Only the column is asked for; the row is put in the middle of the screen.
    mousesetpos(480, 240);
    return buttons;
}

void makemouse(int16_t type)
{
    if (type == -1) mouseshape(5, 0, mousem1);
    if (type == 0 || type == 4) mouseshape(2, 0, mouse4);
}

int16_t domouse(int16_t mouset, int16_t x, int16_t y)
{
    if (y < 64 && mouset != 3) {
        makemouse(-1);
        return 3;
    }
    if (y >= 64 && x >= 160 && mouset != 2) {
        makemouse(0);
        return 2;
    }
    if (y >= 64 && x < 144 && mouset != 1) {
        makemouse(0);
        return 1;
    }
    return mouset;
}
