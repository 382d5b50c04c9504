// A GoogleTest listener, registered before main runs, that saves the screen of a failing test.
#include "support/shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "storage/files/pngfile.h"

namespace {
// Saves the framebuffer as a PNG after each failed test. OnTestEnd asks failshotpath for a file
// named after the suite and the test, which also makes the folder, and passes that path to
// savescreen. The listener is appended while namespace-scope constants are initialised, so a test
// program needs no call of its own.
class failshot : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo &info) override
    {
        if (!info.result()->Failed()) return;
        const std::string path = failshotpath(info.test_suite_name(), info.name());
        if (savescreen(path))
            std::printf("screen of the failed test written to %s\n", path.c_str());
    }
};

// Appends the listener once GoogleTest's own are in place.
const bool registered = [] {
    // GoogleTest's listener list owns what is appended to it and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new failshot);
    return true;
}();
}  // namespace

std::string failshotpath(const std::string &suite, const std::string &test)
{
    const char *env = std::getenv("ZENDRILL_FAIL_DIR");
    // A variable that is set but empty counts as unset.
    const std::filesystem::path dir = env && *env ? env : "failed-screens";
    std::error_code ec;
    // With an error_code argument, a folder that cannot be made does not throw out of the
    // listener.
    std::filesystem::create_directories(dir, ec);
    std::string name = suite + "." + test;
    // Parameterised names carry '/'; keep the file inside the folder.
    for (char &c : name)
        if (c == '/' || c == '\\') c = '_';
    return (dir / (name + ".png")).string();
}

bool savescreen(const std::string &path, bool withpointer)
{
    std::vector<uint8_t> idx(size_t(scrwidth) * scrheight);
    if (withpointer)
        framewithpointer(idx.data());
    else
        std::copy(&framebuffer[0][0], &framebuffer[0][0] + idx.size(), idx.begin());
    std::vector<uint8_t> rgb(idx.size() * 3);
    for (size_t i = 0; i < idx.size(); ++i) {
        // The mask keeps the index within 16 entries; an entry of 0xFF8000 gives the bytes 255,
        // 128, 0.
        const uint32_t c = palette[idx[i] & 15];
        rgb[3 * i] = uint8_t(c >> 16);
        rgb[3 * i + 1] = uint8_t(c >> 8);
        rgb[3 * i + 2] = uint8_t(c);
    }
    return writepng(path, rgb.data(), scrwidth, scrheight, 3);
}
