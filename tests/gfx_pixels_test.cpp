// Pixel buffers: decoding both image forms, the cross blur and the byte clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/pixels.h"
#include "support/pixel_words.h"

namespace {

unsigned char red(std::uint32_t word) { return bytesOf(word)[0]; }

}  // namespace

TEST(DecodeIndexedImage, GreyFormGivesOpaqueGreys) {
  const unsigned char data[] = {0, 128, 255, 7};
  PixelBuffer pixels = decodeIndexedImage(data, 2, 2, false);
  const Rgba expected[] = {{0, 0, 0, 255},
                           {128, 128, 128, 255},
                           {255, 255, 255, 255},
                           {7, 7, 7, 255}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bytesOf(pixels[i]), expected[i]) << "pixel " << i;
  delete[] pixels;
}

TEST(DecodeIndexedImage, PaletteFormLooksUpEachIndex) {
  std::vector<unsigned char> data(768 + 3, 0);
  const unsigned char entry3[] = {10, 20, 30};
  const unsigned char entry255[] = {200, 100, 50};
  std::memcpy(&data[3 * 3], entry3, 3);
  std::memcpy(&data[3 * 255], entry255, 3);
  data[768] = 3;
  data[769] = 255;
  data[770] = 0;
  PixelBuffer pixels = decodeIndexedImage(data.data(), 3, 1, true);
  EXPECT_EQ(bytesOf(pixels[0]), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(bytesOf(pixels[1]), (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(bytesOf(pixels[2]), (Rgba{0, 0, 0, 255}));
  delete[] pixels;
}

TEST(CrossBlur, ThreeByThreeChangesOnlyTheCentre) {
  std::vector<std::uint32_t> pixels(9, wordOf({0, 5, 9, 255}));
  pixels[4] = wordOf({250, 100, 1, 255});
  const std::vector<std::uint32_t> before = pixels;
  crossBlur(pixels.data(), 3, 3);
  // Each colour byte separately: (centre + 4 neighbours) / 5, remainder dropped; alpha 0.
  EXPECT_EQ(bytesOf(pixels[4]), (Rgba{50, 24, 7, 0}));
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_EQ(pixels[i], before[i]) << "pixel " << i;
}

TEST(CrossBlur, RunsInPlaceLeftToRight) {
  // 4 x 3, row 1 holds R = 0, 255, 0, 0: (1, 1) becomes 255 / 5 = 51, then (2, 1) is
  // computed from the new 51: 51 / 5 = 10.
  std::vector<std::uint32_t> pixels(12, 0);
  pixels[5] = wordOf({255, 0, 0, 0});
  crossBlur(pixels.data(), 4, 3);
  EXPECT_EQ(red(pixels[5]), 51);
  EXPECT_EQ(red(pixels[6]), 10);
  for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}) EXPECT_EQ(pixels[i], 0u) << "pixel " << i;
}

TEST(CrossBlur, RowsAfterTheFirstSeeTheNewRowAbove) {
  // 3 x 4, a single R = 250 at (1, 1): (1, 1) becomes 50, then (1, 2) sees that 50: 10.
  std::vector<std::uint32_t> pixels(12, wordOf({0, 0, 0, 255}));
  pixels[4] = wordOf({250, 0, 0, 255});
  crossBlur(pixels.data(), 3, 4);
  EXPECT_EQ(bytesOf(pixels[4]), (Rgba{50, 0, 0, 0}));
  EXPECT_EQ(bytesOf(pixels[7]), (Rgba{10, 0, 0, 0}));
}

TEST(CrossBlur, NarrowBuffersStayUnchanged) {
  const int sizes[][2] = {{2, 5}, {5, 2}, {1, 1}};  // width, height
  for (const auto& size : sizes) {
    std::vector<std::uint32_t> pixels(size[0] * size[1]);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x80402010u * (i + 1);
    const std::vector<std::uint32_t> before = pixels;
    crossBlur(pixels.data(), size[0], size[1]);
    EXPECT_EQ(pixels, before) << size[0] << " x " << size[1];
  }
}

// A buffer of width x height with a few blocks of colour near its top-left corner (grey ones
// when grey is set; cut off where the buffer ends), one lit pixel on the border, and zeros
// elsewhere.
std::vector<std::uint32_t> blocksNearTheCorner(int width, int height, bool grey) {
  std::vector<std::uint32_t> pixels(size_t(width) * height, 0);
  const struct {
    int x, y, size;
    Rgba colour;
  } blocks[] = {{3, 2, 5, {255, 40, 7, 255}}, {10, 6, 3, {90, 200, 255, 128}}};
  for (const auto& block : blocks) {
    for (int y = block.y; y < std::min(block.y + block.size, height); ++y) {
      for (int x = block.x; x < std::min(block.x + block.size, width); ++x) {
        const Rgba c = block.colour;
        pixels[size_t(y) * width + x] = wordOf(grey ? Rgba{c[0], c[0], c[0], c[3]} : c);
      }
    }
  }
  pixels[size_t(height - 1) * width + 1] = wordOf({200, 200, 200, 255});  // border, kept
  return pixels;
}

TEST(CrossBlurAtScale, AtScaleOneIsCrossBlurRepeated) {
  for (int passes : {0, 1, 3}) {
    std::vector<std::uint32_t> pixels = blocksNearTheCorner(24, 20, false), expected = pixels;
    for (int pass = 0; pass < passes; ++pass) crossBlur(expected.data(), 24, 20);
    crossBlurAtScale(pixels.data(), 24, 20, passes, 1);
    EXPECT_EQ(pixels, expected) << passes << " passes";
  }
}

// At a larger scale: passes * scale^2 whole sweeps of crossBlur's mean over every pixel,
// each colour byte carried with 8 fraction bits and rounded at the end, written here the
// plain way.
std::vector<std::uint32_t> wholeSweeps(std::vector<std::uint32_t> pixels, int width, int height,
                                       int sweeps) {
  for (int shift = 0; shift < 24; shift += 8) {
    std::vector<std::uint32_t> v(pixels.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = (pixels[i] >> shift & 0xFFu) << 8;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
      for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
          const size_t i = size_t(y) * width + x;
          v[i] = (v[i] + v[i - 1] + v[i + 1] + v[i - width] + v[i + width]) / 5;
        }
      }
    }
    for (int y = 1; y < height - 1; ++y) {
      for (int x = 1; x < width - 1; ++x) {
        const size_t i = size_t(y) * width + x;
        pixels[i] = (pixels[i] & ~(0xFFu << shift) & 0x00FFFFFFu) | ((v[i] + 128) >> 8) << shift;
      }
    }
  }
  return pixels;
}

TEST(CrossBlurAtScale, LargerScalesSweepEveryPixelWithFractionBits) {
  const struct {
    int width, height, passes, scale;
    bool grey;
  } cases[] = {
      // width, height, passes, scale, grey
      {40, 30, 2, 2, false},  // colours: each channel swept on its own
      {40, 30, 2, 2, true},   // greys: one channel's sweeps serve all three
      {64, 48, 1, 4, false},  // the largest scale
      {64, 48, 1, 4, true},   // the largest scale, greys
      {16, 4, 3, 2, false},   // the blur reaches the bottom and right borders
      {16, 8, 0, 4, false},   // no passes: the buffer as it was, alpha included
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at scale " +
                 std::to_string(c.scale) + (c.grey ? ", grey" : ""));
    std::vector<std::uint32_t> pixels = blocksNearTheCorner(c.width, c.height, c.grey);
    const std::vector<std::uint32_t> expected =
        c.passes == 0 ? pixels
                      : wholeSweeps(pixels, c.width, c.height, c.passes * c.scale * c.scale);
    crossBlurAtScale(pixels.data(), c.width, c.height, c.passes, c.scale);
    EXPECT_EQ(pixels, expected);
  }
}

// A white square of side 3k blurred at scale k spreads k times as far as one of side 3 at
// scale 1 would under the same sweeps without flooring (3 passes of 2/3 pixel^2 along each
// axis), and keeps its amount of white: the fraction bits stop the floors of 12 or 48
// sweeps from eating into it. (At scale 1 the bytes' floors trim the far tails a little.)
TEST(CrossBlurAtScale, SpreadGrowsWithTheScaleAndTheAmountStays) {
  struct Moments {
    double mass, spreadX, spreadY;  // white (in scale-1 pixels), variances added by the blur
  };
  auto blurredSquare = [](int scale) {
    const int size = 40 * scale, side = 3 * scale, start = 18 * scale;
    std::vector<std::uint32_t> pixels(size_t(size) * size, 0);
    for (int y = start; y < start + side; ++y) {
      for (int x = start; x < start + side; ++x) pixels[size_t(y) * size + x] = 0xFFFFFFFFu;
    }
    crossBlurAtScale(pixels.data(), size, size, 3, scale);
    double mass = 0, sumX = 0, sumY = 0, sumXX = 0, sumYY = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const double v = red(pixels[size_t(y) * size + x]);
        const double gx = (x + 0.5) / scale, gy = (y + 0.5) / scale;  // in scale-1 pixels
        mass += v, sumX += v * gx, sumY += v * gy, sumXX += v * gx * gx, sumYY += v * gy * gy;
      }
    }
    const double square = (side * side - 1.0) / (12.0 * scale * scale);  // before the blur
    return Moments{mass / (scale * scale), sumXX / mass - (sumX / mass) * (sumX / mass) - square,
                   sumYY / mass - (sumY / mass) * (sumY / mass) - square};
  };
  const Moments one = blurredSquare(1), two = blurredSquare(2), four = blurredSquare(4);
  for (const Moments& larger : {two, four}) {
    EXPECT_NEAR(larger.spreadX, 2.0, 0.2);
    EXPECT_NEAR(larger.spreadY, 2.0, 0.2);
    EXPECT_NEAR(larger.mass, 9 * 255, 0.01 * 9 * 255);
    EXPECT_NEAR(larger.spreadX, one.spreadX, 0.5);
  }
  EXPECT_NEAR(two.spreadX, four.spreadX, 0.1);
}

TEST(ClampToByte, SaturatesAt255) {
  const int cases[][2] = {
      // value, expected
      {0, 0}, {17, 17}, {255, 255}, {256, 255}, {300, 255}, {510, 255},
  };
  for (const auto& c : cases) EXPECT_EQ(clampToByte(c[0]), c[1]) << c[0];
}
