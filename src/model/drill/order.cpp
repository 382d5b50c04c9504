// Word order and learning history: the drill's seed, its word range with a random first word
// and stride, stepping, and the eight-result history bytes.
#include "model/drill/order.h"

#include "model/drill/rules.h"
#include "model/state/state.h"
#include "platform/platform.h"

bool isstride(int16_t s, int16_t todo)
{
    if (s < 1 || todo < 1) return false;
    int16_t t = 1;
    while ((t + 1) * (t + 1) <= s) ++t;  // integer square root, truncated
    if (t < 2) return s == 1 || todo % s != 0;
    for (int16_t d = 2; d <= t; ++d) {
        if (s % d == 0 || todo % s == 0) return false;
    }
    return true;
}

int16_t nextword(int16_t loop, int16_t skip, int16_t start, int16_t end)
{
    loop = static_cast<int16_t>(loop + skip);
    if (loop > end) loop = static_cast<int16_t>(loop - end + start - 1);
    return loop;
}

bool takesn(const char *plural)
{
    if (plural == nullptr || plural[0] == '\0') return true;
    const char *last = plural;
    while (last[1] != '\0') ++last;
    return *last != 'n' && *last != 's';
}

void randomize()
{
    sys::srand(static_cast<uint32_t>(sys::time()));
}

int16_t makeloop(int16_t *start, int16_t *end, int16_t *todo, int16_t *loop, int16_t *skip)
{
    *start = 0;
    *end = -1;
    if (maindata.start >= 1 && maindata.start <= 30 && maindata.end >= 1 && maindata.end <= 30) {
        *start = level[maindata.start];
        *end = static_cast<int16_t>(level[maindata.end + 1] - 1);
    }
    *todo = static_cast<int16_t>(*end - *start + 1);
    // A range without words (or one that would start at the empty entry 0) has nothing to
    // draw from; the drill sees todo 0 and returns before asking anything.
    if (*todo <= 0 || *start < 1) {
        *todo = 0;
        *loop = *start;
        *skip = 1;
        return 0;
    }
    int16_t s = 0;
    do {
        s = static_cast<int16_t>(sys::rand() % *todo);
        if (s == 0) s = 1;
    } while (!isstride(s, *todo));
    *skip = s;
    *loop = static_cast<int16_t>(sys::rand() % *todo + *start);
    return 0;
}

void updateword(int16_t number, uint8_t right)
{
    if (number < 1 || number > 1800) return;
    uint8_t old = persondata.data[number];
    persondata.data[number] = static_cast<uint8_t>((old >> 1) + right);
}
