// Pixel buffers: decoding the embedded image forms, uploading textures, the cross blur.
#include "gfx/pixels.h"

#include "show_gl.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

// A pixel word is built as A << 24 | B << 16 | G << 8 | R so that its bytes lie R, G, B, A
// in memory, the order GL_RGBA with GL_UNSIGNED_BYTE reads.
static_assert(std::endian::native == std::endian::little, "pixel words assume little-endian");

namespace {

constexpr int kPaletteBytes = 768;  // 256 entries of R, G, B

std::uint32_t packPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return a << 24 | b << 16 | g << 8 | r;
}

constexpr int kFractionBits = 8;  // below the byte in crossBlurAtScale: a floor costs 1/256

// The sweeps of crossBlur on one channel of width x height values, each the integer mean of
// itself and its four neighbours (left and upper ones already rewritten), the border kept.
// Values beyond the last nonzero column and row stay 0 as long as every input of theirs is
// 0, so each sweep stops a row where the rest of it is sure to stay 0, and stops the rows
// where the rest are: the result is that of whole sweeps, in the time of the part with ink.
void sweepChannel(std::uint32_t* values, int width, int height, int sweeps) {
  int lastColumn = 0, lastRow = 0;  // no value beyond them is nonzero, border included
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (values[y * width + x] != 0) {
        lastColumn = std::max(lastColumn, x);
        lastRow = std::max(lastRow, y);
      }
    }
  }
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    int aboveEnd = 0;  // last nonzero column of the row above in this sweep
    int newLastColumn = lastColumn, newLastRow = lastRow;
    for (int y = 1; y < height - 1; ++y) {
      if (y > lastRow + 1 && aboveEnd == 0) break;
      const int inputsEnd = std::max(lastColumn + 1, aboveEnd);  // nonzero inputs up to here
      int rowEnd = 0;
      std::uint32_t left = values[y * width];
      for (int x = 1; x < width - 1; ++x) {
        if (x > inputsEnd && left == 0) break;
        std::uint32_t* centre = values + y * width + x;
        left = (centre[0] + left + centre[1] + centre[-width] + centre[width]) / 5;
        *centre = left;
        rowEnd = left != 0 ? x : rowEnd;
      }
      aboveEnd = rowEnd;
      if (rowEnd != 0) {
        newLastColumn = std::max(newLastColumn, rowEnd);
        newLastRow = std::max(newLastRow, y);
      }
    }
    lastColumn = newLastColumn;
    lastRow = newLastRow;
  }
}

}  // namespace

PixelBuffer decodeIndexedImage(const unsigned char* data, int width, int height, bool hasPalette) {
  const int count = width * height;
  PixelBuffer pixels = new std::uint32_t[count];
  const unsigned char* palette = hasPalette ? data : nullptr;
  const unsigned char* indices = hasPalette ? data + kPaletteBytes : data;
  for (int i = 0; i < count; ++i) {
    const unsigned k = indices[i];
    if (palette) {
      pixels[i] = packPixel(palette[3 * k], palette[3 * k + 1], palette[3 * k + 2], 255);
    } else {
      pixels[i] = packPixel(k, k, k, 255);
    }
  }
  return pixels;
}

unsigned int createMipmappedTexture(const std::uint32_t* pixels, int width, int height) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The filters come before the images: a mipmapped minification filter tells the driver to
  // allocate the whole chain with level 0, instead of a level-0-only copy it throws away
  // when level 1 arrives. The texture ends up the same either way.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return name;
}

unsigned int makeQuadrantTexture(int size, std::uint32_t colour1, std::uint32_t colour2,
                                 std::uint32_t colour3, std::uint32_t colour4) {
  PixelBuffer pixels = new std::uint32_t[size * size];
  const int half = size / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t colour = y < half ? (x < half ? colour1 : colour2)
                                            : (x < half ? colour3 : colour4);
      pixels[y * size + x] = colour | 0xFF000000u;
    }
  }
  const unsigned int name = createMipmappedTexture(pixels, size, size);
  delete[] pixels;
  return name;
}

void crossBlur(PixelBuffer pixels, int width, int height) {
  if (width <= 2 || height <= 2) return;
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) {
      std::uint32_t* centre = pixels + y * width + x;
      // Left and upper neighbours already hold their new values: the smear is intended.
      const std::uint32_t around[5] = {centre[0], centre[-1], centre[1], centre[-width],
                                       centre[width]};
      std::uint32_t blurred = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sum = 0;
        for (std::uint32_t word : around) sum += (word >> shift) & 0xFF;
        blurred |= (sum / 5) << shift;
      }
      *centre = blurred;  // alpha 0
    }
  }
}

void crossBlurAtScale(PixelBuffer pixels, int width, int height, int passes, int scale) {
  if (scale == 1) {
    for (int pass = 0; pass < passes; ++pass) crossBlur(pixels, width, height);
    return;
  }
  if (width <= 2 || height <= 2 || passes == 0) return;
  const std::size_t count = std::size_t(width) * height;
  bool grey = true;  // R = G = B everywhere: one channel's sweeps serve all three
  for (std::size_t i = 0; i < count && grey; ++i) {
    grey = (pixels[i] & 0xFFu) == (pixels[i] >> 8 & 0xFFu) &&
           (pixels[i] & 0xFFu) == (pixels[i] >> 16 & 0xFFu);
  }
  std::vector<std::uint32_t> channel(count);
  for (int shift = 0; shift < (grey ? 8 : 24); shift += 8) {
    for (std::size_t i = 0; i < count; ++i) {
      channel[i] = (pixels[i] >> shift & 0xFFu) << kFractionBits;
    }
    sweepChannel(channel.data(), width, height, passes * scale * scale);
    for (int y = 1; y < height - 1; ++y) {
      for (int x = 1; x < width - 1; ++x) {
        const int i = y * width + x;
        const std::uint32_t byte = (channel[i] + (1u << (kFractionBits - 1))) >> kFractionBits;
        pixels[i] = grey ? (byte << 16 | byte << 8 | byte)
                         : (pixels[i] & ~(0xFFu << shift)) | byte << shift;
      }
    }
  }
  // Alpha 0 inside the border, as crossBlur leaves it.
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) pixels[y * width + x] &= 0x00FFFFFFu;
  }
}

int clampToByte(int value) { return value < 256 ? value : 255; }
