// The day a moment belongs to, what the schedule counts as today, the update of a memory state
// by a judged answer, and the words due on a day.
#include "model/schedule/schedule.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "model/schedule/fsrs.h"
#include "platform/platform.h"

namespace {

// Day number of a calendar date (days since 1 January 1970), by the proleptic Gregorian
// calendar: years counted from March, so that the leap day ends a year.
int32_t civilday(int year, int month, int mday)
{
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int32_t newestday(const memorystate *memory)
{
    int32_t newest = 0;
    for (int i = 1; i <= 1800; ++i)
        if (memory[i].stability > 0) newest = std::max(newest, memory[i].lastday);
    return newest;
}

int32_t elapsed(const memorystate &m, int32_t day)
{
    return std::max<int32_t>(0, day - m.lastday);
}

bool inrange(int16_t *start, int16_t *end, int16_t area)
{
    *start = std::max<int16_t>(*start, 1);
    *end = std::min<int16_t>(*end, 600);
    return area >= 1 && area <= 3 && *start <= *end;
}

}  // namespace

int32_t dayof(int64_t secs)
{
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return static_cast<int32_t>(secs / 86400);
    const int32_t day = civilday(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return local.tm_hour < daystarthour ? day - 1 : day;
}

int32_t scheduleday(const memorystate *memory, int32_t clockday)
{
    const int32_t newest = newestday(memory);
    if (newest > 0 && clockday - newest > wrongclockdays) return newest;
    return clockday;
}

int32_t today()
{
    return scheduleday(persondata.memory, dayof(sys::time()));
}

void reviewanswer(int16_t number, bool right)
{
    if (number < 1 || number > 1800) return;
    reviewstate(persondata.memory[number], today(), right);
}

void reviewstate(memorystate &m, int32_t day, bool right)
{
    const fsrsmemory before{m.difficulty, m.stability};
    const fsrsmemory after =
        fsrsnext(before, m.stability > 0 ? elapsed(m, day) : 0, right ? gradegood : gradeagain);
    // A clock set back dates the review no earlier than the last one.
    m.lastday = m.stability > 0 ? std::max(m.lastday, day) : day;
    m.difficulty = after.difficulty;
    m.stability = after.stability;
}

double recallon(const memorystate &m, int32_t day)
{
    if (m.stability <= 0) return 1;
    return recallafter(m.stability, elapsed(m, day));
}

bool isdue(const memorystate &m, int32_t day)
{
    return m.stability > 0 && recallon(m, day) < targetretention;
}

int32_t dueday(const memorystate &m, int32_t day)
{
    if (m.stability <= 0) return -1;
    if (isdue(m, day)) return day;
    // Recall falls below the target just after `stability` days: start a day before and step
    // (a few steps at most; the bound keeps a state no reader would pass from looping).
    const double lead = std::clamp(m.stability, 0.0, 36500.0);
    int32_t d = std::max<int32_t>(day, m.lastday + static_cast<int32_t>(lead) - 1);
    for (int steps = 0; steps < 8 && !isdue(m, d); ++steps) ++d;
    return d;
}

int16_t duewords(const memorystate *memory, int16_t start, int16_t end, int16_t area, int32_t day,
                 int16_t most, int16_t *words)
{
    if (!inrange(&start, &end, area)) return 0;
    // Each due word with its recall, worked out once; ties keep the order of word numbers.
    std::pair<double, int16_t> all[600];
    int16_t n = 0;
    for (int16_t w = start; w <= end; ++w) {
        const memorystate &m = memory[3 * w - 3 + area];
        if (isdue(m, day)) all[n++] = {recallon(m, day), w};
    }
    std::stable_sort(all, all + n, [](const auto &a, const auto &b) { return a.first < b.first; });
    n = std::min(n, most);
    for (int16_t i = 0; i < n; ++i) words[i] = all[i].second;
    return n;
}

int16_t duecount(const memorystate *memory, int16_t start, int16_t end, int16_t area, int32_t day)
{
    if (!inrange(&start, &end, area)) return 0;
    int16_t n = 0;
    for (int16_t w = start; w <= end; ++w)
        if (isdue(memory[3 * w - 3 + area], day)) ++n;
    return n;
}

bool nextdue(const memorystate *memory, int16_t start, int16_t end, int16_t area, int32_t day,
             int32_t *when, int16_t *count)
{
    *when = -1;
    *count = 0;
    if (!inrange(&start, &end, area)) return false;
    for (int16_t w = start; w <= end; ++w) {
        const int32_t d = dueday(memory[3 * w - 3 + area], day);
        if (d < 0) continue;
        if (*when < 0 || d < *when) {
            *when = d;
            *count = 0;
        }
        if (d == *when) ++*count;
    }
    return *when >= 0;
}

int16_t areaofactivity(int16_t activity)
{
    switch (activity) {
        case 2:
        case 3:
            return 2;
        case 4:
        case 8:
            return 3;
        default:
            return 1;
    }
}
