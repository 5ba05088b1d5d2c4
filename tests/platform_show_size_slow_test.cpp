// The show drawn at other sizes, checked against the show at 800 x 600.
//
// - 1600 x 1200, filtered down 2 x 2 to 800 x 600, is close to the 800 x 600 frame at sixteen
//   moments that cover every scene, the captions, the feedback room and the ghost room: the
//   mean difference stays small and 99% of the pixels are near (edges, which the larger size
//   draws more finely, textures, which it samples from finer mipmap levels, and the glow,
//   feedback and ghost squares, drawn at twice the size, differ a little).
// - 1920 x 1080 has black bars of 240 pixels left and right, and between them the picture a
//   1440 x 1080 run draws (the rasteriser places a few hundred edge pixels differently when the
//   picture lies 240 pixels to the right: at most 0.1% of them differ).
// - --aa 2 smooths the geometry's edges: the picture's high-frequency energy (the squared
//   differences of neighbouring pixels) drops, while the picture stays close to --aa 1.
//
// Measured on llvmpipe (Mesa 22.3): 1600 x 1200 filtered against 800 x 600, mean difference
// 0.01 to 1.70 levels a channel (largest at 135 s, the ghost room), 99th percentile 0 to 23;
// 1920 x 1080 against 1440 x 1080, 177 to 867 pixels differ; --aa 2 against 1, energy ratio
// 0.71 (the pinwheel) to 0.92 (50 s), 0.81 on average. The bounds leave some room above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <vector>

#include "director/director.h"
#include "director/seek.h"
#include "platform/framebuffer.h"
#include "platform/show_size.h"
#include "support/headless_gl.h"
#include "support/show_run.h"

namespace {

// The most a frame drawn larger and filtered down may differ from the 800 x 600 frame: the
// mean absolute difference of the colour channels, and the 99th percentile of each pixel's
// largest channel difference, levels.
constexpr double kMostMeanDifference = 2.5;
constexpr int kMostP99Difference = 32;

using Pixels = std::vector<unsigned char>;  // RGBA, bottom row first

// The contact sheet's moments: every scene, the captions, the feedback room (70, 75 s) and
// the ghost room (135, 149.1 s); demo ms.
const uint32_t kMoments[] = {5000,  9000,  18000,  25000,  30000,  35000,  50000,  70000,
                             75000, 88000, 100000, 105000, 120000, 135000, 149100, 152500};

// The frame --shot ms draws at that size and N.
Pixels shotAt(uint32_t ms, int width, int height, int samples) {
  setShowSize(width, height, samples);
  startOfflineShowRun();
  const SeekWatch quiet = {nullptr, nullptr};
  EXPECT_TRUE(seekShow(ms, 60, quiet));
  Pixels pixels(size_t(width) * height * 4);
  readShowFramebuffer(pixels.data());
  expectNoGLError();
  endShowRun();
  setShowSize(kShowWidth, kShowHeight, 1);
  return pixels;
}

// The mean of each 2 x 2 block, rounded.
Pixels halved(const Pixels& pixels, int width, int height) {
  Pixels out(size_t(width / 2) * (height / 2) * 4);
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width / 2; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            sum += pixels[((size_t(2 * y + dy) * width) + 2 * x + dx) * 4 + c];
        out[(size_t(y) * (width / 2) + x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
      }
  return out;
}

struct Difference {
  double meanRgb;  // mean absolute difference over the colour channels, levels
  int p99;         // 99th percentile of the largest channel difference of a pixel, levels
};

Difference differenceOf(const Pixels& a, const Pixels& b) {
  std::vector<int> largest(a.size() / 4);
  double sum = 0;
  for (size_t i = 0; i < largest.size(); ++i) {
    int most = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c]));
      sum += d;
      most = std::max(most, d);
    }
    largest[i] = most;
  }
  std::nth_element(largest.begin(), largest.begin() + largest.size() * 99 / 100, largest.end());
  return {sum / (largest.size() * 3.0), largest[largest.size() * 99 / 100]};
}

// The squared differences of horizontally and vertically neighbouring pixels, summed over
// the colour channels, in the band of rows [top, bottom).
double edgeEnergy(const Pixels& pixels, int width, int bottom, int top) {
  double energy = 0;
  for (int y = bottom; y + 1 < top; ++y)
    for (int x = 0; x + 1 < width; ++x)
      for (int c = 0; c < 3; ++c) {
        const int here = pixels[(size_t(y) * width + x) * 4 + c];
        const int right = pixels[(size_t(y) * width + x + 1) * 4 + c];
        const int above = pixels[(size_t(y + 1) * width + x) * 4 + c];
        energy += double(here - right) * (here - right) + double(here - above) * (here - above);
      }
  return energy;
}

TEST(ShowSize, TwiceTheSizeFilteredDownIsCloseToTheOriginal) {
  openHeadlessGL();
  for (uint32_t ms : kMoments) {
    SCOPED_TRACE(ms);
    const Pixels original = shotAt(ms, 800, 600, 1);
    const Pixels large = halved(shotAt(ms, 1600, 1200, 1), 1600, 1200);
    const Difference d = differenceOf(original, large);
    EXPECT_LE(d.meanRgb, kMostMeanDifference);
    EXPECT_LE(d.p99, kMostP99Difference);
  }
}

TEST(ShowSize, WideSizeHasBarsAndThePictureBetween) {
  openHeadlessGL();
  for (uint32_t ms : {18000u, 100000u, 135000u}) {
    SCOPED_TRACE(ms);
    const Pixels wide = shotAt(ms, 1920, 1080, 1);
    const Pixels picture = shotAt(ms, 1440, 1080, 1);
    int litInBars = 0, differing = 0;
    for (int y = 0; y < 1080; ++y)
      for (int x = 0; x < 1920; ++x) {
        const unsigned char* p = &wide[(size_t(y) * 1920 + x) * 4];
        if (x < 240 || x >= 1680) {
          litInBars += p[0] != 0 || p[1] != 0 || p[2] != 0;
        } else {
          const unsigned char* q = &picture[(size_t(y) * 1440 + x - 240) * 4];
          differing += !std::equal(p, p + 3, q);
        }
      }
    EXPECT_EQ(litInBars, 0);
    EXPECT_LE(differing, 1440 * 1080 / 1000) << "of the picture's pixels";
  }
}

TEST(ShowSize, AntiAliasingSmoothsEdges) {
  openHeadlessGL();
  const uint32_t moments[] = {5000, 25000, 50000, 120000};
  double ratios = 0;
  for (uint32_t ms : moments) {
    SCOPED_TRACE(ms);
    const Pixels plain = shotAt(ms, 800, 600, 1);
    const Pixels smooth = shotAt(ms, 800, 600, 2);
    const double ratio = edgeEnergy(smooth, 800, 94, 506) / edgeEnergy(plain, 800, 94, 506);
    EXPECT_LT(ratio, 0.95);
    ratios += ratio;
    const Difference d = differenceOf(plain, smooth);
    EXPECT_LE(d.meanRgb, kMostMeanDifference);
    EXPECT_LE(d.p99, kMostP99Difference);
  }
  EXPECT_LT(ratios / std::size(moments), 0.85);
}

}  // namespace
