// The README's pictures are drawn by the trainer itself, in the headless backend: each is a
// scene reached by keys from the start screen. The test compares the checked-in files, pixel by
// decoded pixel, with what the program draws now; with ZENDRILL_WRITE_PICTURES set to a folder
// it writes them there instead (the build's `readme-pictures` target writes docs/). The web
// page's copy of the start screen is checked and written the same way.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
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
#include "storage/files/atomicfile.h"
#include "storage/files/pngfile.h"
#include "storage/files/readfile.h"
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

// Runs the main loop to the scene, hands the screen to `keep` once it stands still (`keep` says
// whether it kept it) and leaves with Esc. `voice`: the machine has a sound card, and the
// loudspeaker shows the voice on.
void drawscene(const picture &p, bool voice, const std::function<bool()> &keep)
{
    freshprogram();
    headless::audiodevice(voice);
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
            written = keep();
        }
        // Esc unwinds every screen; the save prompt is declined.
        headless::key(step > 12 ? 'n' : 27);
    });
    mainloop();
    headless::onidle({});
    EXPECT_TRUE(written) << p.file;
}

// The scenes are drawn in a folder of the build, so that no session file of theirs lands in
// the sources; the old working directory comes back however the test ends.
struct scenefolder {
    fs::path old = fs::current_path();
    fs::path work = fs::path(ZENDRILL_BINARY_DIR) / "readme-pictures";
    scenefolder()
    {
        fs::create_directories(work);
        fs::current_path(work);
    }
    ~scenefolder() { fs::current_path(old); }
};

}  // namespace

TEST(ReadmePictures, MatchWhatTheTrainerDraws)
{
    const char *out = std::getenv("ZENDRILL_WRITE_PICTURES");
    const scenefolder folder;
    const fs::path &work = folder.work;
    for (const picture &p : pictures) {
        SCOPED_TRACE(p.file);
        const fs::path drawn = out && *out ? fs::path(out) / p.file : work / p.file;
        drawscene(p, true, [&] { return savescreen(drawn.string()); });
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

// ---- The web page's start picture --------------------------------------------------------
// The page paints the start screen from a copy of it the moment its first script runs, long
// before the program has started; the program's own first frame then shows the same pixels.
// The copy is src/platform/web/startscreen.js, drawn here: the start screen with the pointer
// where the program puts it, with the loudspeaker crossed out (no voice), and the mark's box
// as it looks with a German voice to speak.

namespace {

// Pixels as runs of one colour, in order: a byte (colour << 4 | length - 1) for up to 15
// pixels, else (colour << 4 | 15) and then length - 16 in groups of 7 bits, lowest first, the
// high bit set on all but the last group; base64 (page.js decodes it with atob).
std::string colourruns(const std::vector<uint8_t> &px)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i < px.size();) {
        size_t n = 1;
        while (i + n < px.size() && px[i + n] == px[i]) ++n;
        const auto colour = static_cast<unsigned char>(px[i] << 4);
        if (n <= 15) {
            out.push_back(static_cast<unsigned char>(colour | (n - 1)));
        } else {
            out.push_back(static_cast<unsigned char>(colour | 15));
            for (size_t rest = n - 16;; rest >>= 7) {
                const auto group = static_cast<unsigned char>(rest & 127);
                if (rest < 128) {
                    out.push_back(group);
                    break;
                }
                out.push_back(static_cast<unsigned char>(group | 128));
            }
        }
        i += n;
    }
    std::string text(sodium_base64_encoded_len(out.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), out.data(), out.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A long base64 text as a JavaScript expression of lines of at most 96 characters.
std::string jslines(const std::string &text, const char *indent)
{
    std::string out = "[\n";
    for (size_t i = 0; i < text.size(); i += 96)
        out += std::string(indent) + "  '" + text.substr(i, 96) + "',\n";
    return out + indent + "].join('')";
}

std::vector<uint8_t> startpicture(bool voice)
{
    std::vector<uint8_t> px(size_t(scrwidth) * scrheight);
    drawscene(pictures[0], voice, [&] {
        framewithpointer(px.data());
        return true;
    });
    return px;
}

std::string startscreenjs()
{
    const std::vector<uint8_t> crossed = startpicture(false), spoken = startpicture(true);
    // The box of the pixels the voice changes.
    int x0 = scrwidth, y0 = scrheight, x1 = -1, y1 = -1;
    for (int y = 0; y < scrheight; ++y)
        for (int x = 0; x < scrwidth; ++x)
            if (crossed[size_t(y) * scrwidth + x] != spoken[size_t(y) * scrwidth + x]) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    std::vector<uint8_t> box;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) box.push_back(spoken[size_t(y) * scrwidth + x]);
    std::string js =
        "// The trainer's start screen as its program draws it first, for the page to show the "
        "moment\n"
        "// start.js runs, while the program is still on its way. Drawn by the trainer itself: "
        "the\n"
        "// desktop build's readme-pictures target writes this file anew, and the test\n"
        "// ReadmePictures.WebStartScreenMatchesWhatTheTrainerDraws fails when it is out of "
        "date.\n"
        "var zdstartscreen = {\n"
        "  // The 16 colours, red, green and blue.\n"
        "  colours: [";
    for (int i = 0; i < 16; ++i) {
        const uint32_t c = argbpalette[i];
        js += (i == 0   ? "["
               : i == 8 ? ",\n            ["
                        : ", [") +
              std::to_string((c >> 16) & 255) + ", " + std::to_string((c >> 8) & 255) + ", " +
              std::to_string(c & 255) + "]";
    }
    js += "],\n  // The screen, 640x480, row after row, with the loudspeaker crossed out.\n";
    js += "  runs: " + jslines(colourruns(crossed), "  ") + ",\n";
    js += "  // The loudspeaker's box when a German voice speaks.\n";
    js += "  voice: { x: " + std::to_string(x0) + ", y: " + std::to_string(y0) +
          ", w: " + std::to_string(x1 - x0 + 1) + ", h: " + std::to_string(y1 - y0 + 1) +
          ",\n           runs: " + jslines(colourruns(box), "           ") + " }\n};\n";
    return js;
}

}  // namespace

TEST(ReadmePictures, WebStartScreenMatchesWhatTheTrainerDraws)
{
    const char *out = std::getenv("ZENDRILL_WRITE_STARTSCREEN");
    const scenefolder folder;
    const std::string js = startscreenjs();
    if (out && *out) {
        ASSERT_TRUE(writefile(out, js)) << out;
        return;
    }
    std::string kept;
    ASSERT_EQ(readregular(ZENDRILL_SOURCE_DIR "/src/platform/web/startscreen.js", 1 << 20, &kept),
              readfault::none);
    EXPECT_TRUE(kept == js)
        << "src/platform/web/startscreen.js is out of date: run the build's readme-pictures target";
}
