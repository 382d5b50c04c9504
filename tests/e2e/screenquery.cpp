// Answers questions about a screenshot of the trainer's window for the end-to-end test: the
// text drawn at a place (read back by glyph), a pixel's palette index, how many pixels of a
// colour a rectangle holds, and where a horizontal run of one colour ends (a graph bar).
//
//   screenquery SHOT.png QUERY [QUERY ...]     one output line per query, in order
//
// Queries:
//   text X Y N COLOUR        the N character cells from (X, Y) in COLOUR, trailing blanks cut;
//                            a blank cell reads as ' ', one that matches no glyph as '~', and
//                            the German letters come out as UTF-8
//   pixel X Y                the palette index at (X, Y), -1 for a colour outside the palette
//   count X1 Y1 X2 Y2 COLOUR the number of COLOUR pixels in the rectangle, corners included
//   run X Y                  "COLOUR LASTX": the colour at (X, Y) and the last column of the
//                            run of that colour going right from X
//
// The screenshot must be a PNG of the 640x480 window (ImageMagick's import of the window).
// Exit status 0, or 2 with a message for an unreadable file or a malformed query.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "platform/platform.h"
#include "ui/draw/letter.h"

namespace {
// Width and height of the loaded screenshot.
int width = 0, height = 0;
// Palette index of every pixel, -1 for a colour outside the palette.
std::vector<int> index;

bool load(const char *path)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path)) return false;
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(img.width);
    height = static_cast<int>(img.height);
    index.assign(static_cast<size_t>(width) * height, -1);
    for (size_t i = 0; i < index.size(); ++i) {
        const uint32_t c =
            (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
        for (int k = 0; k < 16; ++k)
            if (palette[k] == c) index[i] = k;
    }
    return true;
}

int at(int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return index[static_cast<size_t>(y) * width + x];
}

// The character whose glyph is drawn in `colour` in the 8x16 cell at (x, y).
std::string cell(int x, int y, int colour)
{
    int rows[16];
    bool any = false;
    for (int r = 0; r < 16; ++r) {
        rows[r] = 0;
        for (int k = 0; k < 8; ++k)
            if (at(x + k, y + r) == colour) rows[r] |= 0x80 >> k;
        any = any || rows[r] != 0;
    }
    if (!any) return " ";
    for (int code = 33; code < 256; ++code) {
        const int16_t *g = glyphof(static_cast<uint8_t>(code));
        if (g == nullptr) continue;
        bool same = true;
        for (int r = 0; r < 16 && same; ++r) same = (g[r] & 0xFF) == rows[r];
        if (!same) continue;
        return toutf8(std::string(1, static_cast<char>(code)));
    }
    return "~";
}

std::string text(int x, int y, int n, int colour)
{
    std::string out;
    for (int c = 0; c < n; ++c) out += cell(x + 8 * c, y, colour);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

int count(int x1, int y1, int x2, int y2, int colour)
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    return n;
}

bool number(const char *s, int *out)
{
    char *end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end != 0 || v < -100000 || v > 100000) return false;
    *out = static_cast<int>(v);
    return true;
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenquery SHOT.png QUERY [QUERY ...]\n");
        return 2;
    }
    if (!load(argv[1])) {
        std::fprintf(stderr, "screenquery: cannot read %s as a PNG\n", argv[1]);
        return 2;
    }
    struct query {
        const char *name;
        int args;
    };
    constexpr query queries[] = {{"text", 4}, {"pixel", 2}, {"count", 5}, {"run", 2}};
    std::string out;
    for (int i = 2; i < argc;) {
        const query *q = nullptr;
        for (const query &k : queries)
            if (std::strcmp(argv[i], k.name) == 0) q = &k;
        int a[5] = {};
        bool ok = q != nullptr && i + q->args < argc;
        for (int k = 0; ok && k < q->args; ++k) ok = number(argv[i + 1 + k], &a[k]);
        if (!ok) {
            std::fprintf(stderr, "screenquery: malformed query at '%s'\n", argv[i]);
            return 2;
        }
        const std::string name = q->name;
        if (name == "text") {
            out += text(a[0], a[1], a[2], a[3]);
        } else if (name == "pixel") {
            out += std::to_string(at(a[0], a[1]));
        } else if (name == "count") {
            out += std::to_string(count(a[0], a[1], a[2], a[3], a[4]));
        } else {
            const int colour = at(a[0], a[1]);
            int x = a[0];
            while (colour >= 0 && at(x + 1, a[1]) == colour) ++x;
            out += std::to_string(colour) + " " + std::to_string(x);
        }
        out += '\n';
        i += 1 + q->args;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
