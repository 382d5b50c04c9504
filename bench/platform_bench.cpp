// Platform benchmarks on the headless framebuffer: a full-screen filled rectangle, and the
// work the window does for a changed frame before handing it to the display: noticing the
// change, converting the palette indices to ARGB with the pointer composited (the same
// framergba a backend fills an ARGB texture or canvas with), and keeping the shown copy. Target:
// converting and presenting a changed frame in under 1 ms; the upload to the display server
// is measured on a real window by bench/report.sh. Also the progress meter's pie, drawn after
// every answer (target: 25 us).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

const int16_t fullscreen[] = {0, 0, 639, 0, 639, 479, 0, 479};

void BM_fillpoly_fullscreen(benchmark::State &state)
{
    headless::reset();
    int16_t colour = 1;
    for (auto _ : state) {
        // A new colour every time, so every pixel is written.
        colour = int16_t(colour % 15 + 1);
        setcolor(colour);
        setfillstyle(1, colour);
        fillpoly(4, fullscreen);
    }
    benchmark::DoNotOptimize(framebuffer[479][639]);
    state.SetItemsProcessed(state.iterations() * scrwidth * scrheight);
}
BENCHMARK(BM_fillpoly_fullscreen)->Unit(benchmark::kMicrosecond);

// The progress meter's pie as a drill draws it: centre (417, 418), radius 50, white on white,
// from 0 degrees to the share done (the argument, in degrees).
void BM_sector_meter(benchmark::State &state)
{
    headless::reset();
    setcolor(15);
    setfillstyle(1, 15);
    const int16_t to = int16_t(state.range(0));
    for (auto _ : state) sector(417, 418, 0, to, 50, 50);
    benchmark::DoNotOptimize(framebuffer[418][417]);
}
BENCHMARK(BM_sector_meter)->Arg(51)->Arg(180)->Arg(360)->Unit(benchmark::kMicrosecond);

// A busy picture with the pointer shown over it.
void busyscreen()
{
    headless::reset();
    for (int y = 0; y < scrheight; ++y)
        for (int x = 0; x < scrwidth; ++x)
            putpixel(int16_t(x), int16_t(y), int16_t((x / 8 + y) & 15));
    mousereset(nullptr);
    mouseshow();
}

void BM_framergba(benchmark::State &state)
{
    busyscreen();
    std::vector<uint32_t> texture(size_t(scrwidth) * scrheight);
    for (auto _ : state) {
        framergba(texture.data(), scrwidth, true);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * scrwidth * scrheight);
}
BENCHMARK(BM_framergba)->Unit(benchmark::kMicrosecond);

// One pixel changed since the last present: the window notices, converts and marks it shown.
void BM_changedframe(benchmark::State &state)
{
    busyscreen();
    std::vector<uint32_t> texture(size_t(scrwidth) * scrheight);
    markpresented();
    int16_t colour = 0;
    for (auto _ : state) {
        colour = int16_t((colour + 1) & 15);
        putpixel(320, 240, colour);
        if (screenchanged()) {
            framergba(texture.data(), scrwidth, true);
            markpresented();
        }
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_changedframe)->Unit(benchmark::kMicrosecond);

// The same loop when a screen redraws the same picture on every pass: no present at all.
void BM_unchangedredraw(benchmark::State &state)
{
    busyscreen();
    const int16_t box[] = {100, 100, 539, 100, 539, 379, 100, 379};
    auto redraw = [&] {
        setcolor(3);
        setfillstyle(1, 3);
        fillpoly(4, box);
        setcolor(0);
        setfillstyle(1, 0);
        fillpoly(4, box);
    };
    redraw();
    markpresented();
    for (auto _ : state) {
        redraw();
        if (screenchanged()) state.SkipWithError("an unchanged picture counted as changed");
    }
}
BENCHMARK(BM_unchangedredraw)->Unit(benchmark::kMicrosecond);

}  // namespace
