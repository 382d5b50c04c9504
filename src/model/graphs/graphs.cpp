// Graph data: a word's learning history byte scored for the latest, overall and improvement
// measures, and drawn as one bar (or three thin bars) of the graph browser.
#include "model/graphs/graphs.h"

#include "model/graphs/graphcodes.h"
#include "platform/platform.h"

// Every bar starts on the y axis.
constexpr int16_t barleft = 294;

namespace {
int16_t bit(int16_t data, int16_t n)
{
    return int16_t((data >> n) & 1);
}

// Score of the six results from bit t down to bit t - 5, the newest weighing most; each
// weight is two thirds of the one before, rounded.
int16_t windowscore(int16_t data, int16_t t)
{
    static constexpr int16_t weights[6] = {81, 54, 36, 24, 16, 11};
    int16_t score = 0;
    for (int16_t k = 0; k < 6; k++) score = int16_t(score + weights[k] * bit(data, int16_t(t - k)));
    return score;
}

int16_t barcolour(int16_t score)
{
    if (score < 70) return 12;
    if (score < 106) return 14;
    if (score < 152) return 10;
    return 15;
}

// One bar of `score` over rows first..last; a score of 0 leaves a dot on the axis per row.
void bar(int16_t score, int16_t first, int16_t last)
{
    setcolor(barcolour(score));
    const int16_t right = int16_t(barleft + static_cast<int16_t>(1.5 * score));
    for (int16_t y = first; y <= last; y++) line(barleft, y, right, y);
}
}  // namespace

int16_t graphvalue(int16_t graphtype, const uint8_t *data, int16_t w)
{
    const int16_t a = data[3 * w - 2];
    const int16_t n = data[3 * w - 1];
    const int16_t p = data[3 * w];
    switch (graphtype) {
        case grapharticle:
            return a;
        case graphnoun:
            return n;
        case graphplural:
            return p;
        case graphaverage:
            return int16_t((a + n + p) / 3);
        default:
            return 0;
    }
}

int16_t graphscore(int16_t graphlen, int16_t data)
{
    switch (graphlen) {
        case graphlatest:
            return bit(data, 7) ? 198 : 0;
        case graphoverall:
        case graphimprove:
            return windowscore(data, 7);
        default:
            return 0;
    }
}

void computegraph(int16_t graphlen, int16_t data, int16_t startline)
{
    switch (graphlen) {
        case graphlatest:
        case graphoverall:
            bar(graphscore(graphlen, data), int16_t(startline + 4), int16_t(startline + 14));
            break;
        case graphimprove:
            // Newest window on top.
            bar(windowscore(data, 7), int16_t(startline + 3), int16_t(startline + 6));
            bar(windowscore(data, 6), int16_t(startline + 7), int16_t(startline + 10));
            bar(windowscore(data, 5), int16_t(startline + 11), int16_t(startline + 14));
            break;
        default:
            break;
    }
}
