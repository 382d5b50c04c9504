// A benchmark of learning, not of speed: a simulated class of 200 learners studies the 600
// shipped nouns (their articles) for 90 days, 10 minutes a day at 4 s an answer, and five ways
// of choosing the day's words are compared by the words each leaves recalled with 90 % or more
// the day after the 90th, per hour studied.
//
// The learners' memory is not the scheduler's own model: each word a learner has met is
// forgotten exponentially with a half-life drawn per learner and per word (log-normal around
// two days); a right answer after a gap of a day or more doubles it, a wrong one halves it, and
// every answer (the right one is shown) restarts the forgetting. A word never met is guessed
// (one article in three).
//
// The ways:
//   lesson drill    the lesson range as the drills ask it: the current lesson once a day, the
//                   next lesson from the day after one was 80 % right (and nothing else);
// and four that start each day with that lesson drill, then spend the ten minutes on rounds of
// at most 20 words of the lessons met so far that the way finds due, and any time left on
// further drills of the current lesson (moving on after one 80 % right):
//   weakest first   the words not yet known by their history bytes, weakest first;
//   Leitner         the words whose box is due (five boxes, reviewed every 1, 2, 4, 8, 16 days;
//                   right moves a word up a box, wrong back to the first);
//   SM-2            the words due by SM-2 (right = quality 4, wrong = quality 1);
//   due first       the words due today by the memory model, lowest predicted recall first, as
//                   the review mode asks them;
// and, to show what the order of the due words does once more are due than time allows:
//   due, likely     the same due words, highest predicted recall first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "model/drill/order.h"
#include "model/review/review.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "storage/nouns/nounfile.h"

namespace {

constexpr int learners = 200;
constexpr int days = 90;
constexpr int answersaday = 10 * 60 / 4;
constexpr double secondsperanswer = 4;
// The median half-life of a word just met, in days.
constexpr double basehalflife = 2;

enum class way { lessondrill, weakestfirst, leitner, sm2, duefirst, duelikelyfirst };

// How a right answer after a gap grows the half-life: doubled whatever the gap, or by the
// spacing effect, more the less likely the word was to be recalled (doubled at 50 %).
enum class growth { doubling, spacing };

// What a learner's memory of one word is, in the simulation's own model.
struct trace {
    bool met = false;
    double halflife = 1;  // days
    int32_t last = 0;     // day of the last answer
};

// The words of lesson k as the shipped noun table has them (30 lessons of 20 without it).
struct lessons {
    int16_t count = 30;
    int16_t first[32] = {};
};

lessons shippedlessons()
{
    lessons l;
    const std::string folder = ZENDRILL_BINARY_DIR "/";
    resetstate();
    static char scratch[81];
    cheesewhiz = scratch;
    if (std::filesystem::exists(folder + "noun.ge") && readdatafrom({folder}) == 0) {
        l.count = 0;
        while (l.count < 30 && level[l.count + 2] > 0) ++l.count;
        for (int k = 1; k <= l.count + 1; ++k) l.first[k] = level[k];
        releasenouns();
    } else {
        for (int k = 1; k <= 31; ++k) l.first[k] = static_cast<int16_t>(1 + 20 * (k - 1));
    }
    return l;
}

// One learner's run through the 90 days under one way of choosing words.
class learner {
   public:
    learner(way how, growth grows, const lessons &l, uint32_t seed)
        : how_(how), grows_(grows), lessons_(l), gen_(seed)
    {
        resetstate();
        std::lognormal_distribution<double> spread(0.0, 0.5);
        const double own = spread(gen_);
        for (int w = 1; w <= 600; ++w) base_[w] = basehalflife * own * spread(gen_);
    }

    void study()
    {
        for (int32_t day = 1; day <= days; ++day) {
            day_ = day;
            used_ = 0;
            lessonday();
            if (how_ == way::lessondrill) continue;
            // The rest of the ten minutes: what the way finds due, then lesson drills again.
            reviewtime();
            while (used_ < answersaday) lessonday();
        }
    }

    // Words recalled with 90 % or more the day after the last day.
    int recalled() const
    {
        int n = 0;
        for (int w = 1; w <= 600; ++w)
            if (recall(w, days + 1) >= 0.9) ++n;
        return n;
    }

    int64_t answers() const { return answers_; }
    int64_t reviews() const { return reviews_; }
    int16_t lesson() const { return lesson_; }

   private:
    double recall(int w, int32_t day) const
    {
        const trace &t = memory_[w];
        if (!t.met) return 1.0 / 3;
        return std::exp2(-(day - t.last) / t.halflife);
    }

    // One answer to word w today: drawn from the learner's memory, then recorded as the
    // trainer records it and as each way's own bookkeeping needs.
    bool answer(int w)
    {
        trace &t = memory_[w];
        const double p = recall(w, day_);
        const bool right = std::bernoulli_distribution(p)(gen_);
        if (!t.met) {
            t.met = true;
            t.halflife = base_[w];
        } else if (!right) {
            t.halflife = std::max(t.halflife / 2, 0.05);
        } else if (day_ - t.last >= 1) {
            t.halflife *= grows_ == growth::doubling ? 2 : 1 + 2 * (1 - p);
        }
        t.last = day_;
        updateword(static_cast<int16_t>(3 * w - 2), right ? 0x80 : 0);
        reviewstate(persondata.memory[3 * w - 2], day_, right);
        leitnerafter(w, right);
        sm2after(w, right);
        ++used_;
        ++answers_;
        return right;
    }

    // The current lesson once (as far as the day's time goes); the next lesson from the next
    // drill on when 80 % were right.
    void lessonday()
    {
        int right = 0, asked = 0;
        for (int w = lessons_.first[lesson_]; w < lessons_.first[lesson_ + 1]; ++w, ++asked) {
            if (how_ != way::lessondrill && used_ >= answersaday) return;
            right += answer(w);
        }
        if (asked > 0 && right * 5 >= asked * 4 && lesson_ < lessons_.count) ++lesson_;
    }

    int16_t lastword() const { return static_cast<int16_t>(lessons_.first[lesson_ + 1] - 1); }

    void reviewtime()
    {
        while (used_ < answersaday) {
            int16_t words[600];
            const int16_t n = roundof(words);
            if (n == 0) return;
            for (int16_t i = 0; i < n && used_ < answersaday; ++i, ++reviews_) answer(words[i]);
        }
    }

    // The words of the next review round under this way.
    int16_t roundof(int16_t *words)
    {
        switch (how_) {
            case way::weakestfirst:
                return reviewwords(1, lastword(), areaarticle, words);
            case way::duefirst:
                return duewords(persondata.memory, 1, lastword(), areaarticle, day_, reviewmost,
                                words);
            case way::duelikelyfirst: {
                // All the due words, then the 20 of highest predicted recall, highest first.
                const int16_t all =
                    duewords(persondata.memory, 1, lastword(), areaarticle, day_, 600, words);
                std::reverse(words, words + all);
                return std::min(all, reviewmost);
            }
            case way::leitner:
            case way::sm2: {
                int16_t n = 0;
                for (int16_t w = 1; w <= lastword() && n < reviewmost; ++w)
                    if (memory_[w].met && dueby(w)) words[n++] = w;
                return n;
            }
            default:
                return 0;
        }
    }

    bool dueby(int w) const
    {
        if (how_ == way::leitner) return day_ - memory_[w].last >= (1 << (box_[w] - 1));
        return day_ - memory_[w].last >= sm2interval_[w];
    }

    void leitnerafter(int w, bool right) { box_[w] = right ? std::min(box_[w] + 1, 5) : 1; }

    void sm2after(int w, bool right)
    {
        const double q = right ? 4 : 1;
        if (!right) {
            sm2reps_[w] = 0;
            sm2interval_[w] = 1;
        } else {
            ++sm2reps_[w];
            sm2interval_[w] = sm2reps_[w] == 1 ? 1
                              : sm2reps_[w] == 2
                                  ? 6
                                  : static_cast<int>(std::lround(sm2interval_[w] * ease_[w]));
        }
        ease_[w] = std::max(1.3, ease_[w] + 0.1 - (5 - q) * (0.08 + (5 - q) * 0.02));
    }

    way how_;
    growth grows_;
    const lessons &lessons_;
    std::mt19937 gen_;
    double base_[601] = {};
    trace memory_[601];
    int box_[601] = {};
    int sm2reps_[601] = {};
    int sm2interval_[601] = {};
    double ease_[601] = {};
    int32_t day_ = 0;
    int16_t lesson_ = 1;
    int used_ = 0;
    int64_t answers_ = 0;
    int64_t reviews_ = 0;  // answers given in review rounds

   public:
    void startbooks()
    {
        for (int w = 0; w <= 600; ++w) {
            box_[w] = 1;
            ease_[w] = 2.5;
        }
    }
};

void BM_Learning(benchmark::State &state, growth grows, way how)
{
    const lessons l = shippedlessons();
    double recalled = 0, hours = 0, reviews = 0, reached = 0;
    for (auto _ : state) {
        recalled = hours = reviews = reached = 0;
        for (int k = 0; k < learners; ++k) {
            // The same learners (the same seeds) for every way.
            auto one = std::make_unique<learner>(how, grows, l, 1000u + static_cast<uint32_t>(k));
            one->startbooks();
            one->study();
            recalled += one->recalled();
            reviews += static_cast<double>(one->reviews());
            reached += one->lesson();
            hours += static_cast<double>(one->answers()) * secondsperanswer / 3600;
        }
    }
    resetstate();
    state.counters["recalled"] = recalled / learners;
    state.counters["hours"] = hours / learners;
    state.counters["per_hour"] = recalled / hours;
    state.counters["review_share"] = reviews / (hours * 3600 / secondsperanswer);
    state.counters["lesson"] = reached / learners;
}
#define LEARNING(name, grows, how) \
    BENCHMARK_CAPTURE(BM_Learning, name, grows, how)->Iterations(1)->Unit(benchmark::kSecond)
LEARNING(doubling_lesson_drill, growth::doubling, way::lessondrill);
LEARNING(doubling_weakest_first, growth::doubling, way::weakestfirst);
LEARNING(doubling_leitner, growth::doubling, way::leitner);
LEARNING(doubling_sm2, growth::doubling, way::sm2);
LEARNING(doubling_due_first, growth::doubling, way::duefirst);
LEARNING(doubling_due_likely_first, growth::doubling, way::duelikelyfirst);
LEARNING(spacing_lesson_drill, growth::spacing, way::lessondrill);
LEARNING(spacing_weakest_first, growth::spacing, way::weakestfirst);
LEARNING(spacing_leitner, growth::spacing, way::leitner);
LEARNING(spacing_sm2, growth::spacing, way::sm2);
LEARNING(spacing_due_first, growth::spacing, way::duefirst);
LEARNING(spacing_due_likely_first, growth::spacing, way::duelikelyfirst);

}  // namespace
