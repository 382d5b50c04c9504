// FSRS-6: the forgetting curve, the first memory of each grade, and how difficulty and
// stability move with each review. Formulas as the model publishes them.
#include "model/schedule/fsrs.h"

#include <algorithm>
#include <cmath>

namespace {

// The 21 default parameters of FSRS-6, fitted by its authors on a large set of real reviews.
constexpr double w[21] = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                          0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                          1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// Bounds of a stability, in days.
constexpr double leaststability = 0.001;
constexpr double greateststability = 36500;
// The least stability a first answer gives.
constexpr double leastfirststability = 0.1;

// Rounds half up to a whole number, as the reference scheduler's arithmetic does.
double roundhalfup(double v)
{
    return std::floor(v + 0.5);
}

double round8(double v)
{
    return roundhalfup(v * 1e8) / 1e8;
}

// The curve's exponent (minus w20) and the factor that puts recall at 90 % after S days.
double decay()
{
    return -w[20];
}

double factor()
{
    return round8(std::exp(std::pow(decay(), -1) * std::log(0.9)) - 1);
}

// How the target retention stretches the stability into an interval (1 at 90 %).
double intervalmodifier()
{
    return round8((std::pow(targetretention, 1 / decay()) - 1) / factor());
}

double firststability(int16_t g)
{
    return std::max(w[g - 1], leastfirststability);
}

double firstdifficulty(int16_t g)
{
    return round8(w[4] - std::exp((g - 1) * w[5]) + 1);
}

// Difficulty moves by the grade, less the nearer it is to 10, and reverts a little towards the
// first difficulty of an easy answer.
double nextdifficulty(double d, int16_t g)
{
    const double delta = -w[6] * (g - 3);
    const double damped = d + round8(delta * (10 - d) / 9);
    return std::clamp(round8(w[7] * firstdifficulty(gradeeasy) + (1 - w[7]) * damped), 1.0, 10.0);
}

// Stability after a right answer: grows more for easy words, for low stability, and the lower
// the recall was.
double recallstability(double d, double s, double r, int16_t g)
{
    const double hardpenalty = g == gradehard ? w[15] : 1;
    const double easybonus = g == gradeeasy ? w[16] : 1;
    const double grown = s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) *
                                      (std::exp((1 - r) * w[10]) - 1) * hardpenalty * easybonus);
    return round8(std::clamp(grown, leaststability, greateststability));
}

// Stability after a lapse: never more than before it.
double forgetstability(double d, double s, double r)
{
    const double after =
        w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14]);
    const double bounded = round8(std::clamp(after, leaststability, greateststability));
    return std::min(std::max(round8(s), leaststability), bounded);
}

int32_t nextinterval(double s)
{
    const double days = std::max(1.0, roundhalfup(s * intervalmodifier()));
    return static_cast<int32_t>(std::min(days, static_cast<double>(longestinterval)));
}

}  // namespace

double recallafter(double stability, int32_t days)
{
    return round8(std::pow(1 + factor() * days / stability, decay()));
}

fsrsmemory fsrsnext(fsrsmemory m, int32_t days, int16_t grade)
{
    grade = std::clamp<int16_t>(grade, gradeagain, gradeeasy);
    if (m.stability <= 0)
        return {std::clamp(firstdifficulty(grade), 1.0, 10.0), firststability(grade)};
    days = std::max<int32_t>(days, 0);
    const double r = recallafter(m.stability, days);
    fsrsmemory next;
    next.stability = grade == gradeagain ? forgetstability(m.difficulty, m.stability, r)
                                         : recallstability(m.difficulty, m.stability, r, grade);
    next.difficulty = nextdifficulty(m.difficulty, grade);
    return next;
}

int32_t fsrsinterval(fsrsmemory m, int32_t days, int16_t grade)
{
    int32_t ivl[5];
    for (int16_t g = gradeagain; g <= gradeeasy; ++g)
        ivl[g] = nextinterval(fsrsnext(m, days, g).stability);
    ivl[gradeagain] = std::min(ivl[gradeagain], ivl[gradehard]);
    ivl[gradehard] = std::max(ivl[gradehard], ivl[gradeagain] + 1);
    ivl[gradegood] = std::max(ivl[gradegood], ivl[gradehard] + 1);
    ivl[gradeeasy] = std::max(ivl[gradeeasy], ivl[gradegood] + 1);
    return ivl[std::clamp<int16_t>(grade, gradeagain, gradeeasy)];
}
