// The preferences file: read back what was saved, and defaults for anything damaged.
#include "storage/settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/sessions_fixture.h"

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

TEST_F(Preferences, missingOrDamagedLinesMeanDefaults)
{
    struct {
        std::string text;
        int review, speech;
    } cases[] = {
        {"review=1\nspeech=1\n", 1, 1},
        {"speech=0", 0, 0},                  // no newline at the end; review keeps its default
        {"review=2\n", 0, -1},               // out of range
        {"review=1\nvolume=3\n", 1, -1},     // a setting we do not know is passed over
        {"review=1\r\nspeech=0\r\n", 1, 0},  // Windows line ends
        {"speech=0\r\nreview=9\r\n", 0, 0},  // the bad line alone is dropped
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

namespace {

TEST_F(Preferences, KeptBesideAFullSetOfSessionsThatStayByteForByte)
{
    // All 22 session files in use: the preferences file is no session, takes no slot, and
    // writing it leaves every session file as it was.
    for (int16_t n = 1; n <= 22; ++n)
        makesession(n, "Anna", "Berg", "7b", "pw", [](int i) { return uint8_t(i * 7); });
    std::vector<std::vector<uint8_t>> before;
    for (int16_t n = 1; n <= 22; ++n) before.push_back(bytesof(name(n)));
    prefs.review = 1;
    ASSERT_TRUE(saveprefs());
    for (int16_t n = 1; n <= 22; ++n) {
        EXPECT_EQ(bytesof(name(n)), before[n - 1]) << name(n);
        personaldata2 row;
        uint8_t history[4801] = {};
        ASSERT_TRUE(readsessionfile(n, &row, history)) << name(n);
        EXPECT_EQ(history[1800], uint8_t(1800 * 7));
    }
    auto files = listing();
    EXPECT_EQ(files.size(), 23u);
    EXPECT_EQ(std::count(files.begin(), files.end(), std::string(prefsfile)), 1);
}

}  // namespace
