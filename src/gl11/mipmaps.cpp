// gluBuild2DMipmaps' levels.
#include "gl11/mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace {

// The image scaled by a box filter: each new pixel the mean of the source area under it,
// partly covered source pixels counted by the part covered.
MipmapLevel scaled(const unsigned char* rgba, int width, int height, int toWidth, int toHeight) {
  MipmapLevel out{toWidth, toHeight, std::vector<unsigned char>(size_t(toWidth) * toHeight * 4)};
  // Source pixels per new pixel; below 1 when the side grows, as 0.75 for 3 to 4.
  const double xStep = double(width) / toWidth, yStep = double(height) / toHeight;
  for (int y = 0; y < toHeight; ++y) {
    const double y0 = y * yStep, y1 = y0 + yStep;
    for (int x = 0; x < toWidth; ++x) {
      const double x0 = x * xStep, x1 = x0 + xStep;
      double sum[4] = {0, 0, 0, 0}, area = 0;
      // The bound reaches the row holding y1, clipped to the image. Going from 3 to 4, new pixel 1
      // spans 0.75 to 1.5 and takes 0.25 of source 0 and 0.5 of source 1.
      for (int sy = int(y0); sy < std::min(height, int(y1 + 1)); ++sy) {
        const double h = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
        // When y1 is a whole number the bound takes in one row too many, with no overlap.
        if (h <= 0) continue;
        for (int sx = int(x0); sx < std::min(width, int(x1 + 1)); ++sx) {
          const double w = std::min(x1, sx + 1.0) - std::max(x0, double(sx));
          if (w <= 0) continue;
          const unsigned char* p = rgba + (size_t(sy) * width + sx) * 4;
          for (int c = 0; c < 4; ++c) sum[c] += p[c] * w * h;
          area += w * h;
        }
      }
      unsigned char* q = &out.rgba[(size_t(y) * toWidth + x) * 4];
      // Dividing by the area actually gathered keeps this a true mean, at most 255, so adding 0.5
      // to round cannot overflow the byte.
      for (int c = 0; c < 4; ++c) q[c] = (unsigned char)(sum[c] / area + 0.5);
    }
  }
  return out;
}

MipmapLevel halved(const MipmapLevel& level) {
  const int width = std::max(1, level.width / 2), height = std::max(1, level.height / 2);
  // A side of 1 has no second pixel to read, so 4 x 1 averages pairs along x only.
  const int xs = level.width > 1 ? 2 : 1, ys = level.height > 1 ? 2 : 1;
  MipmapLevel out{width, height, std::vector<unsigned char>(size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int dy = 0; dy < ys; ++dy)
          for (int dx = 0; dx < xs; ++dx)
            sum += level.rgba[((size_t(y) * ys + dy) * level.width + size_t(x) * xs + dx) * 4 + c];
        // Adding half the count rounds the integer division: a sum of 2 over 4 pixels gives 1, not
        // 0.
        const unsigned count = unsigned(xs * ys);
        out.rgba[(size_t(y) * width + x) * 4 + c] = (unsigned char)((sum + count / 2) / count);
      }
  return out;
}

}  // namespace

int nearestPowerOfTwo(int n) {
  // The loop ends at the largest power not above n: 5 stops at 4 and stays there, while 6 goes up
  // to 8.
  int power = 1;
  while (power * 2 <= n) power *= 2;
  // Between power and 2 * power: the nearer, halfway up.
  return (n - power) * 2 >= power ? power * 2 : power;
}

std::vector<MipmapLevel> mipmapLevels(const unsigned char* rgba, int width, int height) {
  std::vector<MipmapLevel> levels;
  // Each side is rounded by itself. halved relies on the result, as an odd side above 1 would lose
  // its last column or row.
  const int toWidth = nearestPowerOfTwo(width), toHeight = nearestPowerOfTwo(height);
  if (toWidth == width && toHeight == height)
    levels.push_back(
        {width, height, std::vector<unsigned char>(rgba, rgba + size_t(width) * height * 4)});
  else levels.push_back(scaled(rgba, width, height, toWidth, toHeight));
  // halved returns a finished level before push_back can move the vector's storage, so passing
  // back() by reference holds.
  while (levels.back().width > 1 || levels.back().height > 1)
    levels.push_back(halved(levels.back()));
  return levels;
}
