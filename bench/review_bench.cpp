// Review benchmarks: choosing the words to review over all 600 words of the table (target:
// under 1 ms), with histories that leave most words to review, so the ranking does the most
// work, and the words due today that review mode asks, most of the table due.
#include <benchmark/benchmark.h>

#include "model/review/review.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/platform.h"

namespace {

// 30 lessons of 20 words; every history byte a different mix of right and wrong answers,
// one word in eight known.
void table()
{
    resetstate();
    for (int k = 1; k <= 31; ++k) level[k] = static_cast<int16_t>(1 + 20 * (k - 1));
    for (int i = 1; i <= 1800; ++i) persondata.data[i] = static_cast<uint8_t>((i * 37) % 256);
    // Every memory state reviewed 30 days ago with its own stability: most of them due.
    const int32_t day = today();
    for (int i = 1; i <= 1800; ++i) persondata.memory[i] = {5, 1.0 + (i * 37) % 40, day - 30};
    persondata.loaded = 1;
}

void BM_ReviewWords600(benchmark::State &state)
{
    table();
    int16_t words[600];
    for (auto _ : state) {
        benchmark::DoNotOptimize(reviewwords(1, 600, areaarticle, words));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReviewWords600)->Unit(benchmark::kMicrosecond);

// What the drill calls: the choice in review mode, the words due today lowest recall first.
void BM_ChooseWordsReview600(benchmark::State &state)
{
    table();
    sys::srand(1);
    int16_t words[600];
    for (auto _ : state) {
        benchmark::DoNotOptimize(choosewords(words, 1, 600, 1, 1, areaplural, true));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChooseWordsReview600)->Unit(benchmark::kMicrosecond);

}  // namespace
