// A GoogleTest listener, registered before main runs, that saves the screen of a failing test.
#include "support/shot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/headless/headless.h"

namespace {
class failshot : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo &info) override
    {
        if (!info.result()->Failed()) return;
        const std::string path = failshotpath(info.test_suite_name(), info.name());
        if (headless::savepng(path, false))
            std::printf("screen of the failed test written to %s\n", path.c_str());
    }
};

// Appends the listener once GoogleTest's own are in place.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new failshot);
    return true;
}();
}  // namespace

std::string failshotpath(const std::string &suite, const std::string &test)
{
    const char *env = std::getenv("ZENDRILL_FAIL_DIR");
    const std::filesystem::path dir = env && *env ? env : "failed-screens";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string name = suite + "." + test;
    // Parameterised names carry '/'; keep the file inside the folder.
    for (char &c : name)
        if (c == '/' || c == '\\') c = '_';
    return (dir / (name + ".png")).string();
}
