// The pie sector's span fill against the routine it replaced, kept here as the reference: a
// per-pixel angle test (atan2) over the whole bounding box, then a border pass with the same
// test on every neighbour. Every pixel of every tested sector must come out the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

bool refinpie(int32_t dx, int32_t dy, int32_t rx, int32_t ry, double from, double to)
{
    const double ex = double(dx) / (rx + 0.5), ey = double(dy) / (ry + 0.5);
    if (ex * ex + ey * ey > 1.0) return false;
    if (to - from >= 360.0) return true;
    if (dx == 0 && dy == 0) return true;
    double a =
        std::atan2(-double(dy) * (rx + 0.5) / (ry + 0.5), double(dx)) * 180.0 / std::numbers::pi;
    if (a < from) a += 360.0;
    if (a < from) a += 360.0;
    return a <= to;
}

// The reference sector, drawn with putpixel and line in fill colour `fill` and outline `edge`.
void refsector(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t xrad, int16_t yrad,
               int16_t fill, int16_t edge)
{
    const int32_t rx = std::abs(int32_t(xrad)), ry = std::abs(int32_t(yrad));
    double from = std::fmod(double(stangle), 360.0);
    if (from < 0) from += 360.0;
    double sweep = double(endangle) - double(stangle);
    if (sweep >= 360.0) {
        sweep = 360.0;
    } else {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0) sweep += 360.0;
    }
    const double to = from + sweep;
    auto inside = [&](int32_t px, int32_t py) {
        return refinpie(px - x, py - y, rx, ry, from, to);
    };
    const int32_t x1 = std::max<int32_t>(x - rx, 0), x2 = std::min<int32_t>(x + rx, scrwidth - 1);
    const int32_t y1 = std::max<int32_t>(y - ry, 0), y2 = std::min<int32_t>(y + ry, scrheight - 1);
    for (int32_t py = y1; py <= y2; ++py)
        for (int32_t px = x1; px <= x2; ++px)
            if (inside(px, py)) putpixel(int16_t(px), int16_t(py), fill);
    for (int32_t py = y1; py <= y2; ++py)
        for (int32_t px = x1; px <= x2; ++px)
            if (inside(px, py) && (!inside(px - 1, py) || !inside(px + 1, py) ||
                                   !inside(px, py - 1) || !inside(px, py + 1)))
                putpixel(int16_t(px), int16_t(py), edge);
    if (sweep < 360.0) {
        setcolor(edge);
        for (double a : {from, to}) {
            const double r = a * std::numbers::pi / 180.0;
            line(x, y, int16_t(x + std::lround(rx * std::cos(r))),
                 int16_t(y - std::lround(ry * std::sin(r))));
        }
    }
}

struct pie {
    int16_t x, y, from, to, rx, ry;
};

// Number of pixels where the sector differs from the reference (both on a black screen).
int differences(const pie &p, int16_t fill, int16_t edge)
{
    headless::reset();
    refsector(p.x, p.y, p.from, p.to, p.rx, p.ry, fill, edge);
    std::vector<uint8_t> want(&framebuffer[0][0], &framebuffer[0][0] + scrwidth * scrheight);
    headless::reset();
    setcolor(edge);
    setfillstyle(1, fill);
    sector(p.x, p.y, p.from, p.to, p.rx, p.ry);
    int diff = 0;
    for (int i = 0; i < scrwidth * scrheight; ++i)
        diff += (&framebuffer[0][0])[i] != want[size_t(i)];
    return diff;
}

}  // namespace

// The progress meter's pie, from 0 to every whole angle it can reach, white on white as the
// meter draws it and with a border of its own colour to show the outline too.
TEST(RasterSector, TheMetersPieMatchesTheReferenceAtEveryAngle)
{
    for (int16_t to = 0; to <= 360; ++to) {
        EXPECT_EQ(differences({417, 418, 0, to, 50, 50}, 15, 15), 0) << "0.." << to;
        EXPECT_EQ(differences({417, 418, 0, to, 50, 50}, 15, 12), 0) << "0.." << to << " outlined";
    }
}

TEST(RasterSector, OtherStartsRadiiAndClippingMatchTheReference)
{
    const pie table[] = {
        {300, 240, 45, 135, 50, 50},     {300, 240, 90, 89, 40, 40},   {300, 240, 100, 80, 60, 60},
        {300, 240, 200, 20, 30, 30},     {300, 240, 315, 405, 50, 50}, {300, 240, -90, 90, 50, 50},
        {300, 240, 10, 350, 70, 20},     {300, 240, 30, 60, 20, 70},   {300, 240, 0, 0, 50, 50},
        {300, 240, 180, 180, 50, 50},    {300, 240, 270, 630, 50, 50}, {300, 240, 0, 720, 25, 25},
        {300, 240, 45, 46, 50, 50},      {300, 240, 0, 360, 0, 0},     {300, 240, 0, 270, 0, 10},
        {300, 240, 135, 225, 1, 1},      {5, 5, 0, 270, 40, 40},       {630, 470, 90, 360, 50, 30},
        {320, -20, 180, 360, 60, 60},    {320, 500, 0, 180, 60, 60},   {-30, 240, 300, 60, 50, 50},
        {600, 460, -720, 720, 100, 100}, {417, 418, 0, 359, 49, 51},   {200, 200, 1, 359, 3, 3},
    };
    for (const pie &p : table)
        EXPECT_EQ(differences(p, 15, 4), 0)
            << p.x << "," << p.y << " " << p.from << ".." << p.to << " r " << p.rx << "x" << p.ry;
    // Every start at one radius, a quarter turn each.
    for (int16_t from = 0; from < 360; from += 7)
        EXPECT_EQ(differences({320, 240, from, int16_t(from + 90), 45, 45}, 15, 4), 0) << from;
}
