// The show size: the picture, the band, the corner squares and the glow squares scaled from
// 800 x 600, and the rules they follow at every size.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/show_size.h"

namespace {

bool sameRect(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

struct SizeCase {
  int width, height, samples;
  PixelRect picture;  // framebuffer pixels
  PixelRect band;
  int ghostSide, ghostTexture;    // the 256 corner square
  int cornerSide, cornerTexture;  // the 128 corner square
  int glowSide;                   // the 256 glow square, in a texture of its side
};

// Hand-worked: 800 x 600 is the original; 1920 x 1080 has bars of 240 and a band of
// 1440 * 412 / 800 = 741.6 -> bars of 169; 1600 x 1200 is exactly twice 800 x 600; a tall
// area puts the bars above and below; N multiplies everything of the output.
const SizeCase sizeCases[] = {
    {800, 600, 1, {0, 0, 800, 600}, {0, 94, 800, 412}, 256, 256, 128, 128, 256},
    {1600, 1200, 1, {0, 0, 1600, 1200}, {0, 188, 1600, 824}, 512, 512, 256, 256, 256},
    {1920, 1080, 1, {240, 0, 1440, 1080}, {240, 169, 1440, 742}, 461, 512, 230, 256, 256},
    {800, 600, 2, {0, 0, 1600, 1200}, {0, 188, 1600, 824}, 512, 512, 256, 256, 256},
    {1280, 720, 2, {320, 0, 1920, 1440}, {320, 226, 1920, 988}, 614, 1024, 307, 512, 256},
    {3840, 2160, 1, {480, 0, 2880, 2160}, {480, 338, 2880, 1484}, 922, 1024, 461, 512, 256},
    {320, 240, 1, {0, 0, 320, 240}, {0, 38, 320, 164}, 102, 128, 51, 64, 102},
    {1000, 1000, 1, {0, 125, 1000, 750}, {0, 243, 1000, 514}, 320, 512, 160, 256, 256},
    {1280, 800, 1, {107, 0, 1066, 800}, {107, 126, 1066, 548}, 341, 512, 171, 256, 256},
};

TEST(ShowSize, PictureBandSquaresAndGlowsAtEachSize) {
  for (const SizeCase& c : sizeCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " N " << c.samples);
    setShowSize(c.width, c.height, c.samples);
    EXPECT_EQ(showFramebufferWidth(), c.width * c.samples);
    EXPECT_EQ(showFramebufferHeight(), c.height * c.samples);
    const PixelRect picture = showPicture(), band = showLetterbox();
    EXPECT_TRUE(sameRect(picture, c.picture))
        << picture.x << " " << picture.y << " " << picture.width << " " << picture.height;
    EXPECT_TRUE(sameRect(band, c.band))
        << band.x << " " << band.y << " " << band.width << " " << band.height;
    EXPECT_EQ(cornerSquare(256).side, c.ghostSide);
    EXPECT_EQ(cornerSquare(256).textureSide, c.ghostTexture);
    EXPECT_EQ(cornerSquare(128).side, c.cornerSide);
    EXPECT_EQ(cornerSquare(128).textureSide, c.cornerTexture);
    EXPECT_FLOAT_EQ(cornerSquare(256).coverage, float(c.ghostSide) / c.ghostTexture);
    EXPECT_EQ(cornerSquareInTexture(c.ghostTexture).side, c.ghostSide);
    EXPECT_EQ(glowSquare(256).side, c.glowSide);
    EXPECT_EQ(glowSquare(256).textureSide, c.glowSide == 256 ? 256 : c.ghostTexture);
  }
  setShowSize(800, 600, 1);
}

// The rules at every even size from 320 x 240 up to 4K in steps: the picture is 4:3 to
// within the rounding, as large as fits, centred with equal bars; the band is 800:412 of the
// picture's width with equal bars; the corner square fits its power-of-two texture and
// follows the scale.
TEST(ShowSize, RulesHoldAtEverySize) {
  for (int width = 320; width <= 3840; width += 46) {
    for (int height = 240; height <= 2160; height += 38) {
      const PixelRect picture = pictureIn(width, height);
      SCOPED_TRACE(testing::Message() << width << "x" << height);
      ASSERT_TRUE(picture.width == width || picture.height == height);
      ASSERT_LE(picture.width, width);
      ASSERT_LE(picture.height, height);
      ASSERT_LT(std::abs(picture.width * 3 - picture.height * 4), 8);
      ASSERT_EQ(picture.x * 2 + picture.width, width);
      ASSERT_EQ(picture.y * 2 + picture.height, height);
      setShowSize(width, height, 1);
      const PixelRect band = showLetterbox();
      ASSERT_EQ(band.x, picture.x);
      ASSERT_EQ(band.width, picture.width);
      ASSERT_EQ((band.y - picture.y) * 2 + band.height, picture.height);
      ASSERT_LE(std::abs(band.height - picture.width * 412.0 / 800.0), 1.0);
      const double scale = showScale();
      for (int base : {128, 256}) {
        const CornerSquare square = cornerSquare(base);
        ASSERT_LE(square.side, square.textureSide);
        ASSERT_LE(std::abs(square.side - base * scale), 0.5);
        const double power = double(square.textureSide) / base;
        ASSERT_EQ(power, std::exp2(std::round(std::log2(power))));
        ASSERT_LT(power / 2, scale) << "the smallest power of two that holds the square";
      }
    }
  }
  setShowSize(800, 600, 1);
}

// A window made as small as a window manager allows (or smaller): every area still has a
// picture of at least a pixel, centred with equal bars, a band of at least a pixel, and
// corner squares that fit a texture of at least a pixel, as the scenes make them.
TEST(ShowSize, TinyAreasStillGetAPicture) {
  const struct {
    int width, height;
  } areas[] = {{1, 1}, {2, 2}, {1, 100}, {100, 1}, {1, 300}, {2, 200}, {3, 1}, {2, 1}, {5, 3}};
  for (const auto& area : areas) {
    SCOPED_TRACE(testing::Message() << area.width << "x" << area.height);
    const PixelRect picture = pictureIn(area.width, area.height);
    EXPECT_GE(picture.width, 1);
    EXPECT_GE(picture.height, 1);
    EXPECT_LE(picture.width, area.width);
    EXPECT_LE(picture.height, area.height);
    EXPECT_EQ(picture.x * 2 + picture.width, area.width);
    EXPECT_EQ(picture.y * 2 + picture.height, area.height);
    setShowSize(area.width, area.height, 1);
    const PixelRect band = showLetterbox();
    EXPECT_GE(band.height, 1);
    EXPECT_EQ((band.y - picture.y) * 2 + band.height, picture.height);
    EXPECT_GT(showScale(), 0.0);
    for (int base : {128, 256}) {
      const CornerSquare square = cornerSquare(base);
      EXPECT_GE(square.side, 1);
      EXPECT_LE(square.side, square.textureSide);
      EXPECT_EQ(square.textureSide & (square.textureSide - 1), 0) << "a power of two";
      EXPECT_GT(square.coverage, 0.0f);
      EXPECT_EQ(cornerSquareInTexture(square.textureSide).side, square.side);
      EXPECT_EQ(glowSquare(base).side, square.side) << "below 1 a glow is its corner square";
    }
  }
  setShowSize(800, 600, 1);
}

TEST(ShowSize, PowerOfTwoAtLeast) {
  const struct {
    double scale, power;
  } cases[] = {{0.4, 0.5},
               {0.5, 0.5},
               {0.51, 1},
               {1, 1},
               {1.2, 2},
               {1.8, 2},
               {2, 2},
               {2.4, 4},
               {3.6, 4},
               {7.2, 8},
               {14.4, 16},
               {1.0 / 600, 1.0 / 512},
               {0.0009, 1.0 / 1024},
               {1e-9, std::ldexp(1.0, -29)},
               {3000, 4096},
               {0, 1},
               {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(powerOfTwoAtLeast(c.scale), c.power) << c.scale;
}

}  // namespace
