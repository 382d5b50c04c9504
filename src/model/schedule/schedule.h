// Learning across days: every judged answer moves the memory state of its word and area
// (persondata.memory, beside the history byte it belongs to), and the words whose predicted
// recall today has fallen below the target are the ones due for review.
//
// Days are the student's local calendar days, each starting at 4 a.m., so a late evening
// session counts for the day it began. The clock may be wrong: a clock set back never makes
// elapsed time negative, and a clock more than a year ahead of the newest review is not
// believed (the newest review's day stands in for it), so no review counts as overdue by years.
#pragma once

#include <cstdint>

#include "model/state/state.h"

// The hour a new day begins.
constexpr int daystarthour = 4;
// How far past the newest review the clock may be before it is taken for a wrong clock.
constexpr int32_t wrongclockdays = 366;

// The day of the local calendar that the moment `secs` (seconds since 1970) belongs to.
int32_t dayof(int64_t secs);

// The day the schedule counts as today for `memory` (1801 states): the clock's day, or the
// newest review's day when the clock reads more than a year past it.
int32_t scheduleday(const memorystate *memory, int32_t clockday);

// Today for the open session, from the platform clock.
int32_t today();

// Moves memory state `m` by an answer given on `day`: right is good, wrong is again. A day
// before the last review counts as no time passed and leaves the review's day as it was.
void reviewstate(memorystate &m, int32_t day, bool right);

// Records a judged answer in the memory state that belongs to history byte `number` (1..1800)
// of the open session, as given today.
void reviewanswer(int16_t number, bool right);

// The memory state's predicted recall on `day`; 1 for a word never reviewed.
double recallon(const memorystate &m, int32_t day);

// A word is due on `day` once it has been reviewed and its predicted recall has fallen below
// the target retention.
bool isdue(const memorystate &m, int32_t day);

// The first day from `day` on when `m` is due; -1 for a word never reviewed.
int32_t dueday(const memorystate &m, int32_t day);

// The words of start..end due on `day` in `area` (1 article, 2 noun, 3 plural) of `memory`,
// lowest recall first (equal ones by word number), at most `most`, into `words`; returns how
// many.
int16_t duewords(const memorystate *memory, int16_t start, int16_t end, int16_t area, int32_t day,
                 int16_t most, int16_t *words);

// How many words of start..end are due on `day` in `area` of `memory`.
int16_t duecount(const memorystate *memory, int16_t start, int16_t end, int16_t area, int32_t day);

// When nothing is due on `day`: the next day on which some words of the range fall due, and
// how many, into `when` and `count`. False when no word of the range has been reviewed.
bool nextdue(const memorystate *memory, int16_t start, int16_t end, int16_t area, int32_t day,
             int32_t *when, int16_t *count);

// The history area the activity `activity` (1..8) writes: 1 article, 2 noun, 3 plural.
int16_t areaofactivity(int16_t activity);
