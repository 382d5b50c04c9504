// Reads of the mouse for the screens' polling loops, with the edges of the left button.
#include "ui/input/poll.h"

#include "ui/panel/panel.h"

bool pressed(const mouseread &m)
{
    return (m.button & 1) != 0 && (m.before & 1) == 0;
}

bool released(const mouseread &m)
{
    return m.button == 0 && (m.before & 1) != 0;
}

bool leftonly(const mouseread &m)
{
    return m.button == 1;
}

mouseread readmouse()
{
    mouseread m;
    mousestate(&m.button, &m.x, &m.y);
    m.before = mousebefore();
    return m;
}

void beforeread()
{
    followspeech();
}
