// Textures made from the embedded images: the decoded pixels, recoloured when asked, are
// what the texture's level 0 holds, and the texture is left bound.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/image_texture.h"
#include "gfx/pixels.h"
#include "platform/embedded_assets.h"
#include "support/headless_gl.h"

namespace {

int recolouredCount = 0;

// Keeps red, swaps green and blue, and counts the pixels it was given.
void swapGreenAndBlue(PixelBuffer pixels, int count) {
  recolouredCount = count;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i];
    pixels[i] = (p & 0xFF0000FFu) | ((p >> 8) & 0xFF00u) | ((p & 0xFF00u) << 8);
  }
}

// Level 0 of the texture bound to GL_TEXTURE_2D, as pixel words.
std::vector<std::uint32_t> boundLevelZero(int side) {
  std::vector<std::uint32_t> words(side * side);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, words.data());
  return words;
}

// The image as decodeIndexedImage gives it, recoloured by recolour when there is one.
std::vector<std::uint32_t> decoded(const char* asset, int side, bool hasPalette,
                                   ImageRecolour recolour) {
  PixelBuffer pixels = decodeIndexedImage(findEmbeddedAsset(asset).bytes, side, side, hasPalette);
  if (recolour != nullptr) recolour(pixels, side * side);
  std::vector<std::uint32_t> words(pixels, pixels + side * side);
  delete[] pixels;
  return words;
}

struct ImageCase {
  const char* asset;
  int side;
  bool hasPalette;
  ImageRecolour recolour;
};

TEST(ImageTexture, HoldsTheDecodedImageRecolouredWhenAskedAndIsLeftBound) {
  openHeadlessGL();
  const ImageCase cases[] = {
      {"disc.bin", 256, true, nullptr},
      {"disc.bin", 256, true, swapGreenAndBlue},
      {"rounded_square.bin", 64, false, nullptr},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asset << (c.recolour ? " recoloured" : ""));
    if (findEmbeddedAsset(c.asset).bytes == nullptr) FAIL() << c.asset << " is not built in";
    recolouredCount = 0;
    const unsigned int texture = createImageTexture(c.asset, c.side, c.hasPalette, c.recolour);
    EXPECT_EQ(recolouredCount, c.recolour ? c.side * c.side : 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned int>(bound), texture);
    const std::vector<std::uint32_t> expected = decoded(c.asset, c.side, c.hasPalette, c.recolour);
    EXPECT_TRUE(boundLevelZero(c.side) == expected);
    if (c.recolour) {
      EXPECT_FALSE(boundLevelZero(c.side) == decoded(c.asset, c.side, c.hasPalette, nullptr))
          << "the recolouring changed nothing: the case shows nothing";
    }
    glDeleteTextures(1, &texture);
  }
  expectNoGLError();
}

}  // namespace
