// The one PNG writer (8-bit RGB or RGBA pixels, row by row, put on disk by the atomic writer)
// and its reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `width` x `height` pixels of 3 (RGB) or 4 (RGBA) bytes each, rows top to bottom with
// no padding, as a PNG file at `path`; false (errno set where the system failed) otherwise.
bool writepng(const std::string &path, const uint8_t *pixels, uint32_t width, uint32_t height,
              int channels);

// Reads the PNG file at `path` as 8-bit RGB pixels, rows top to bottom, whatever its own colour
// format; false when it cannot be read or is no PNG.
bool readpng(const std::string &path, std::vector<uint8_t> *rgb, uint32_t *width, uint32_t *height);
