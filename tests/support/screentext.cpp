// Text read-back from the framebuffer by glyph matching.
#include "support/screentext.h"

#include "platform/headless/headless.h"
#include "ui/draw/letter.h"

// Each cell is packed into 16 row bytes and compared with the glyph table, so a character is
// recognised only when all its rows match exactly.
std::string screentext(int x, int y, int n, int colour)
{
    std::string out;
    for (int c = 0; c < n; ++c) {
        int16_t rows[16];
        bool any = false;
        for (int r = 0; r < 16; ++r) {
            int bits = 0;
            // The leftmost pixel is the top bit: pixels at k = 0 and k = 7 give 0x81.
            for (int k = 0; k < 8; ++k)
                if (headless::pixel(x + 8 * c + k, y + r) == colour) bits |= 0x80 >> k;
            rows[r] = static_cast<int16_t>(bits);
            any = any || bits != 0;
        }
        if (!any) {
            out += ' ';
            continue;
        }
        char found = '?';
        // Where two codes share a glyph, the lower one is returned.
        for (int code = 33; code < 256 && found == '?'; ++code) {
            const int16_t *g = glyphof(static_cast<uint8_t>(code));
            if (!g) continue;
            bool same = true;
            // Only the low byte of a glyph row counts, since rows holds 0 to 255.
            for (int r = 0; r < 16 && same; ++r) same = (g[r] & 0xFF) == rows[r];
            if (same) found = static_cast<char>(code);
        }
        out += found;
    }
    return out;
}

bool showstext(int x, int y, const std::string &text, int colour)
{
    std::string got = screentext(x, y, static_cast<int>(text.size()), colour);
    // got has one character per cell, blanks included, so both strings share the index.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && got[i] != text[i]) return false;
    return true;
}
