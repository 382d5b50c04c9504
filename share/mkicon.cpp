// mkicon: makes the desktop icon from one of the program's own pictures. The picture's top ROWS
// rows (the drawing without its label) are taken, its background grey becomes transparent (also
// between the books, where the wall shows through), and the drawing, enlarged by a whole factor
// SCALE, is centred on a transparent SIZE x SIZE square.
//
//   mkicon PICTURE ROWS SIZE SCALE OUTPUT.png
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/picturelist.h"
#include "shell/platform.h"

namespace {

constexpr uint8_t background = 7;  // the light grey every panel picture is drawn on

const storedpicture *findpicture(const char *name)
{
    for (int16_t i = 0; i < picturecount; ++i)
        if (std::strcmp(picturelist[i].name, name) == 0) return &picturelist[i];
    return nullptr;
}

bool writepng(const char *path, const std::vector<uint8_t> &rgba, int size)
{
    FILE *f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, rgba.data() + static_cast<size_t>(y) * size * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

int usage()
{
    std::fprintf(stderr, "usage: mkicon PICTURE ROWS SIZE SCALE OUTPUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 6) return usage();
    const storedpicture *pic = findpicture(argv[1]);
    if (pic == nullptr) {
        std::fprintf(stderr, "mkicon: no picture named %s\n", argv[1]);
        return 1;
    }
    const int w = storedwidth(pic->image);
    const int h = std::min(std::atoi(argv[2]), int(storedheight(pic->image)));
    const int size = std::atoi(argv[3]);
    const int scale = std::atoi(argv[4]);
    if (h <= 0 || size <= 0 || size > 1024 || scale <= 0) return usage();

    std::vector<uint8_t> grid(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grid[static_cast<size_t>(y) * w + x] = storedpixel(pic->image, int16_t(x), int16_t(y));
    std::vector<bool> clear(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) clear[i] = grid[i] == background;

    // The drawing's bounding box, so it sits in the middle of the square whatever its margins.
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!clear[static_cast<size_t>(y) * w + x]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) {
        std::fprintf(stderr, "mkicon: picture %s is all background\n", argv[1]);
        return 1;
    }
    const int drawnw = (right - left + 1) * scale, drawnh = (bottom - top + 1) * scale;
    if (drawnw > size || drawnh > size) {
        std::fprintf(stderr, "mkicon: %dx%d drawing does not fit a %d-pixel icon\n", drawnw, drawnh,
                     size);
        return 1;
    }
    const int ox = (size - drawnw) / 2, oy = (size - drawnh) / 2;

    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (clear[i]) continue;
            const uint32_t c = palette[grid[i]];
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const int px = ox + (x - left) * scale + dx, py = oy + (y - top) * scale + dy;
                    uint8_t *p = &rgba[(static_cast<size_t>(py) * size + px) * 4];
                    p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
                }
        }
    if (!writepng(argv[5], rgba, size)) {
        std::fprintf(stderr, "mkicon: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
