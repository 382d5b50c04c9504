// The gender pattern in a running drill: under the verdict after a wrong article in each
// article drill, never after a right one, never in the noun drills, and never spoken.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "screens/drill/drills.h"
#include "support/fixtures.h"
#include "support/shot.h"

namespace {

constexpr int lightcyan = 11;

// Light cyan pixels of the pattern row.
int patternpixels()
{
    return headless::count(180, 330, 499, 345, lightcyan);
}

}  // namespace

TEST(DrillPatterns, shownAfterAWrongArticleOnly)
{
    const struct {
        const char *what;
        int16_t activity;
        std::function<int16_t()> drill;
        const char *typed;
        bool shown;
    } cases[] = {
        {"article wrong", 1, doart, "der\r", true},
        {"nominative wrong", 5, doart, "das\r", true},
        {"accusative wrong", 6, doacc, "den\r", true},
        {"dative wrong", 7, dodat, "dem\r", true},
        {"article right", 1, doart, "die\r", false},
        {"dative right", 7, dodat, "der\r", false},
        {"translation wrong", 2, [] { return onetoother(1); }, "paper\r", false},
        {"plural wrong", 4, [] { return onetoother(4); }, "Zeitung\r", false},
    };
    for (const auto &c : cases) {
        freshprogram();
        addnoun(true, 1, 2, "Zeitung", "newspaper", "Zeitungen", "");
        persondata.loaded = 1;
        maindata.activity = c.activity;
        maindata.start = maindata.end = 1;
        maindata.diff = 0;
        // The answer at the question's first wait; the feedback's pause shows what the student
        // sees; then the drill is left, and any offer to drill again declined.
        int idles = 0, seen = -1;
        headless::onidle([&] {
            if (++idles == 1) return headless::type(c.typed);
            headless::key(27);
        });
        headless::onpause([&] {
            if (seen < 0) seen = patternpixels();
        });
        try {
            c.drill();
        } catch (const headless::Stalled &) {
            ADD_FAILURE() << c.what << ": the drill was still waiting";
        }
        headless::onidle(nullptr);
        headless::onpause(nullptr);
        EXPECT_EQ(seen > 0, c.shown) << c.what << ": " << seen << " pattern pixels";
        for (const auto &w : headless::spoken())
            EXPECT_EQ(w.find('%'), std::string::npos) << c.what << ": " << w;
        if (::testing::Test::HasFailure())
            savescreen(std::string("DrillPatterns_") + std::to_string(c.activity) + ".png", true);
    }
}
