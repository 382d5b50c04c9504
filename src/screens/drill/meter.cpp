// The drill screen's frame (answer controls, progress windows, the right-o-meter picture) and
// the live progress figures: per cent correct, per cent complete, words remaining, the pie and
// the thermometer column.
#include "screens/drill/meter.h"

#include "model/state/state.h"
#include "platform/platform.h"
#include "ui/draw/icons.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/input/buttons.h"
#include "ui/panel/panel.h"

namespace {

// One vertical line in `colour`.
void column(int16_t colour, int16_t x, int16_t y1, int16_t y2)
{
    setcolor(colour);
    line(x, y1, x, y2);
}

}  // namespace

void displaygraph()
{
    clearslate();
    clearbutton();

    showredwin(500, 65, 639, 478, 1);
    setcolor(9);
    line(505, 407, 634, 407);
    bigstr("Percent Correct", 510, 426, 15);
    putimage(540, 90, right2, 0);
    // The picture's top label shows only "00"; these strokes put the one in front of it.
    setcolor(0);
    line(537, 151, 537, 158);
    line(535, 159, 539, 159);
    line(534, 153, 536, 151);
    // The percent panel covers the loudspeaker mark's corner: the mark goes on the panel.
    speechground(1);

    showredwin(161, 358, 499, 478, 2);
    setcolor(10);
    line(331, 363, 331, 473);
    bigstr("Percent Complete", 181, 378, 15);
    bigstr("Words Remaining", 181, 418, 15);
    bigstr("50%", 341, 410, 15);
    bigstr("  0%", 456, 410, 15);

    switch (maindata.diff) {
        case 0:
            makelvl0();
            break;
        case 1:
            makewordbox("A", 67, 190, 2, 1, 9, 0);
            makewordbox("B", 67, 240, 2, 1, 9, 0);
            makewordbox("C", 67, 290, 2, 1, 9, 0);
            break;
        case 2:
            makewordbox("True", 52, 200, 5, 1, 9, 0);
            makewordbox("False", 52, 280, 5, 1, 9, 0);
            break;
        default:
            break;
    }
}

void updategr(int16_t *right, int16_t *total, int16_t todo, int16_t wasright)
{
    *right = static_cast<int16_t>(*right + wasright);
    *total = static_cast<int16_t>(*total + 1);
    float percentdone = todo != 0 ? static_cast<float>(*total) / todo * 100 : 0.0f;
    float percentright = *total != 0 ? static_cast<float>(*right) / *total * 100 : 0.0f;
    int16_t remaining = static_cast<int16_t>(todo - *total);

    wipe(leterase5, 2);
    wipe(leterase7, 2);
    wipe(leterase6, 1);

    char figure[32];
    fmtsig(percentright, 4, figure);
    bigstr(figure, 558, 450, 15);
    fmtsig(percentdone, 3, figure);
    bigstr(figure, 231, 400, 15);
    fmtsig(remaining, 3, figure);
    bigstr(figure, 231, 444, 15);

    // The pie is drawn over the old one, so it only ever grows.
    setfillstyle(1, 15);
    setcolor(15);
    sector(417, 418, 0, static_cast<int16_t>(percentdone * 3.6), 50, 50);

    // Two pixels of tube per per cent; the middle two columns stand one pixel higher.
    int16_t h = static_cast<int16_t>(2 * static_cast<int16_t>(percentright));
    if (wasright == 1) {
        column(12, 576, static_cast<int16_t>(355 - h), 355);
        column(12, 573, static_cast<int16_t>(355 - h), 355);
        column(12, 575, static_cast<int16_t>(354 - h), 355);
        column(12, 574, static_cast<int16_t>(354 - h), 355);
    } else {
        column(0, 576, 156, static_cast<int16_t>(355 - h));
        column(0, 573, 156, static_cast<int16_t>(355 - h));
        column(0, 575, 155, static_cast<int16_t>(354 - h));
        column(0, 574, 155, static_cast<int16_t>(354 - h));
    }
}
