// Choosing the words of a drill: the whole lesson range in its stepping order, or the words
// to review ranked by their learning history; and the scrambled round of missed words.
#include "model/review/review.h"

#include <algorithm>
#include <bit>

#include "model/drill/rules.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/platform.h"

namespace {

// Right answers among the bits of `history` that `mask` keeps.
int16_t rights(uint8_t history, uint8_t mask)
{
    return static_cast<int16_t>(std::popcount(static_cast<unsigned>(history & mask)));
}

uint8_t historyof(int16_t w, int16_t area)
{
    return persondata.data[3 * w - 3 + area];
}

// Puts words[from..to) in a random order, each draw the generator's value modulo n.
void scramble(int16_t *words, int16_t from, int16_t to)
{
    for (int16_t i = static_cast<int16_t>(to - 1); i > from; --i) {
        const int16_t j = static_cast<int16_t>(from + sys::rand() % (i - from + 1));
        std::swap(words[i], words[j]);
    }
}

}  // namespace

bool isknown(uint8_t history)
{
    return (history & 0xE0) == 0xE0;
}

int16_t weakness(uint8_t history)
{
    return static_cast<int16_t>((history >> 7) << 8 | rights(history, 0xE0) << 4 |
                                rights(history, 0xFF));
}

int16_t reviewwords(int16_t start, int16_t end, int16_t area, int16_t *words)
{
    if (area < areaarticle || area > areaplural) return 0;
    int16_t n = 0;
    int16_t all[600];
    for (int16_t w = std::max<int16_t>(start, 1); w <= end && w <= 600; ++w) {
        if (!isknown(historyof(w, area))) all[n++] = w;
    }
    // Stable, so equally weak words keep the order of their word numbers.
    std::stable_sort(all, all + n, [area](int16_t a, int16_t b) {
        return weakness(historyof(a, area)) < weakness(historyof(b, area));
    });
    n = std::min(n, reviewmost);
    std::copy(all, all + n, words);
    return n;
}

int16_t choosewords(int16_t *words, int16_t start, int16_t end, int16_t loop, int16_t skip,
                    int16_t area, bool review)
{
    if (!review) {
        const int16_t todo = static_cast<int16_t>(end - start + 1);
        for (int16_t i = 0; i < todo; ++i) {
            words[i] = loop;
            loop = nextword(loop, skip, start, end);
        }
        return todo < 0 ? 0 : todo;
    }
    // Words to review are the words due today, lowest predicted recall first.
    return duewords(persondata.memory, start, end, area, today(), reviewmost, words);
}

int16_t repeatwords(int16_t *words, const int16_t *missed, int16_t n)
{
    std::copy(missed, missed + n, words);
    scramble(words, 0, n);
    return n;
}
