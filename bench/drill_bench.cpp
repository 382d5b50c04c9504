// Drill benchmarks on the headless backend with the virtual clock: a whole drill over all 600
// words answered by a script, and the work one poll of the asking loop costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "screens/drill/drills.h"

namespace {

// Texts of the made-up table, kept for the whole run (the table points into them).
std::vector<std::string> texts;

// 30 lessons of 20 words, a session loaded, the whole range chosen, multiple choice.
void fullprogram()
{
    resetstate();
    static char scratch[81];
    cheesewhiz = scratch;
    headless::reset(1000000);
    if (texts.empty()) {
        texts.reserve(4 * 600);
        for (int w = 1; w <= 600; ++w) {
            texts.push_back("Wort" + std::to_string(w));
            texts.push_back("word" + std::to_string(w));
            texts.push_back("Worte" + std::to_string(w));
            texts.push_back("");
        }
    }
    for (int w = 1; w <= 600; ++w) {
        nounelement &n = datatree[w];
        n.art = static_cast<uint8_t>(1 + (w - 1) % 3);
        n.noun = texts[4 * (w - 1)].data();
        n.english = texts[4 * (w - 1) + 1].data();
        n.plural = texts[4 * (w - 1) + 2].data();
        n.special = texts[4 * (w - 1) + 3].data();
        n.number = static_cast<int16_t>(w);
    }
    for (int k = 1; k <= 31; ++k) level[k] = static_cast<int16_t>(1 + 20 * (k - 1));
    persondata.loaded = 1;
    maindata.start = 1;
    maindata.end = 30;
    maindata.diff = 1;
}

// A whole article drill: 600 questions, each answered by one key, each followed by the
// feedback (the two-second pauses cost nothing on the virtual clock).
void BM_WholeDrill600(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fullprogram();
        for (int k = 0; k < 600; ++k) headless::key('a');
        headless::key('n');  // the drill ends with words missed: no second round
        state.ResumeTiming();
        benchmark::DoNotOptimize(doart());
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_WholeDrill600)->Unit(benchmark::kMillisecond);

// The asking loop polling an idle mouse and keyboard: the script lets `polls` empty polls go
// by before it answers, so the time per item is the cost of one poll. No redraw is asked for,
// so frames presented per poll stays near zero. Each empty poll blocks as the window's would,
// so the virtual clock moves on by the longest wait each time: the dry spell the backend allows
// is widened to cover the polls the script lets go by.
void BM_AskingPoll(benchmark::State &state)
{
    const int polls = 20000;
    int64_t totalpolls = 0;
    int64_t totalpresents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fullprogram();
        maindata.start = maindata.end = 1;
        headless::setfailafter(int64_t(2) * polls * safetywaitms);
        int idle = 0;
        int answered = 0;
        headless::onidle([&] {
            if (++idle % polls != 0) return;
            headless::key(++answered < 20 ? 'a' : 27);
        });
        int before = headless::presents();
        state.ResumeTiming();
        benchmark::DoNotOptimize(doart());
        state.PauseTiming();
        totalpolls += idle;
        totalpresents += headless::presents() - before;
        headless::onidle(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(totalpolls);
    state.counters["presents_per_poll"] =
        totalpolls ? static_cast<double>(totalpresents) / static_cast<double>(totalpolls) : 0;
}
BENCHMARK(BM_AskingPoll)->Unit(benchmark::kMillisecond);

}  // namespace
