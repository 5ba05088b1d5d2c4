// Pixel buffers: decoding both image forms, the cross blur and the byte clamp.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "gfx/pixels.h"

namespace {

using Rgba = std::array<unsigned char, 4>;

// The pixel's bytes in memory order: R, G, B, A.
Rgba bytesOf(std::uint32_t word) {
  Rgba out;
  std::memcpy(out.data(), &word, 4);
  return out;
}

std::uint32_t wordOf(Rgba bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes.data(), 4);
  return word;
}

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

TEST(ClampToByte, SaturatesAt255) {
  const int cases[][2] = {
      // value, expected
      {0, 0}, {17, 17}, {255, 255}, {256, 255}, {300, 255}, {510, 255},
  };
  for (const auto& c : cases) EXPECT_EQ(clampToByte(c[0]), c[1]) << c[0];
}
