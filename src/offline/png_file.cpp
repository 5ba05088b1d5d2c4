/*
 * Turns pixel buffers into PNG files and back through libpng's simplified API. Encoding is done
 * wholly in memory, and writePngFile passes the bytes to replaceFile only once that has succeeded.
 * Reading decodes a file into RGBA with the rows in encodePng's default order, so a picture read
 * here can be encoded again without flipping.
 */
#include "offline/png_file.h"

#include <png.h>

#include <cstring>

#include "offline/output_file.h"

bool encodePng(int width, int height, const unsigned char* rgba, std::vector<unsigned char>& png,
               PngRows rows, PngAlpha alpha) {
  png.clear();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha == PngAlpha::kKeep ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const unsigned char* pixels = rgba;
  std::vector<unsigned char> rgb;
  // PNG_FORMAT_RGB takes 3 bytes a pixel, so the pixels are packed closer: pixel 2 moves from
  // bytes 8..10 of rgba to 6..8 of rgb.
  if (alpha == PngAlpha::kDrop) {
    rgb.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
      std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    pixels = rgb.data();
  }
  // A negative row stride stores the last row of the buffer first: the top of the picture.
  const png_int_32 rowBytes = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  const png_int_32 stride = rows == PngRows::kBottomFirst ? -rowBytes : rowBytes;
  // The first call measures the file, the second writes it.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr))
    return false;
  png.resize(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, stride, nullptr)) {
    png.clear();
    return false;
  }
  // The second call stores the number of bytes it wrote in size, so the vector ends where the file
  // does.
  png.resize(size);
  return true;
}

bool writePngFile(const std::string& path, int width, int height, const unsigned char* rgba,
                  PngRows rows, PngAlpha alpha) {
  std::vector<unsigned char> png;
  std::string error;
  return encodePng(width, height, rgba, png, rows, alpha) && replaceFile(path, png, error);
}

bool readPngFile(const std::string& path, int& width, int& height,
                 std::vector<unsigned char>& rgba) {
  rgba.clear();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the begin call, which fills in the file's own format, and before the size and stride
  // macros, which depend on it.
  image.format = PNG_FORMAT_RGBA;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgba.resize(PNG_IMAGE_SIZE(image));
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), stride, nullptr)) {
    rgba.clear();
    return false;
  }
  return true;
}
