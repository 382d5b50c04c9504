// Noun data file benchmark: reading the shipped 600-word noun.ge with its key, as the start-up
// does (target: under 5 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "model/state/state.h"
#include "storage/nouns/nounfile.h"

namespace {

void BM_ReadShippedNounFile(benchmark::State &state)
{
    const std::string folder = ZENDRILL_BINARY_DIR "/";
    if (!std::filesystem::exists(folder + "noun.ge")) {
        state.SkipWithError("noun.ge has not been built");
        return;
    }
    resetstate();
    static char scratch[81];
    cheesewhiz = scratch;
    for (auto _ : state) {
        if (readdatafrom({folder}) != 0) {
            state.SkipWithError("noun.ge was not read");
            break;
        }
        benchmark::DoNotOptimize(level[31]);
        state.PauseTiming();
        releasenouns();
        state.ResumeTiming();
    }
    // The words read, to show the file is the whole list.
    if (readdatafrom({folder}) == 0) state.counters["words"] = level[31] - 1;
    releasenouns();
}
BENCHMARK(BM_ReadShippedNounFile)->Unit(benchmark::kMillisecond);

}  // namespace
