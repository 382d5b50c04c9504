// The preferences file: read back what was saved, and defaults for anything damaged.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sessions_fixture.h"
#include "settings/settings.h"

namespace {

using Preferences = SessionsFolder;

void writefile(const std::string &text)
{
    std::ofstream(prefsfile, std::ios::binary) << text;
}

TEST_F(Preferences, savedChoicesComeBack)
{
    prefs.review = 1;
    prefs.speech = 0;
    ASSERT_TRUE(saveprefs());
    prefs = preferences{};
    loadprefs();
    EXPECT_EQ(prefs.review, 1);
    EXPECT_EQ(prefs.speech, 0);
    EXPECT_FALSE(std::filesystem::exists(std::string(prefsfile) + ".tmp"));
}

TEST_F(Preferences, missingOrDamagedFileMeansDefaults)
{
    struct {
        std::string text;
        int review, speech;
    } cases[] = {
        {"review=1\nspeech=1\n", 1, 1},
        {"speech=0", 0, 0},            // no newline at the end; review keeps its default
        {"review=2\n", 0, -1},        // out of range
        {"review=1\nvolume=3\n", 0, -1},  // a setting we do not know
        {"review=x\n", 0, -1},
        {"review\n", 0, -1},
        {std::string("review=1\0\n", 10), 0, -1},
        {"", 0, -1},
    };
    for (const auto &c : cases) {
        writefile(c.text);
        prefs.review = 7;
        loadprefs();
        EXPECT_EQ(prefs.review, c.review) << c.text;
        EXPECT_EQ(prefs.speech, c.speech) << c.text;
    }
    std::filesystem::remove(prefsfile);
    prefs.review = 1;
    loadprefs();
    EXPECT_EQ(prefs.review, 0);
}

TEST_F(Preferences, failedSaveKeepsTheOldFile)
{
    writefile("review=1\n");
    {
        readonlyfolder ro;
        prefs.review = 0;
        EXPECT_FALSE(saveprefs());
    }
    loadprefs();
    EXPECT_EQ(prefs.review, 1);
}

}  // namespace
