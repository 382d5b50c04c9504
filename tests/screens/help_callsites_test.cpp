// Help as the main loop reaches it: refused system-menu choices show their pages, quitting after
// a save asks nothing, close requests at the save prompt, and the main screen after the graphs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "help_checks.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "program/mainloop.h"

using HelpCallSites = ScreenTest;

namespace {

// Runs the main loop with one step per idle poll; once the steps are used up, Esc unwinds
// every loop and "n" declines a save prompt. Returns the areas seen at the idle polls.
std::vector<int16_t> runmain(std::vector<std::function<void()>> steps)
{
    auto seen = std::make_shared<std::vector<int16_t>>();
    auto all = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    headless::onidle([seen, all, next] {
        seen->push_back(maindata.area);
        if (*next < all->size()) {
            (*all)[(*next)++]();
            return;
        }
        if (seen->size() > all->size() + 12) throw std::runtime_error("the loops do not unwind");
        headless::key(maindata.area == -1 ? 'n' : 27);
    });
    mainloop();
    headless::onidle(nullptr);
    return *seen;
}

void opensession()
{
    persondata.loaded = 3;
    std::strcpy(persondata.fname, "Anna");
    std::strcpy(persondata.lname, "Becker");
    std::strcpy(persondata.clas, "9c");
    persondata.data[1] = 0xC0;
}

// The page of `area` is up with all its texts.
void expectpage(int16_t area)
{
    helppage page;
    ASSERT_TRUE(contextpage(area, &page));
    EXPECT_TRUE(showswindow(page.bottom)) << "context " << area;
    for (const auto &part : page.parts) expectitems(part);
}

}  // namespace

TEST_F(HelpCallSites, RefusedSystemMenuChoicesExplainThemselves)
{
    // SYSTEM (F1), then the menu row by its function key: 1 load, 2 save, 3 new. F1 fires on a
    // pass of the main loop with no key waiting, so one poll stays empty before the row's key.
    const struct {
        bool session;
        uint8_t row;
        int16_t area;
    } cases[] = {{true, 59, 4}, {true, 61, 3}, {false, 60, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE("context " + std::to_string(c.area));
        fresh();
        loadtestnouns(2, 3);
        if (c.session) opensession();
        runmain({[] { headless::ext(59); }, [] {}, [&c] { headless::ext(c.row); },
                 [&c] { expectpage(c.area); }});
        EXPECT_EQ(persondata.loaded != 0, c.session) << "nothing was loaded, saved or started";
        EXPECT_FALSE(std::filesystem::exists("STU3"));
    }
}

TEST_F(HelpCallSites, QuittingAfterASaveAsksNothing)
{
    loadtestnouns(2, 3);
    opensession();
    // F1 only fires on a pass of the main loop with no key waiting, so one poll stays empty
    // before F2 chooses "Save a session" in the menu.
    const auto seen = runmain({[] { headless::ext(59); }, [] {}, [] { headless::ext(60); }});
    EXPECT_TRUE(std::filesystem::exists("STU3"));
    EXPECT_EQ(persondata.loaded, 0);
    for (int16_t area : seen) EXPECT_NE(area, -1) << "no save prompt";
}

TEST_F(HelpCallSites, DontSaveWritesNothing)
{
    loadtestnouns(2, 3);
    opensession();
    const auto seen = runmain({[] { headless::key(27); }, [] { headless::key('d'); }});
    EXPECT_EQ(seen.at(1), -1);
    EXPECT_FALSE(std::filesystem::exists("STU3"));
}

TEST_F(HelpCallSites, ClosingTheWindowTwiceSaves)
{
    // The first close unwinds to the save prompt; a second one there saves the work.
    loadtestnouns(2, 3);
    opensession();
    runmain({[] { headless::requestclose(); },
             [] {
                 EXPECT_EQ(maindata.area, -1);
                 headless::requestclose();
             }});
    EXPECT_TRUE(std::filesystem::exists("STU3"));
}

TEST_F(HelpCallSites, MainScreenAnswersClicksAfterTheGraphs)
{
    // GRAPHS, choose lesson 1, click it again, Esc: back on the main screen, where HELP works.
    loadtestnouns(2, 3);
    opensession();
    runmain({[] { headless::click(480, 30); }, [] { headless::click(30, 89); },
             [] { headless::click(30, 89); }, [] { headless::key(27); },
             [] { headless::click(540, 30); }, [] { expectpage(2); }});
}
