// Learning across days: the day a moment belongs to (4 a.m. starts it), a clock set back or far
// ahead, each answer moving its memory state, and the words due on a day with their order, cap
// and the next day something falls due.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "model/review/review.h"
#include "model/schedule/fsrs.h"
#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "support/fixtures.h"

namespace {

// The moment of a local date and time, seconds since 1970.
int64_t localsecs(int year, int month, int mday, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = mday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

// 10 March 2026 is day 20522 since 1 January 1970.
constexpr int32_t march10 = 20522;

// The article state of word w.
memorystate &article(int w)
{
    return persondata.memory[3 * w - 2];
}

}  // namespace

TEST(ScheduleDays, ADayStartsAtFourInTheMorning)
{
    const struct {
        int mday, hour, minute;
        int32_t day;
    } cases[] = {
        {10, 4, 0, march10},      {10, 12, 0, march10},    {10, 23, 59, march10},
        {11, 0, 30, march10},     {11, 3, 59, march10},    {11, 4, 0, march10 + 1},
        {10, 3, 59, march10 - 1}, {1, 12, 0, march10 - 9},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dayof(localsecs(2026, 3, c.mday, c.hour, c.minute)), c.day)
            << "March " << c.mday << " " << c.hour << ":" << c.minute;
    // Leap days and the turn of centuries count as the calendar has them.
    const struct {
        int year, month, mday;
        int32_t day;
    } dates[] = {{1970, 1, 2, 1},
                 {2000, 3, 1, 11017},
                 {2024, 2, 29, 19782},
                 {2026, 12, 31, 20818},
                 {2037, 1, 1, 24472}};
    for (const auto &d : dates)
        EXPECT_EQ(dayof(localsecs(d.year, d.month, d.mday, 12, 0)), d.day)
            << d.year << "-" << d.month;
}

TEST(ScheduleDays, EachAnswerMovesItsStateDatedToday)
{
    freshprogram(int32_t(localsecs(2026, 3, 10, 22, 0)));
    reviewanswer(1, true);
    EXPECT_EQ(article(1).lastday, march10);
    EXPECT_DOUBLE_EQ(article(1).stability, fsrsnext({}, 0, gradegood).stability);
    // After midnight, before 4 a.m.: still the same day, so no time has passed.
    headless::passtime(4 * 3600);
    reviewanswer(1, false);
    const fsrsmemory first = fsrsnext({}, 0, gradegood);
    EXPECT_DOUBLE_EQ(article(1).stability, fsrsnext(first, 0, gradeagain).stability);
    EXPECT_EQ(article(1).lastday, march10);
    // Two days on: the elapsed days count.
    const fsrsmemory second = fsrsnext(first, 0, gradeagain);
    headless::passtime(2 * 86400);
    reviewanswer(1, true);
    EXPECT_DOUBLE_EQ(article(1).stability, fsrsnext(second, 2, gradegood).stability);
    EXPECT_EQ(article(1).lastday, march10 + 2);
    // Only this word and area moved; history byte numbers out of range move nothing.
    reviewanswer(0, true);
    reviewanswer(1801, true);
    for (int i = 2; i <= 1800; ++i) EXPECT_EQ(persondata.memory[i].stability, 0) << i;
}

TEST(ScheduleDays, AClockSetBackCountsNoNegativeTime)
{
    freshprogram(int32_t(localsecs(2026, 3, 10, 12, 0)));
    reviewanswer(1, true);
    const memorystate before = article(1);
    headless::passtime(-5 * 86400);
    EXPECT_EQ(recallon(before, today()), 1.0);
    reviewanswer(1, true);
    const fsrsmemory expected = fsrsnext({before.difficulty, before.stability}, 0, gradegood);
    EXPECT_DOUBLE_EQ(article(1).stability, expected.stability);
    EXPECT_EQ(article(1).lastday, march10) << "the review is not dated back";
}

TEST(ScheduleDays, AClockFarAheadIsNotBelieved)
{
    freshprogram(int32_t(localsecs(2026, 3, 10, 12, 0)));
    article(1) = {5, 3, march10 - 10};
    article(2) = {5, 30, march10};
    // Within a year of the newest review the clock counts as it reads.
    EXPECT_EQ(scheduleday(persondata.memory, march10 + 300), march10 + 300);
    // Further ahead it is taken for a wrong clock: the newest review's day stands in.
    EXPECT_EQ(scheduleday(persondata.memory, march10 + 3000), march10);
    headless::passtime(int64_t(3000) * 86400);
    EXPECT_EQ(today(), march10);
    EXPECT_FALSE(isdue(article(2), today())) << "not overdue by years";
    reviewanswer(3 * 2 - 2, true);
    EXPECT_EQ(article(2).lastday, march10) << "nor dated years ahead";
    // With nothing reviewed yet every clock is believed.
    article(1) = article(2) = {};
    EXPECT_EQ(scheduleday(persondata.memory, march10 + 3000), march10 + 3000);
}

TEST(ScheduleDue, LowestRecallFirstAtMostTwentyOfTheRangeAndArea)
{
    freshprogram(int32_t(localsecs(2026, 3, 10, 12, 0)));
    loadtestnouns(2, 20);
    const int32_t day = today();
    // Words 1..30 reviewed 40 days ago, stabilities scrambled; all of them due.
    for (int w = 1; w <= 30; ++w) article(w) = {5, 1.0 + (w * 7) % 30, day - 40};
    article(31) = {5, 100, day - 40};                  // not due
    persondata.memory[3 * 32 - 1] = {5, 1, day - 40};  // due, but in the noun area
    // Word 33 never answered (no state) is not due however its history reads.
    persondata.data[3 * 33 - 2] = 0x00;
    EXPECT_EQ(duecount(persondata.memory, 1, 40, areaarticle, day), 30);
    EXPECT_EQ(duecount(persondata.memory, 1, 40, areanoun, day), 1);
    int16_t words[600];
    const int16_t n = choosewords(words, 1, 40, 1, 1, areaarticle, true);
    ASSERT_EQ(n, reviewmost);
    for (int i = 1; i < n; ++i)
        EXPECT_LT(recallon(article(words[i - 1]), day), recallon(article(words[i]), day));
    // The twenty of lowest stability: 1..20 days.
    for (int i = 0; i < n; ++i) EXPECT_LE(article(words[i]).stability, 20.0) << words[i];
    // The range limits them.
    EXPECT_EQ(duewords(persondata.memory, 1, 5, areaarticle, day, reviewmost, words), 5);
}

TEST(ScheduleDue, NextSaysWhenTheNextWordsFallDue)
{
    freshprogram(int32_t(localsecs(2026, 3, 10, 12, 0)));
    const int32_t day = march10;
    int32_t when = 0;
    int16_t count = 0;
    EXPECT_FALSE(nextdue(persondata.memory, 1, 20, areaarticle, day, &when, &count));
    // Seven words recall below 90 % after one day, two after five; word 12 is in another area.
    for (int w = 1; w <= 7; ++w) article(w) = {5, 0.5, day};
    for (int w = 8; w <= 9; ++w) article(w) = {5, 5, day};
    persondata.memory[3 * 12] = {5, 0.1, day - 1};
    ASSERT_TRUE(nextdue(persondata.memory, 1, 20, areaarticle, day, &when, &count));
    EXPECT_EQ(when, day + 1);
    EXPECT_EQ(count, 7);
    ASSERT_TRUE(nextdue(persondata.memory, 8, 20, areaarticle, day, &when, &count));
    EXPECT_EQ(when, day + 6) << "recall falls below 90 % only after the stability's days";
    EXPECT_EQ(count, 2);
    // Recall at exactly the stability is 90 %: not yet due.
    EXPECT_FALSE(isdue({5, 5, day}, day + 5));
    EXPECT_TRUE(isdue({5, 5, day}, day + 6));
}
