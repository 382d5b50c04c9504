// The codes of the graph browser's choices, which the graph scoring takes as its arguments.
#pragma once

#include <cstdint>

// "Which?": the history area graphed.
constexpr int16_t grapharticle = 731;
constexpr int16_t graphnoun = 732;
constexpr int16_t graphplural = 733;
constexpr int16_t graphaverage = 734;  // the mean of the three areas
// The measure.
constexpr int16_t graphlatest = 735;
constexpr int16_t graphoverall = 736;
constexpr int16_t graphimprove = 737;
// The language of the bar labels.
constexpr int16_t graphenglish = 738;
constexpr int16_t graphgerman = 739;
