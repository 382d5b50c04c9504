// picsheet: draws every picture of the program into one PNG, each at its real size and
// enlarged, labelled with its name and size, so the artwork can be looked at as a whole.
//
//   picsheet OUTPUT.png

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "storage/files/pngfile.h"
#include "ui/draw/letter.h"
#include "ui/draw/picturelist.h"

namespace {

constexpr uint32_t sheetground = 0x303030;  // between the palette's greys, so every colour shows
constexpr uint32_t labelcolour = 0xFFFFFF;
constexpr int margin = 16;        // around the sheet and between the cells
constexpr int labelheight = 20;   // one line of 8x16 lettering and a gap
constexpr int tallpicture = 200;  // pictures this tall get a column of their own
constexpr int sheetwidth = 1280;

// The sheet being drawn, 0xRRGGBB per pixel.
struct sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    void set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            rgb[static_cast<size_t>(y) * width + x] = c;
    }
};

// A picture's place on the sheet.
struct cell {
    const storedpicture *pic;
    int scale;
    int x = 0, y = 0;
    int w() const { return storedwidth(pic->image) * (1 + scale) + margin / 2; }
    int h() const { return labelheight + storedheight(pic->image) * scale; }
};

// Names in reading order, numbers by value: button9 before button10a.
bool naturalless(const char *a, const char *b)
{
    while (*a && *b) {
        if (std::isdigit(static_cast<unsigned char>(*a)) &&
            std::isdigit(static_cast<unsigned char>(*b))) {
            char *enda, *endb;
            long na = std::strtol(a, &enda, 10), nb = std::strtol(b, &endb, 10);
            if (na != nb) return na < nb;
            a = enda;
            b = endb;
            continue;
        }
        if (*a != *b) return *a < *b;
        a++;
        b++;
    }
    return *b != 0;
}

void label(sheet &s, int x, int y, const std::string &text)
{
    for (char ch : text) {
        if (const int16_t *glyph = glyphof(static_cast<uint8_t>(ch)))
            for (int r = 0; r < 16; r++)
                for (int k = 0; k < 8; k++)
                    if (glyph[r] & (0x80 >> k)) s.set(x + k, y + r, labelcolour);
        x += 8;
    }
}

// The picture at (x, y) at `scale`, after the label line.
void blit(sheet &s, int x, int y, const uint8_t *image, int scale)
{
    for (int16_t py = 0; py < storedheight(image); py++)
        for (int16_t px = 0; px < storedwidth(image); px++) {
            uint32_t c = palette[storedpixel(image, px, py)];
            for (int dy = 0; dy < scale; dy++)
                for (int dx = 0; dx < scale; dx++)
                    s.set(x + px * scale + dx, y + py * scale + dy, c);
        }
}

void drawcell(sheet &s, const cell &c)
{
    const uint8_t *image = c.pic->image;
    label(s, c.x, c.y,
          std::string(c.pic->name) + " " + std::to_string(storedwidth(image)) + "x" +
              std::to_string(storedheight(image)));
    int top = c.y + labelheight;
    blit(s, c.x, top, image, 1);                                          // real size
    blit(s, c.x + storedwidth(image) + margin / 2, top, image, c.scale);  // enlarged
}

// The sheet as RGB bytes, row by row, for the PNG writer.
std::vector<uint8_t> rgbbytes(const sheet &s)
{
    std::vector<uint8_t> out(s.rgb.size() * 3);
    for (size_t i = 0; i < s.rgb.size(); ++i) {
        out[3 * i] = static_cast<uint8_t>(s.rgb[i] >> 16);
        out[3 * i + 1] = static_cast<uint8_t>(s.rgb[i] >> 8);
        out[3 * i + 2] = static_cast<uint8_t>(s.rgb[i]);
    }
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: picsheet OUTPUT.png\n");
        return 2;
    }

    // Tall pictures stand in a column on the left; the others follow in rows on the right,
    // largest first, so pictures of one size sit together, and by name within a size.
    std::vector<cell> tall, rest;
    for (int16_t i = 0; i < picturecount; i++) {
        const storedpicture *p = &picturelist[i];
        if (storedheight(p->image) >= tallpicture)
            tall.push_back({p, 2});
        else
            rest.push_back({p, storedheight(p->image) > 24 ? 3 : 4});
    }
    std::stable_sort(rest.begin(), rest.end(), [](const cell &a, const cell &b) {
        int areaa = storedwidth(a.pic->image) * storedheight(a.pic->image);
        int areab = storedwidth(b.pic->image) * storedheight(b.pic->image);
        if (areaa != areab) return areaa > areab;
        return naturalless(a.pic->name, b.pic->name);
    });

    int x = margin, y = margin, bottom = margin;
    for (cell &c : tall) {
        c.x = x;
        c.y = y;
        x += c.w() + margin;
        bottom = std::max(bottom, c.y + c.h());
    }
    const int left = x;
    int rowheight = 0;
    for (cell &c : rest) {
        if (x + c.w() > sheetwidth - margin && x > left) {
            x = left;
            y += rowheight + margin;
            rowheight = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w() + margin;
        rowheight = std::max(rowheight, c.h());
        bottom = std::max(bottom, c.y + c.h());
    }

    sheet s;
    s.width = sheetwidth;
    s.height = bottom + margin;
    s.rgb.assign(static_cast<size_t>(s.width) * s.height, sheetground);
    for (const cell &c : tall) drawcell(s, c);
    for (const cell &c : rest) drawcell(s, c);
    if (!writepng(argv[1], rgbbytes(s).data(), static_cast<uint32_t>(s.width),
                  static_cast<uint32_t>(s.height), 3)) {
        std::fprintf(stderr, "picsheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
