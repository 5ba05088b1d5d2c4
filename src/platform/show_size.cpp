// The show size and everything scaled from it.
#include "platform/show_size.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct ShowSize {
  int width = kShowWidth;    // output, pixels
  int height = kShowHeight;  // output, pixels
  int samples = 1;           // N: the framebuffer is N x N times the output
};

ShowSize size;

// The largest length up to limit with the parity of match, and at least one pixel: 1 or 2,
// whichever has that parity (match itself is at least that), when limit is smaller.
int withParityOf(int limit, int match) {
  const int length = (limit - match) % 2 == 0 ? limit : limit - 1;
  const int least = match % 2 == 0 ? 2 : 1;
  return length < least ? least : length;
}

PixelRect scaled(PixelRect rect, int factor) {
  return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}

}  // namespace

void setShowSize(int width, int height, int samples) { size = {width, height, samples}; }

int showOutputWidth() { return size.width; }
int showOutputHeight() { return size.height; }
int showSamples() { return size.samples; }
int showFramebufferWidth() { return size.width * size.samples; }
int showFramebufferHeight() { return size.height * size.samples; }

PixelRect pictureIn(int width, int height) {
  PixelRect picture{0, 0, width, height};
  // Cross-multiplied in 64 bits, so the test is exact and large sizes do not overflow. For 1367 x
  // 768, 4101 >= 3072 keeps the full height, and the width 1024 drops to 1023 to be odd like 1367,
  // leaving bars of 172.
  if (int64_t(width) * 3 >= int64_t(height) * 4)
    picture.width = withParityOf(int(int64_t(height) * 4 / 3), width);
  else picture.height = withParityOf(int(int64_t(width) * 3 / 4), height);
  picture.x = (width - picture.width) / 2;
  picture.y = (height - picture.height) / 2;
  return picture;
}

PixelRect showPicture() { return scaled(pictureIn(size.width, size.height), size.samples); }

PixelRect showLetterbox() {
  const PixelRect picture = pictureIn(size.width, size.height);
  const double band = double(picture.width) * kShowBandHeight / kShowWidth;
  const int bar =
      std::min(int(std::lround((picture.height - band) / 2)), (picture.height - 1) / 2);
  return scaled({picture.x, picture.y + bar, picture.width, picture.height - 2 * bar},
                size.samples);
}

double showScale() { return double(showPicture().height) / kShowHeight; }

// scale = m * 2^e with m in [0.5, 1): 2^e, or 2^(e - 1) when scale is a power of two itself.
double powerOfTwoAtLeast(double scale) {
  if (!(scale > 0.0)) return 1.0;
  int exponent = 0;
  const double mantissa = std::frexp(scale, &exponent);
  return std::ldexp(1.0, mantissa == 0.5 ? exponent - 1 : exponent);
}

CornerSquare cornerSquare(int baseSide) {
  const double scale = showScale();
  // A picture a few pixels high would ask for a texture smaller than a pixel: one pixel, the
  // square then a single pixel too.
  const int textureSide = std::max(1, int(baseSide * powerOfTwoAtLeast(scale)));
  int side = int(std::lround(baseSide * scale));
  if (side < 1) side = 1;
  if (side > textureSide) side = textureSide;
  return {side, textureSide, float(side) / float(textureSide)};
}

CornerSquare cornerSquareInTexture(int textureSide) {
  // Dividing by the same power recovers the base side: at scale 1.8 a 512 texture gives 256, hence
  // a square of 461.
  return cornerSquare(int(textureSide / powerOfTwoAtLeast(showScale())));
}

CornerSquare glowSquare(int baseSide) {
  if (showScale() >= 1.0) return {baseSide, baseSide, 1.0f};
  return cornerSquare(baseSide);
}
