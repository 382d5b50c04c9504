// Choosing the words of a drill: the review order read from the learning history bytes, the
// cap of twenty, the area each drill reads, and the whole range in its stepping order.
#include "model/review/review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/drill/rules.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "support/fixtures.h"

namespace {

std::vector<int16_t> review(int16_t start, int16_t end, int16_t area)
{
    int16_t words[600];
    const int16_t n = reviewwords(start, end, area, words);
    return {words, words + n};
}

}  // namespace

TEST(ReviewWords, HistoryBytesGiveTheReviewOrder)
{
    freshprogram();
    loadtestnouns(1, 11);
    // Word w's article byte; known words (last three right) are left out, the rest come
    // weakest first: never asked or latest wrong, then fewest right of the last three, then
    // of all eight, equal ones by word number.
    const uint8_t bytes[12] = {0,
                               0xFF,   // 1 known
                               0x80,   // 2 latest right, nothing else: 1 of 3, 1 of 8
                               0x00,   // 3 never asked
                               0x7F,   // 4 latest wrong, 2 of 3, 7 of 8
                               0xE0,   // 5 known
                               0xC0,   // 6 right, right: 2 of 3, 2 of 8
                               0x40,   // 7 latest wrong, 1 of 3
                               0xA0,   // 8 right, wrong, right: as 6
                               0xDF,   // 9 right, right, wrong, then five right: 2 of 3, 7 of 8
                               0x00,   // 10 never asked
                               0xC1};  // 11 as 6, with one more right long ago
    for (int w = 1; w <= 11; ++w) persondata.data[3 * w - 2] = bytes[w];
    EXPECT_EQ(review(1, 11, areaarticle), (std::vector<int16_t>{3, 10, 7, 4, 2, 6, 8, 11, 9}));
    // Only the range counts.
    EXPECT_EQ(review(4, 8, areaarticle), (std::vector<int16_t>{7, 4, 6, 8}));
    EXPECT_EQ(review(5, 5, areaarticle), std::vector<int16_t>{});
    // Each drill reads its own area: the noun and plural bytes are all never asked here.
    EXPECT_EQ(review(1, 3, areanoun), (std::vector<int16_t>{1, 2, 3}));
    for (int w = 1; w <= 3; ++w) persondata.data[3 * w] = 0xE0;
    EXPECT_EQ(review(1, 4, areaplural), std::vector<int16_t>{4});
}

TEST(ReviewWords, KnownMeansTheLastThreeRight)
{
    for (int b = 0; b < 256; ++b) EXPECT_EQ(isknown(uint8_t(b)), (b & 0xE0) == 0xE0) << b;
}

TEST(ReviewWords, AtMostTwentyTheWeakestOfAll)
{
    freshprogram();
    loadtestnouns(2, 20);
    for (int w = 1; w <= 40; ++w) persondata.data[3 * w - 2] = 0x80;
    for (int w : {33, 5, 38}) persondata.data[3 * w - 2] = 0x00;
    const auto words = review(1, 40, areaarticle);
    ASSERT_EQ(words.size(), 20u);
    EXPECT_EQ(std::vector<int16_t>(words.begin(), words.begin() + 4),
              (std::vector<int16_t>{5, 33, 38, 1}));
}

TEST(ReviewWords, AllWordsFollowTheSteppingOrderAndDrawNothing)
{
    freshprogram();
    loadtestnouns(1, 7);
    sys::srand(7);
    const int16_t next = sys::rand();
    sys::srand(7);
    int16_t words[600];
    ASSERT_EQ(choosewords(words, 1, 7, 4, 3, areaarticle, false), 7);
    EXPECT_EQ(std::vector<int16_t>(words, words + 7), (std::vector<int16_t>{4, 7, 3, 6, 2, 5, 1}));
    EXPECT_EQ(sys::rand(), next) << "the order of the whole range costs no random draw";
}

TEST(ReviewWords, RepeatWordsAreTheMissedOnesScrambled)
{
    const int16_t missed[3] = {9, 2, 14};
    int16_t words[600];
    sys::srand(3);
    ASSERT_EQ(repeatwords(words, missed, 3), 3);
    std::vector<int16_t> got(words, words + 3);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int16_t>{2, 9, 14}));
}
