// Every picture by name, as generated from the sources in assets/, with the few reads of the
// stored-image layout that the picture sheet and the tests need.
#pragma once

#include <cstdint>

struct storedpicture {
    const char *name;      // the picture's name, as in ui/draw/icons.h
    const uint8_t *image;  // stored-image layout
    int32_t length;        // bytes of the stored image
};
extern const storedpicture picturelist[];
extern const int16_t picturecount;

inline int16_t storedwidth(const uint8_t *image)
{
    return static_cast<int16_t>((image[0] | image[1] << 8) + 1);
}
inline int16_t storedheight(const uint8_t *image)
{
    return static_cast<int16_t>((image[2] | image[3] << 8) + 1);
}

// Bytes a stored image of this size takes, the two closing zero bytes included.
constexpr int32_t storedlength(int32_t width, int32_t height)
{
    return 4 + height * 4 * ((width + 7) / 8) + 2;
}

// Palette index of pixel (x, y): one bit from each of the row's four planes, bit 3 first.
inline uint8_t storedpixel(const uint8_t *image, int16_t x, int16_t y)
{
    const int32_t planebytes = (storedwidth(image) + 7) / 8;
    const uint8_t *row = image + 4 + static_cast<int32_t>(y) * 4 * planebytes + x / 8;
    const int mask = 0x80 >> (x % 8);
    uint8_t colour = 0;
    for (int plane = 0; plane < 4; ++plane)
        colour = static_cast<uint8_t>(colour << 1 | ((row[plane * planebytes] & mask) ? 1 : 0));
    return colour;
}
