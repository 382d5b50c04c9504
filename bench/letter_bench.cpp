// Lettering benchmarks on the headless framebuffer: a full 60-character line of the 8x16
// lettering (a help page line) and a lesson label of the 5x5 lettering. A help page draws
// about 20 such lines; a line should take well under a millisecond.
#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"
#include "ui/draw/letter.h"

namespace {

void BM_bigstr_60(benchmark::State &state)
{
    headless::reset();
    const char *line = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 012345";
    for (auto _ : state) bigstr(line, 100, 200, 15);
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_bigstr_60);

void BM_outstr_label(benchmark::State &state)
{
    headless::reset();
    for (auto _ : state) outstr("LESSON 30", 100, 200, 15);
}
BENCHMARK(BM_outstr_label);

}  // namespace
