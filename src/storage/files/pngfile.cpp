// PNG files through libpng's simplified interface, encoded in memory and then written in one
// step, so a failed or interrupted run never leaves half an image.
#include "storage/files/pngfile.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "storage/files/atomicfile.h"

// Runs the libpng encoder twice, first to learn the size and then to fill a buffer of that size,
// and touches the disk only once the whole image is encoded.
bool writepng(const std::string &path, const uint8_t *pixels, uint32_t width, uint32_t height,
              int channels)
{
    if ((channels != 3 && channels != 4) || width == 0 || height == 0) {
        errno = EINVAL;
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // A null buffer makes libpng report only the bytes needed in `size`; the row stride of 0 means
    // packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        errno = EINVAL;
        return false;
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr)) {
        errno = EINVAL;
        return false;
    }
    return writeatomic(path, bytes.data(), size) == 1;
}

bool readpng(const std::string &path, std::vector<uint8_t> *rgb, uint32_t *width, uint32_t *height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set after the header is read, since that fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 10 x 4 pixels in RGB take 120 bytes.
    image.format = PNG_FORMAT_RGB;
    // The zeros matter: with no background given, libpng blends transparent pixels onto what the
    // buffer holds, here black.
    rgb->assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = image.width;
    *height = image.height;
    return true;
}
