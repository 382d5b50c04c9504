// The measured width of the lines a drill draws from a noun against what the drill really
// draws: the rightmost pixel of a noun's question and feedback lies in the last character
// cell the measure counts.
#include <gtest/gtest.h>

#include <string>

#include "model/drill/rules.h"
#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "screens/drill/questions.h"
#include "screens/drill/verdict.h"
#include "storage/nouns/listcheck.h"
#include "support/fixtures.h"
#include "support/shot.h"

namespace {

// The rightmost column right of the left button panel holding a pixel that is not black, in
// the rows below the question head (whose text is the same for every noun).
int rightmostlit()
{
    for (int x = 639; x >= 161; --x)
        for (int y = 160; y <= 357; ++y)
            if (headless::pixel(x, y) != 0) return x;
    return -1;
}

// Draws everything activity `activity` shows from word 1 in every format: the question,
// its statement and options, and the wrong-answer feedback.
void drawall(int16_t activity)
{
    const nounelement &n = datatree[1];
    static const int16_t types[9] = {0, 6, 1, 2, 4, 6, 7, 8, 5};
    const int16_t type = types[activity];
    char out[96] = {};
    for (int16_t diff : {0, 1, 2}) {
        maindata.diff = diff;
        out[0] = '\0';
        if (type <= 5)
            computenoun2(1, out, type, 1, 1, 1);
        else
            computeart2(out, 1, "der", "die", "das", n.art, n.art);
    }
    switch (activity) {
        case 2:
            showtranslation(false, n.english, n.noun, 0);
            break;
        case 3:
            showtranslation(false, n.noun, n.english, 0);
            break;
        case 4:
            showtranslation(false, n.plural, n.english, 0);
            break;
        case 8:
            showtranslation(false, n.plural, n.english, 1);
            break;
        case 6:
            showaccusative(false, n.art, n.noun, n.special);
            break;
        case 7:
            showdative(false, n.art % 2, n.noun, dativeending(n.art, n.special));
            break;
        default:
            showarticle(false, n.art);
            break;
    }
}

}  // namespace

TEST(DrillListcheck, theMeasuredLineEndsWhereTheDrawingEnds)
{
    const nounentry nouns[] = {
        {0, 2, "Waschmaschine", "washing machine", "", "Waschmaschinen", 1},
        {0, 1, "Lehrer", "teacher", "", "Lehrer", 1},  // the dative adds an n
        {0, 1, "Polizist", "policeman", "en", "Polizisten", 1},
        {0, 3, "Auto", "car", "", "Autos", 1},
    };
    for (const auto &e : nouns) {
        for (int16_t activity = 1; activity <= 8; ++activity) {
            freshprogram();
            addnoun(true, 1, e.art, e.noun, e.english, e.plural, e.ending);
            drawall(activity);
            const drillline l = widestline(activity, e);
            const int lit = rightmostlit();
            EXPECT_LT(lit, l.right) << e.noun << " in " << drillname(activity) << ": " << l.text;
            EXPECT_GE(lit, l.right - 8)
                << e.noun << " in " << drillname(activity) << ": " << l.text;
            if (::testing::Test::HasFailure()) {
                savescreen("DrillListcheck_" + e.noun + std::to_string(activity) + ".png");
                return;
            }
        }
    }
}
