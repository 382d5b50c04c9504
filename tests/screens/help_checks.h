// Checks shared by the help and graph screen tests: a stored image compared with the screen, a
// page table read back from the framebuffer, and a fixture that keeps a PNG of a failing screen
// and runs in a fresh temporary folder (the save prompt writes session files).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/help/pages.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "ui/draw/icons.h"

// True when the stored image `image` is what the screen shows with its top left at (x, y).
inline bool showsimage(int x, int y, const uint8_t *image)
{
    if (image == nullptr) return false;
    const int w = image[0] + 256 * image[1] + 1;
    const int h = image[2] + 256 * image[3] + 1;
    const int planebytes = (w + 7) / 8;
    const uint8_t *rows = image + 4;
    for (int r = 0; r < h; r++) {
        for (int c = 0; c < w; c++) {
            int colour = 0;
            for (int plane = 0; plane < 4; plane++) {
                const uint8_t byte = rows[(r * 4 + plane) * planebytes + c / 8];
                const int bitval = (byte >> (7 - c % 8)) & 1;
                colour |= bitval << (3 - plane);
            }
            if (headless::pixel(x + c, y + r) != colour) return false;
        }
    }
    return true;
}

// A raised word box of `units` width at (x, y) with `label` in `colour`: white top left, black
// bottom right, grey inside, the label read back.
inline bool showsbox(int x, int y, int units, const char *label, int colour, bool pressed = false)
{
    const int right = x + 12 * units - 1;
    const int bottom = y + 19;
    const int light = pressed ? 0 : 15;
    const int dark = pressed ? 15 : 0;
    return headless::pixel(x + 1, y) == light && headless::pixel(x, y + 1) == light &&
           headless::pixel(right, y + 1) == dark && headless::pixel(x + 1, bottom) == dark &&
           headless::pixel(x + 1, y + 1) == 7 && showstext(x + 2 * units, y + 2, label, colour);
}

// Every item of a page table is on the screen where the table puts it; failures name the item.
inline void expectitems(std::span<const helpitem> items)
{
    for (const helpitem &item : items) {
        switch (item.kind) {
            case itemkind::text:
                EXPECT_TRUE(showstext(item.col, item.row, item.text, item.value))
                    << "text at (" << item.col << ", " << item.row << "): \"" << item.text
                    << "\" reads \""
                    << screentext(item.col, item.row, int(std::string(item.text).size()),
                                  item.value)
                    << "\"";
                break;
            case itemkind::icon:
                EXPECT_TRUE(showsimage(item.col, item.row, iconimage(itemicon(item))))
                    << "icon " << itemicon(item) << " at (" << item.col << ", " << item.row << ")";
                break;
            case itemkind::box:
                EXPECT_TRUE(showsbox(item.col, item.row, item.value, item.text, 9))
                    << "box \"" << item.text << "\" at (" << item.col << ", " << item.row << ")";
                break;
        }
    }
}

// A grey window's frame from (200, 70) to (600, bottom): black outer edge, white ring inside.
inline bool showswindow(int bottom)
{
    return headless::pixel(200, 70) == 0 && headless::pixel(600, bottom) == 0 &&
           headless::pixel(201, 71) == 15 && headless::pixel(599, bottom - 1) == 15 &&
           headless::pixel(204, 74) == 8 && headless::pixel(206, 76) == 7;
}

// Fresh program state with the pointer shown, as start-up leaves it.
inline void fresh()
{
    freshprogram();
    mouseshow();
}

// Fresh program state, a fresh working folder, and a PNG of the screen when a test fails.
class ScreenTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        fresh();
        home = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "zendrill-help-XXXXXX");
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        folder = buf.data();
        std::filesystem::current_path(folder);
    }

    void TearDown() override
    {
        // The shared listener saves a failing test's screen once we are back home.
        std::filesystem::current_path(home);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path home;
    std::filesystem::path folder;
};
