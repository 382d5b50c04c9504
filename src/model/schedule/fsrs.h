// The memory model that schedules reviews across days: FSRS-6 with its 21 published default
// parameters. A word's memory in an area is its difficulty D (1..10) and its stability S (the
// days until the predicted recall falls to 90 %); each answer moves both, by how long ago the
// last review was and whether the answer was right. Whole days only: no steps within a day, no
// random spread of intervals. Numbers are rounded to 8 decimals where the model's reference
// scheduler rounds them, so the two agree to the day.
#pragma once

#include <cstdint>

// The recall the schedule aims at: a word is due once its predicted recall falls below it.
constexpr double targetretention = 0.9;
// The longest interval between two reviews, in days.
constexpr int32_t longestinterval = 365;

// Grades of an answer. The drills know right and wrong only: right is good, wrong is again.
constexpr int16_t gradeagain = 1;
constexpr int16_t gradehard = 2;
constexpr int16_t gradegood = 3;
constexpr int16_t gradeeasy = 4;

// Difficulty and stability; stability 0 is a word never reviewed.
struct fsrsmemory {
    double difficulty = 0;
    double stability = 0;
};

// Predicted recall `days` (>= 0) after the last review of a memory of `stability` (> 0).
double recallafter(double stability, int32_t days);

// The memory after an answer of `grade` (1..4) given `days` (>= 0) after the last review; for a
// word never reviewed (stability 0) the first memory of that grade.
fsrsmemory fsrsnext(fsrsmemory m, int32_t days, int16_t grade);

// Days until the review after this one, for an answer of `grade` given `days` after the last
// review of `m`: the interval that keeps recall at the target, at least 1 and at most
// longestinterval, and kept in the grades' order (again < hard < good < easy).
int32_t fsrsinterval(fsrsmemory m, int32_t days, int16_t grade);
