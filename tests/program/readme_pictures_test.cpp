// The README's pictures are drawn by the trainer itself, in the headless backend: each is a
// scene reached by keys from the start screen. The test compares the checked-in files, pixel by
// decoded pixel, with what the program draws now; with ZENDRILL_WRITE_PICTURES set to a folder
// it writes them there instead (the build's `readme-pictures` target writes docs/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "program/mainloop.h"
#include "storage/files/pngfile.h"
#include "storage/nouns/nounfile.h"
#include "support/fixtures.h"
#include "support/shot.h"

namespace fs = std::filesystem;

namespace {

struct picture {
    const char *file;
    bool session;    // a student's session is open
    int16_t format;  // the question format chosen (0, 1 or 2), -1: as at start
    // What brings the scene up from the start screen, one step at each idle poll.
    std::vector<std::function<void()>> keys;
};

const picture pictures[] = {
    {"start.png", false, -1, {}},
    {"session.png", true, -1, {}},
    {"help.png", true, -1, {[] { headless::ext(67); }}},            // F9
    {"drill-multiple.png", true, -1, {[] { headless::ext(68); }}},  // F10: START
    {"drill-truefalse.png", true, 2, {[] { headless::ext(68); }}},
    {"drill-fill.png", true, 0, {[] { headless::ext(68); }}},
    {"graphs.png",
     true,
     -1,
     {[] {
          // Some drills of lesson 1 on record, a few words not asked yet: the article bytes
          // of its words over the colour bands, shown Overall with the German labels.
          static const uint8_t article[20] = {0x90, 0,    0x60, 0xC8, 0x30, 0,    0xF0,
                                              0x70, 0xA0, 0x68, 0xD0, 0,    0x50, 0,
                                              0x38, 0xE0, 0x78, 0x58, 0xB0, 0x40};
          for (int w = 1; w <= 20; w++) persondata.data[3 * w - 2] = article[w - 1];
          headless::ext(66);  // F8: CHARTS
      },
      [] {},  // the key is read, the icon fires at the next poll
      [] {
          headless::ext(59);  // F1: lesson 1
          headless::type("aog");
      }}},
};

// Runs the main loop to the scene, writes the screen to `path` and leaves with Esc.
void drawscene(const picture &p, const std::string &path)
{
    freshprogram();
    headless::audiodevice(true);  // a machine with a sound card: the loudspeaker shows the voice on
    ASSERT_EQ(readdatafrom({ZENDRILL_BINARY_DIR "/"}), 0) << "the noun data";
    if (p.session) {
        persondata.loaded = 22;
        std::strcpy(persondata.fname, "Anna");
        std::strcpy(persondata.lname, "Becker");
        std::strcpy(persondata.clas, "9c");
    }
    if (p.format >= 0) setinputmode(p.format);
    // The scene is saved once the screen has stood still over two idle polls (a pressed icon
    // springs back after a pause, a page is drawn after its icon).
    int step = 0, still = 0;
    bool written = false;
    std::vector<uint8_t> last;
    headless::onidle([&] {
        if (size_t(step) < p.keys.size()) {
            p.keys[size_t(step++)]();
            return;
        }
        ++step;
        if (!written) {
            std::vector<uint8_t> now(&framebuffer[0][0], &framebuffer[0][0] + sizeof framebuffer);
            still = now == last ? still + 1 : 0;
            last = std::move(now);
            if (still < 2) return;
            written = savescreen(path);
        }
        // Esc unwinds every screen; the save prompt is declined.
        headless::key(step > 12 ? 'n' : 27);
    });
    mainloop();
    headless::onidle({});
    EXPECT_TRUE(written) << path;
}

}  // namespace

TEST(ReadmePictures, MatchWhatTheTrainerDraws)
{
    const char *out = std::getenv("ZENDRILL_WRITE_PICTURES");
    // Back to the old working directory however the test ends.
    struct back {
        fs::path dir = fs::current_path();
        ~back() { fs::current_path(dir); }
    } olddir;
    const fs::path work = fs::path(ZENDRILL_BINARY_DIR) / "readme-pictures";
    fs::create_directories(work);
    fs::current_path(work);  // no session file of the scenes lands in the sources
    for (const picture &p : pictures) {
        SCOPED_TRACE(p.file);
        const fs::path drawn = out && *out ? fs::path(out) / p.file : work / p.file;
        drawscene(p, drawn.string());
        if (out && *out) continue;
        std::vector<uint8_t> want, got;
        uint32_t ww = 0, wh = 0, gw = 0, gh = 0;
        ASSERT_TRUE(readpng(std::string(ZENDRILL_SOURCE_DIR "/docs/") + p.file, &want, &ww, &wh));
        ASSERT_TRUE(readpng(drawn.string(), &got, &gw, &gh));
        EXPECT_EQ(ww, gw);
        EXPECT_EQ(wh, gh);
        EXPECT_TRUE(want == got) << "docs/" << p.file
                                 << " is out of date: run the build's readme-pictures target";
    }
}
