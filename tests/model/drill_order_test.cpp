// Word order and learning history: strides, ranges, stepping through every word once, and
// the history bytes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/drill/order.h"
#include "model/drill/rules.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "support/fixtures.h"

namespace {

// Tests how a drill walks through its words: a range of lessons becomes a range of word numbers,
// makeloop draws a first word and a stride, and nextword steps by that stride, wrapping inside the
// range. The strides isstride accepts are gathered once here and serve as the yardstick for both
// the drawing and the stepping tests. The last test covers the byte that keeps a word's latest
// eight results.
std::set<int> acceptedstrides(int todo)
{
    std::set<int> out;
    // Strides stay below the count, except that a count of 1 still tries stride 1; otherwise the
    // loop would not run at all.
    for (int s = 1; s < (todo > 1 ? todo : 2); ++s) {
        if (isstride(static_cast<int16_t>(s), static_cast<int16_t>(todo))) out.insert(s);
    }
    return out;
}

}  // namespace

TEST(DrillOrder, stridesAreOneAndThePrimesNotDividingTheCount)
{
    // For 6 words, 2 and 3 divide the count and 4 is not prime, which leaves 1 and 5.
    const struct {
        int todo;
        std::set<int> strides;
    } cases[] = {
        {1, {1}},
        {2, {1}},
        {6, {1, 5}},
        {7, {1, 2, 3, 5}},
        {11, {1, 2, 3, 5, 7}},
        {30, {1, 7, 11, 13, 17, 19, 23, 29}},
    };
    for (const auto &c : cases) EXPECT_EQ(acceptedstrides(c.todo), c.strides) << c.todo;
}

TEST(DrillOrder, makeloopDrawsOnlyAcceptedStridesAndFirstWordsInRange)
{
    freshprogram();
    loadtestnouns(4, 7);  // lesson 2..3 = words 8..21, 14 words
    maindata.start = 2;
    maindata.end = 3;
    std::set<int> strides, firsts;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        sys::srand(seed);
        int16_t start, end, todo, loop, skip;
        EXPECT_EQ(makeloop(&start, &end, &todo, &loop, &skip), 0);
        ASSERT_EQ(start, 8);
        ASSERT_EQ(end, 21);
        ASSERT_EQ(todo, 14);
        strides.insert(skip);
        firsts.insert(loop);
    }
    // Equality works both ways: no other stride was drawn, and each of 1, 3, 5, 11 and 13 came up
    // within the 400 seeds.
    EXPECT_EQ(strides, acceptedstrides(14));
    // Fourteen different values with 8 as the lowest and 21 as the highest mean every word of the
    // range came first at least once.
    EXPECT_EQ(firsts.size(), 14u);
    EXPECT_EQ(*firsts.begin(), 8);
    EXPECT_EQ(*firsts.rbegin(), 21);
}

TEST(DrillOrder, steppingVisitsEveryWordOnceFromAnyFirstWord)
{
    for (int todo : {1, 2, 6, 7, 13, 30}) {
        const int16_t start = 5, end = static_cast<int16_t>(start + todo - 1);
        for (int skip : acceptedstrides(todo)) {
            for (int16_t first = start; first <= end; ++first) {
                std::vector<int> seen(todo, 0);
                int16_t loop = first;
                for (int k = 0; k < todo; ++k) {
                    // Checked before loop is used as an index, since a word outside the range
                    // would write beyond seen.
                    ASSERT_GE(loop, start);
                    ASSERT_LE(loop, end);
                    ++seen[loop - start];
                    loop = nextword(loop, static_cast<int16_t>(skip), start, end);
                }
                // A stride sharing no factor with the count reaches every word before repeating: 6
                // words from 5 with stride 5 go 5, 10, 9, 8, 7, 6 and back to 5.
                EXPECT_EQ(std::vector<int>(todo, 1), seen) << todo << " skip " << skip;
                EXPECT_EQ(loop, first) << "a full round comes back to the first word";
            }
        }
    }
}

TEST(DrillOrder, oneWordRangeAndSameSecondSameOrder)
{
    freshprogram(5000);
    loadtestnouns(3, 1);
    maindata.start = maindata.end = 2;
    int16_t start, end, todo, loop, skip;
    randomize();
    makeloop(&start, &end, &todo, &loop, &skip);
    EXPECT_EQ(todo, 1);
    EXPECT_EQ(skip, 1);
    EXPECT_EQ(loop, 2);
    EXPECT_EQ(nextword(loop, skip, start, end), 2);

    loadtestnouns(2, 10);
    maindata.start = 1;
    maindata.end = 2;
    int16_t a[5], b[5];
    randomize();
    makeloop(&a[0], &a[1], &a[2], &a[3], &a[4]);
    // Seeding again in the same second must restart the same draws, so first word (index 3) and
    // stride (index 4) repeat.
    randomize();
    makeloop(&b[0], &b[1], &b[2], &b[3], &b[4]);
    EXPECT_EQ(a[3], b[3]);
    EXPECT_EQ(a[4], b[4]);
}

TEST(DrillOrder, emptyRangesGiveNoWords)
{
    freshprogram();
    loadtestnouns(3, 4);
    // Lessons run from 1 to 3 here: a reversed range, one just past the end, two further out and
    // one starting at 0.
    const struct {
        int16_t start, end;
    } cases[] = {{3, 2}, {4, 4}, {5, 7}, {30, 30}, {0, 1}};
    for (const auto &c : cases) {
        maindata.start = c.start;
        maindata.end = c.end;
        int16_t start, end, todo = -5, loop, skip;
        EXPECT_EQ(makeloop(&start, &end, &todo, &loop, &skip), 0);
        EXPECT_EQ(todo, 0) << c.start << ".." << c.end;
    }
}

TEST(DrillOrder, historyByteShiftsInTheNewestResult)
{
    freshprogram();
    for (int k = 0; k < 8; ++k) updateword(4, 0x80);
    EXPECT_EQ(persondata.data[4], 0xFF);
    updateword(4, 0);
    // The newest result enters at the top bit and the rest move down: 0xFF becomes 0x7F after a
    // wrong answer, then 0x3F with 0x80 added, 0xBF, after a right one.
    EXPECT_EQ(persondata.data[4], 0x7F);
    updateword(4, 0x80);
    EXPECT_EQ(persondata.data[4], 0xBF);
    EXPECT_EQ(persondata.data[3], 0);
    EXPECT_EQ(persondata.data[5], 0);
}
