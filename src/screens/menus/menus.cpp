// Drawing and hit-testing of the text-row menus, and the key reading all four menus share.
#include "platform/platform.h"
#include "screens/menus/menurows.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/input/lineedit.h"

void openrows(const rowmenu &m)
{
    mousehide();
    showwin(m.left, m.top, m.right, m.bottom);
    for (int16_t row = 1; row <= m.nrows; row++) drawrow(m, row, unlit);
    setcolor(8);
    for (int16_t i = 0; i < m.ndark; i++)
        line(m.rulefrom, m.darkrules[i], m.ruleto, m.darkrules[i]);
    setcolor(15);
    for (int16_t i = 0; i < m.nlight; i++)
        line(m.rulefrom, m.lightrules[i], m.ruleto, m.lightrules[i]);
    mouseshow();
}

int16_t rowat(const rowmenu &m, int16_t x, int16_t y)
{
    if (x < m.hitleft || x > m.hitright) return 0;
    for (int16_t row = 1; row <= m.nrows; row++) {
        const menurow &r = m.rows[row - 1];
        if (y >= r.top && y <= r.bottom) return row;
    }
    return 0;
}

void drawrow(const rowmenu &m, int16_t row, int16_t colour)
{
    if (row < 1 || row > m.nrows) return;
    bigstr(m.rows[row - 1].text, m.textx, m.rows[row - 1].texty, colour);
}

void unlightall(const rowmenu &m)
{
    mousehide();
    for (int16_t row = 1; row <= m.nrows; row++) drawrow(m, row, unlit);
    mouseshow();
}

void readmenukey(int16_t *endprog)
{
    // Room for the one character plus the one that would end the line, and the terminator.
    char strout[4] = {};
    int16_t kbdone = 0;
    parsekb(strout, &kbdone, endprog, 1);
}
