// The trainer itself in a real window (under Xvfb): the first picture it presents is already
// the complete start screen, neither a black frame nor a half-drawn one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdlpresent.h"
#include "ui/panel/panel.h"

namespace {
struct image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

bool readppm(const std::string &path, image *out)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    int maxval = 0;
    const bool head = std::fscanf(f, "P6 %d %d %d", &out->w, &out->h, &maxval) == 3 &&
                      std::fgetc(f) != EOF && maxval == 255 && out->w > 0 && out->h > 0;
    if (head) {
        out->rgb.resize(size_t(out->w) * size_t(out->h) * 3);
        const bool all = std::fread(out->rgb.data(), 1, out->rgb.size(), f) == out->rgb.size();
        std::fclose(f);
        return all;
    }
    std::fclose(f);
    return false;
}
}  // namespace

TEST(SdlTrainer, TheFirstPresentedFrameIsTheCompleteStartScreen)
{
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "no X display (run under xvfb-run)";
    std::string tmpl = std::filesystem::temp_directory_path() / "zendrill-firstframe-XXXXXX";
    std::vector<char> dir(tmpl.begin(), tmpl.end());
    dir.push_back(0);
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string ppm = std::string(dir.data()) + "/first.ppm";
    // The shim saves the first picture sent to the window and ends the trainer right there.
    const std::string command = "cd '" + std::string(dir.data()) + "' && FIRSTFRAME='" + ppm +
                                "' LD_PRELOAD='" ZENDRILL_FIRSTFRAME_SHIM
                                "' "
                                "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "
                                "timeout 30 '" ZENDRILL_TRAINER "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the trainer presented no frame";
    image shot;
    ASSERT_TRUE(readppm(ppm, &shot));
    std::remove(ppm.c_str());
    rmdir(dir.data());

    // The start screen as the program draws it, without the pointer.
    rasterinit();
    drawstart();
    const placement p = placescreen(shot.w, shot.h);
    int differ = 0, left = scrwidth, right = -1, top = scrheight, bottom = -1;
    for (int y = 0; y < scrheight; ++y)
        for (int x = 0; x < scrwidth; ++x) {
            int wx = 0, wy = 0;
            screentowindow(p, x, y, &wx, &wy);
            const uint8_t *px = &shot.rgb[(size_t(wy) * size_t(shot.w) + size_t(wx)) * 3];
            const uint32_t got = uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
            if (got == palette[framebuffer[y][x]]) continue;
            // The loudspeaker mark's corner: on or crossed as this machine's sound device is.
            if (x >= 600 && x <= 631 && y >= 446 && y <= 469) continue;
            ++differ;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The other thing the reference leaves out is the pointer, 16 x 16 pixels at most.
    EXPECT_LE(right - left, 15) << differ << " pixels unlike the start screen";
    EXPECT_LE(bottom - top, 15) << differ << " pixels unlike the start screen";
}
