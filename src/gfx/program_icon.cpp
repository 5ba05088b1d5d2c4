#include "gfx/program_icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gfx/pixels.h"
#include "platform/embedded_assets.h"

namespace {

constexpr int kStarSize = 256;  // star.bin: 256 x 256, palette form
constexpr int kMaskSize = 64;   // rounded_square.bin: 64 x 64, grey form
constexpr int kSamples = 8;     // samples per icon pixel along each axis when enlarging

// A picture as floating-point channels, first row first, 4 channels per pixel (0..255).
struct Picture {
  int size = 0;
  std::vector<float> channels;
};

// Decodes an embedded image into a Picture; false when the asset is missing or has another
// size.
bool loadPicture(const char* name, int size, bool hasPalette, Picture& picture) {
  const EmbeddedAsset asset = findEmbeddedAsset(name);
  const unsigned expected = unsigned(size * size) + (hasPalette ? 768u : 0u);
  if (asset.bytes == nullptr || asset.size != expected) return false;
  PixelBuffer pixels = decodeIndexedImage(asset.bytes, size, size, hasPalette);
  picture.size = size;
  picture.channels.resize(size_t(size) * size * 4);
  for (size_t n = 0; n < size_t(size) * size; ++n)
    for (int c = 0; c < 4; ++c)
      picture.channels[n * 4 + c] = float((pixels[n] >> (8 * c)) & 0xFF);
  delete[] pixels;
  return true;
}

// The picture's value of channel c at integer pixel (x, y), clamped to the border.
float at(const Picture& picture, int x, int y, int c) {
  x = std::clamp(x, 0, picture.size - 1);
  y = std::clamp(y, 0, picture.size - 1);
  return picture.channels[(size_t(y) * picture.size + x) * 4 + c];
}

// Channel c averaged over the icon pixel (x, y) of an icon `size` pixels across (size at
// most the picture's), each picture pixel a flat square: a box filter, so at the picture's
// own size the icon is the picture, and at half size each pixel is the mean of 2 x 2.
float shrinkPixel(const Picture& picture, int size, int x, int y, int c) {
  const double scale = double(picture.size) / size;
  const double x0 = x * scale, x1 = (x + 1) * scale, y0 = y * scale, y1 = (y + 1) * scale;
  double sum = 0;
  for (int py = int(std::floor(y0)); py < int(std::ceil(y1)); ++py) {
    const double wy = std::min(y1, py + 1.0) - std::max(y0, double(py));
    for (int px = int(std::floor(x0)); px < int(std::ceil(x1)); ++px) {
      const double wx = std::min(x1, px + 1.0) - std::max(x0, double(px));
      sum += wx * wy * at(picture, px, py, c);
    }
  }
  return float(sum / (scale * scale));
}

// Channel c of the picture at (x, y) in picture pixels, pixel centres at half-integers,
// bilinear between centres.
float sampleBilinear(const Picture& picture, float x, float y, int c) {
  const float fx = x - 0.5f, fy = y - 0.5f;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float wx = fx - float(x0), wy = fy - float(y0);
  const float top = at(picture, x0, y0, c) * (1 - wx) + at(picture, x0 + 1, y0, c) * wx;
  const float bottom = at(picture, x0, y0 + 1, c) * (1 - wx) + at(picture, x0 + 1, y0 + 1, c) * wx;
  return top * (1 - wy) + bottom * wy;
}

// Channel c over the icon pixel (x, y) of an icon `size` pixels across, larger than the
// picture: the mean of kSamples x kSamples bilinear samples, each sample v first made
// 128 + (v - 128) * gain (clamped to 0..255) with gain = size / picture size, so a soft
// edge stays as narrow in icon pixels as it was in picture pixels.
float enlargePixel(const Picture& picture, int size, int x, int y, int c) {
  const float scale = float(picture.size) / float(size), gain = 1 / scale;
  float sum = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      const float v = sampleBilinear(picture, (float(x) + (float(sx) + 0.5f) / kSamples) * scale,
                                     (float(y) + (float(sy) + 0.5f) / kSamples) * scale, c);
      sum += std::clamp(128 + (v - 128) * gain, 0.0f, 255.0f);
    }
  return sum / float(kSamples * kSamples);
}

float resamplePixel(const Picture& picture, int size, int x, int y, int c) {
  return size <= picture.size ? shrinkPixel(picture, size, x, y, c)
                              : enlargePixel(picture, size, x, y, c);
}

uint8_t toByte(float value) {
  const float rounded = value + 0.5f;
  return uint8_t(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

// The icon `size` pixels across as RGBA bytes, first row first.
std::vector<uint8_t> drawIconFrom(const Picture& star, const Picture& mask, int size) {
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* pixel = &rgba[(size_t(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c) pixel[c] = toByte(resamplePixel(star, size, x, y, c));
      pixel[3] = toByte(resamplePixel(mask, size, x, y, 0));
    }
  return rgba;
}

}  // namespace

std::vector<uint8_t> drawProgramIcon(int size) {
  Picture star, mask;
  if (!loadPicture("star.bin", kStarSize, true, star) ||
      !loadPicture("rounded_square.bin", kMaskSize, false, mask))
    return {};
  return drawIconFrom(star, mask, size);
}
