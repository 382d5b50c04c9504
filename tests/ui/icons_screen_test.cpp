// The pictures on the screen: dropicon draws the icon of each number exactly as stored, and the
// start screen shows the control-panel icons in their places.
#include <gtest/gtest.h>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "support/fixtures.h"
#include "ui/draw/icons.h"
#include "ui/draw/picturelist.h"
#include "ui/draw/windows.h"
#include "ui/panel/panel.h"

namespace {

// Pixels of the screen rectangle at (x, y) that differ from the stored picture.
int differences(int x, int y, const uint8_t *image)
{
    int n = 0;
    for (int16_t r = 0; r < storedheight(image); r++)
        for (int16_t c = 0; c < storedwidth(image); c++)
            n += headless::pixel(x + c, y + r) != storedpixel(image, c, r);
    return n;
}

}  // namespace

TEST(IconsScreen, dropicon_draws_each_number_as_stored)
{
    for (int16_t n = 0; n <= 19; n++) {
        SCOPED_TRACE(n);
        freshprogram();
        dropicon(n, 200, 100);
        const uint8_t *image = iconimage(n);
        if (image == nullptr) {
            EXPECT_EQ(headless::count(0, 0, 639, 479, 0), 640 * 480) << "nothing drawn";
            continue;
        }
        EXPECT_EQ(differences(200, 100, image), 0);
        int w = storedwidth(image), h = storedheight(image), blackinside = 0;
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++) blackinside += headless::pixel(200 + c, 100 + r) == 0;
        EXPECT_EQ(headless::count(0, 0, 639, 479, 0), 640 * 480 - w * h + blackinside)
            << "drawn outside";
    }
}

// The LEVEL icon follows the question format: 0 HARD, 1 middle, 2 EASY.
TEST(IconsScreen, start_screen_shows_the_panel_icons)
{
    struct place {
        int16_t diff;
        int x;
        const uint8_t *image;
    } places[] = {
        {0, 3, button1},    {0, 67, button2},   {0, 131, button3},
        {0, 195, button4c}, {1, 195, button4b}, {2, 195, button4a},
        {0, 451, button8},  {0, 515, button9},  {0, 579, button10a},
    };
    for (const place &p : places) {
        freshprogram();
        maindata.diff = p.diff;
        drawstart();
        EXPECT_EQ(differences(p.x, 3, p.image), 0) << "format " << p.diff << " column " << p.x;
    }
}
