// The memory model against the reference scheduler: random answer logs run through ours and
// through ts-fsrs under node (installed by `make test` into the build folder from the lock in
// tests/model/fsrs), every stability and difficulty to 1e-6 and every interval to the day.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/schedule/fsrs.h"

namespace {

// One answer of a log: the day it was given and whether it was right.
struct answer {
    int32_t day;
    bool right;
};

// Where `make test` installs the reference scheduler.
const std::string referencedir = ZENDRILL_BINARY_DIR "/fsrs-reference";

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// 1,000 logs of 1 to 16 answers, days 0 to 60 apart (same-day answers included), about two in
// three right.
std::vector<std::vector<answer>> randomlogs()
{
    std::mt19937 gen(20260101);
    std::vector<std::vector<answer>> logs(1000);
    for (auto &log : logs) {
        const int n = std::uniform_int_distribution<int>(1, 16)(gen);
        int32_t day = 0;
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                // Mostly near the schedule, sometimes long overdue or the same day.
                const int kind = std::uniform_int_distribution<int>(0, 9)(gen);
                day += kind == 0
                           ? 0
                           : std::uniform_int_distribution<int32_t>(1, kind < 8 ? 20 : 400)(gen);
            }
            log.push_back({day, std::bernoulli_distribution(0.67)(gen)});
        }
    }
    return logs;
}

}  // namespace

TEST(FsrsReference, AgreesWithTsFsrsOnRandomLogs)
{
    if (!exists(referencedir + "/node_modules/ts-fsrs/package.json") ||
        std::system("node --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ts-fsrs is not installed in " << referencedir
                     << " (make test installs it with npm ci; skipped where npm cannot reach its "
                        "registry or node is missing)";
    const auto logs = randomlogs();
    const std::string in = referencedir + "/logs.txt", out = referencedir + "/states.txt";
    {
        std::ofstream f(in);
        for (const auto &log : logs) {
            for (const answer &a : log) f << a.day << ' ' << (a.right ? 1 : 0) << ' ';
            f << '\n';
        }
    }
    const std::string command = "node '" ZENDRILL_SOURCE_DIR "/tests/model/fsrs/reference.mjs' '" +
                                referencedir + "' <'" + in + "' >'" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream f(out);
    std::string line;
    int checked = 0;
    for (size_t k = 0; k < logs.size(); ++k) {
        ASSERT_TRUE(std::getline(f, line)) << "no reference line for log " << k;
        std::istringstream ref(line);
        fsrsmemory m;
        int32_t last = 0;
        for (size_t i = 0; i < logs[k].size(); ++i) {
            const answer &a = logs[k][i];
            const int32_t days = i == 0 ? 0 : a.day - last;
            const int16_t grade = a.right ? gradegood : gradeagain;
            const int32_t interval = fsrsinterval(m, days, grade);
            m = fsrsnext(m, days, grade);
            last = a.day;
            double s = 0, d = 0;
            int32_t ivl = 0;
            ASSERT_TRUE(ref >> s >> d >> ivl) << "log " << k << " answer " << i;
            ASSERT_NEAR(m.stability, s, 1e-6) << "log " << k << " answer " << i << ": " << line;
            ASSERT_NEAR(m.difficulty, d, 1e-6) << "log " << k << " answer " << i << ": " << line;
            ASSERT_EQ(interval, ivl) << "log " << k << " answer " << i << ": " << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 5000);
}
