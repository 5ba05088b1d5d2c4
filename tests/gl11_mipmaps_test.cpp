// gluBuild2DMipmaps' levels as the layer makes them: the power of two an image is scaled to,
// the box filter, the 2 x 2 means and their rounding, the chain down to 1 x 1.
#include <gtest/gtest.h>

#include <vector>

#include "gl11/mipmaps.h"

namespace {

// An image of one grey level per pixel, alpha 255.
std::vector<unsigned char> greys(const std::vector<int>& levels) {
  std::vector<unsigned char> rgba;
  for (int level : levels)
    rgba.insert(rgba.end(),
                {(unsigned char)level, (unsigned char)level, (unsigned char)level, 255});
  return rgba;
}

std::vector<int> reds(const MipmapLevel& level) {
  std::vector<int> out;
  for (size_t i = 0; i < level.rgba.size(); i += 4) out.push_back(level.rgba[i]);
  return out;
}

}  // namespace

TEST(Mipmaps, NearestPowerOfTwo) {
  const int cases[][2] = {
      // n  power
      {1, 1},  {2, 2},   {3, 4},     {4, 4},   {5, 4},     {6, 8},     {7, 8},
      {11, 8}, {12, 16}, {100, 128}, {95, 64}, {256, 256}, {383, 256}, {384, 512},
  };
  for (const auto& c : cases) EXPECT_EQ(nearestPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(Mipmaps, ChainDownToOneByOne) {
  const std::vector<unsigned char> image(8 * 2 * 4, 7);
  const std::vector<MipmapLevel> levels = mipmapLevels(image.data(), 8, 2);
  const int sizes[][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
  ASSERT_EQ(levels.size(), 4u);
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].width, sizes[i][0]) << i;
    EXPECT_EQ(levels[i].height, sizes[i][1]) << i;
    EXPECT_EQ(levels[i].rgba.size(), size_t(sizes[i][0] * sizes[i][1] * 4)) << i;
  }
  EXPECT_EQ(levels[0].rgba, image);  // a power of two already: level 0 as given
}

TEST(Mipmaps, MeansOfTwoByTwoRoundToNearest) {
  // Rows bottom-first: four 2 x 2 blocks side by side, then the level below.
  const std::vector<unsigned char> image = greys({
      0, 1, 0, 0, 0, 0, 10, 20,  // row 0
      1, 1, 1, 1, 0, 1, 30, 40,  // row 1
  });
  const std::vector<MipmapLevel> levels = mipmapLevels(image.data(), 8, 2);
  // (0+1+1+1+2)/4 = 1, (0+0+1+1+2)/4 = 1 (a half rounds up), (0+0+0+1+2)/4 = 0, 100/4 = 25.
  EXPECT_EQ(reds(levels[1]), (std::vector<int>{1, 1, 0, 25}));
  EXPECT_EQ(reds(levels[2]), (std::vector<int>{1, 13}));  // a side of 1 averages pairs
  EXPECT_EQ(reds(levels[3]), (std::vector<int>{7}));
  EXPECT_EQ(levels[1].rgba[3], 255);  // alpha filtered like the colours
}

TEST(Mipmaps, OtherSizesAreBoxFilteredToTheNearestPowerOfTwo) {
  // 3 x 1 to 4 x 1: each new pixel covers three quarters of a source pixel's width.
  const std::vector<unsigned char> wide = greys({0, 90, 180});
  const std::vector<MipmapLevel> up = mipmapLevels(wide.data(), 3, 1);
  ASSERT_EQ(up[0].width, 4);
  EXPECT_EQ(reds(up[0]), (std::vector<int>{0, 60, 120, 180}));
  // 5 x 1 to 4 x 1: each new pixel covers 1.25 source pixels.
  const std::vector<unsigned char> five = greys({0, 100, 200, 100, 0});
  const std::vector<MipmapLevel> down = mipmapLevels(five.data(), 5, 1);
  ASSERT_EQ(down[0].width, 4);
  EXPECT_EQ(reds(down[0]), (std::vector<int>{20, 140, 140, 20}));
  EXPECT_EQ(down.size(), 3u);  // 4, 2, 1
}
