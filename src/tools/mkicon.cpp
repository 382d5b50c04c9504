// mkicon: makes the desktop icon from one of the program's own pictures. The picture's top ROWS
// rows (the drawing without its label) are taken, its background grey becomes transparent (also
// between the books, where the wall shows through), and the drawing is centred on a transparent
// SIZE x SIZE square: enlarged by the largest whole factor that fits, pixel for pixel, or, when
// it is larger than the square, reduced to fit by averaging.
//
//   mkicon PICTURE ROWS SIZE OUTPUT.png
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "storage/files/pngfile.h"
#include "ui/draw/picturelist.h"

namespace {

constexpr uint8_t background = 7;  // the light grey every panel picture is drawn on

const storedpicture *findpicture(const char *name)
{
    for (int16_t i = 0; i < picturecount; ++i)
        if (std::strcmp(picturelist[i].name, name) == 0) return &picturelist[i];
    return nullptr;
}

// One pixel with its colour premultiplied by its coverage, so averaging keeps edges clean.
struct pixel {
    double r = 0, g = 0, b = 0, a = 0;
};

// Resamples sw x sh pixels to dw x dh, each output pixel the average of the source area it
// covers: a whole-factor enlargement copies pixels exactly, a reduction blends them.
std::vector<pixel> resample(const std::vector<pixel> &src, int sw, int sh, int dw, int dh)
{
    std::vector<pixel> out(static_cast<size_t>(dw) * dh);
    const double fx = double(sw) / dw, fy = double(sh) / dh;
    for (int oy = 0; oy < dh; ++oy)
        for (int ox = 0; ox < dw; ++ox) {
            const double x0 = ox * fx, x1 = (ox + 1) * fx, y0 = oy * fy, y1 = (oy + 1) * fy;
            pixel sum;
            for (int sy = int(y0); sy < sh && sy < y1; ++sy)
                for (int sx = int(x0); sx < sw && sx < x1; ++sx) {
                    const double wgt = (std::min(x1, sx + 1.0) - std::max(x0, double(sx))) *
                                       (std::min(y1, sy + 1.0) - std::max(y0, double(sy)));
                    const pixel &p = src[static_cast<size_t>(sy) * sw + sx];
                    sum.r += p.r * wgt, sum.g += p.g * wgt, sum.b += p.b * wgt, sum.a += p.a * wgt;
                }
            const double area = fx * fy;
            out[static_cast<size_t>(oy) * dw + ox] = {sum.r / area, sum.g / area, sum.b / area,
                                                      sum.a / area};
        }
    return out;
}

uint8_t channel(double v)
{
    return uint8_t(std::clamp(v * 255.0 + 0.5, 0.0, 255.0));
}

int usage()
{
    std::fprintf(stderr, "usage: mkicon PICTURE ROWS SIZE OUTPUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 5) return usage();
    const storedpicture *pic = findpicture(argv[1]);
    if (pic == nullptr) {
        std::fprintf(stderr, "mkicon: no picture named %s\n", argv[1]);
        return 1;
    }
    const int w = storedwidth(pic->image);
    const int h = std::min(std::atoi(argv[2]), int(storedheight(pic->image)));
    const int size = std::atoi(argv[3]);
    if (h <= 0 || size <= 0 || size > 1024) return usage();

    // The drawing's bounding box, so it sits in the middle of the square whatever its margins.
    auto colour = [&](int x, int y) { return storedpixel(pic->image, int16_t(x), int16_t(y)); };
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (colour(x, y) != background) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) {
        std::fprintf(stderr, "mkicon: picture %s is all background\n", argv[1]);
        return 1;
    }
    const int sw = right - left + 1, sh = bottom - top + 1;
    std::vector<pixel> drawing(static_cast<size_t>(sw) * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const uint8_t c = colour(left + x, top + y);
            if (c == background) continue;
            const uint32_t rgb = palette[c];
            drawing[static_cast<size_t>(y) * sw + x] = {
                (rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0, 1.0};
        }

    const int factor = size / std::max(sw, sh);
    const int dw = factor >= 1 ? sw * factor : std::max(1, sw * size / std::max(sw, sh));
    const int dh = factor >= 1 ? sh * factor : std::max(1, sh * size / std::max(sw, sh));
    const std::vector<pixel> scaled = resample(drawing, sw, sh, dw, dh);

    const int ox = (size - dw) / 2, oy = (size - dh) / 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const pixel &p = scaled[static_cast<size_t>(y) * dw + x];
            if (p.a <= 0) continue;
            uint8_t *q = &rgba[(static_cast<size_t>(oy + y) * size + ox + x) * 4];
            q[0] = channel(p.r / p.a), q[1] = channel(p.g / p.a), q[2] = channel(p.b / p.a);
            q[3] = channel(p.a);
        }
    if (!writepng(argv[4], rgba.data(), static_cast<uint32_t>(size), static_cast<uint32_t>(size),
                  4)) {
        std::fprintf(stderr, "mkicon: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
