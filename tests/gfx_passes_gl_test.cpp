// The screen-space passes in the headless context, checked pixel by pixel: the unit quad,
// the corner texture and copies into it, the shifted quad and the feedback blur.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "gfx/passes.h"
#include "gfx/pixels.h"
#include "support/toolkit_gl.h"

// The texture is 2 x 2 texels with one colour per quadrant, so each corner pixel of the viewport
// names the quadrant it came from. A flipped or mirrored quad would swap at least two of the four
// corners. Colours carry red in the low byte: 0x0000FF reads back as {255, 0, 0, 255}.
TEST_F(ToolkitGL, UnitQuadShowsTheTextureUpright) {
  textures.push_back(makeQuadrantTexture(2, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF));
  // Two texels are stretched over the whole viewport; linear filtering would blend the quadrants,
  // and exact comparisons at the corners would no longer hold.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  // Modulating by white leaves the texel colours unchanged.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glColor3f(1, 1, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  drawUnitQuad(1.0f);
  EXPECT_EQ(pixel(0, 0), (Rgba{255, 0, 0, 255}));  // t = 0 at the bottom: colour1
  EXPECT_EQ(pixel(7, 0), (Rgba{0, 255, 0, 255}));  // colour2
  EXPECT_EQ(pixel(0, 7), (Rgba{0, 0, 255, 255}));  // colour3
  EXPECT_EQ(pixel(7, 7), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(pixel(8, 0)[3], 0) << "nothing outside the viewport";
}

// A texture whose only image is level 0 needs a minifying filter without mipmaps. With GL's
// default filter it would be incomplete and would not be sampled at all, so the filters are
// checked along with the missing level 1.
TEST_F(ToolkitGL, CornerTextureIsOneZeroLevelWithLinearFilters) {
  for (int size : {kSize, 128, 256}) {
    SCOPED_TRACE(size);
    // Unbinding first makes the later binding check depend on createCornerTexture, not on a
    // texture left over from the previous size.
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLuint name = createCornerTexture(size);
    textures.push_back(name);
    // The -1 cannot be mistaken for an answer: GL reports width 0 for a level without an image, so
    // the 0 expected below must come from the query.
    GLint bound = 0, width = 0, height = 0, nextLevelWidth = -1, minFilter = 0, magFilter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &nextLevelWidth);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_NE(name, 0u);
    EXPECT_EQ(static_cast<GLuint>(bound), name) << "left bound";
    EXPECT_EQ(width, size);
    EXPECT_EQ(height, size);
    EXPECT_EQ(nextLevelWidth, 0) << "level 0 only";
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    int nonZero = 0;
    for (const Rgba& texel : boundTexture(size, size)) nonZero += texel != Rgba{0, 0, 0, 0};
    EXPECT_EQ(nonZero, 0);
  }
}

TEST_F(ToolkitGL, FillAndReadTextureCoverLevelZeroAndLeaveItBound) {
  struct Case {
    GLuint name;
    int size;
    unsigned char value;
  };
  // Both textures start with contents that differ from the fill value (red 9 against 200, zeros
  // against 255), so a texel that fillTexture missed shows up.
  const Case cases[] = {{feedbackTexture(std::vector<unsigned char>(kSize * kSize, 9)), kSize,
                         200},
                        {createCornerTexture(256), 256, 255}};
  textures.push_back(cases[1].name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(textureWidth(c.name), c.size);
    fillTexture(c.name, c.value, c.size);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), c.name);
    std::vector<unsigned char> texels;
    // Unbound again, so that the last check shows readTexture binding the texture itself and not
    // the binding fillTexture left.
    glBindTexture(GL_TEXTURE_2D, 0);
    readTexture(c.name, texels);
    // The whole vector is compared, so its length counts too: four bytes per texel, 256 x 256 x 4
    // = 262144 for the larger case.
    EXPECT_EQ(texels, std::vector<unsigned char>(size_t(c.size) * c.size * 4, c.value));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), c.name);
  }
}

// Sampling every third texel still meets the edge closely: 99 is the last sample inside the square
// and 102 the first outside, while 255 reaches the last row and column.
TEST_F(ToolkitGL, FillTextureOfASquareLeavesTheRest) {
  const GLuint name = createCornerTexture(256);
  textures.push_back(name);
  fillTexture(name, 255, 100);
  std::vector<unsigned char> texels;
  readTexture(name, texels);
  for (int y = 0; y < 256; y += 3)
    for (int x = 0; x < 256; x += 3)
      ASSERT_EQ(texels[(size_t(y) * 256 + x) * 4], x < 100 && y < 100 ? 255 : 0) << x << ", " << y;
}

TEST_F(ToolkitGL, CopyBackBufferToTextureKeepsTheOffset) {
  const GLuint name = feedbackTexture(std::vector<unsigned char>(kSize * kSize, 9));
  // glClear obeys the scissor box, so only columns 2 to 5 of rows 3 and 4 turn green.
  glScissor(2, 3, 4, 2);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // The copy takes no texture name and writes to whatever is bound, so the bind must come first.
  glBindTexture(GL_TEXTURE_2D, name);
  copyBackBufferToTexture(2, 3, 4, 2);
  const std::vector<Rgba> texels = boundTexture(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool copied = x >= 2 && x < 6 && y >= 3 && y < 5;
      // The rectangle has to keep its place in both buffers. Read from or written to the corner
      // instead, it would leave some of these eight texels without green.
      const Rgba expected = copied ? Rgba{0, 255, 0, 255} : Rgba{9, 0, 0, 255};
      EXPECT_EQ(texels[y * kSize + x], expected) << x << ", " << y;
    }
  }
}

TEST_F(ToolkitGL, ShiftedQuadLeavesItsColour) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit per pixel, so the quad's edges fall between pixel centres: x from 2 to 5 covers
  // centres 2.5, 3.5 and 4.5, but not 5.5.
  glOrtho(0, kSize, 0, kSize, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  drawShiftedQuad(2, 5, 1, 4, 0.5f, 1.0f, 1.0f);
  std::array<float, 4> colour;
  glGetFloatv(GL_CURRENT_COLOR, colour.data());
  EXPECT_EQ(colour, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1.0f}));
  // Half grey is 127.5 of 255 and may round either way, hence the tolerance.
  EXPECT_NEAR(pixel(2, 1)[0], 128, 1);  // inside: columns 2..4, rows 1..3
  EXPECT_NEAR(pixel(4, 3)[0], 128, 1);
  EXPECT_EQ(pixel(5, 3)[0], 0);
  EXPECT_EQ(pixel(2, 4)[0], 0);
}

// One pass adds four copies, each shifted by one texel and scaled by the grey. A neighbour
// receives the white texel once, 255 x 0.25 = 63.75, about 64. The centre receives only its black
// neighbours and drops to 0, since its old value is not kept.
TEST_F(ToolkitGL, FeedbackBlurSpreadsOneWhitePixelToItsFourNeighbours) {
  std::vector<unsigned char> red(kSize * kSize, 0);
  red[3 * kSize + 3] = 255;
  const GLuint name = feedbackTexture(red);
  glEnable(GL_TEXTURE_2D);
  feedbackBlurTexture(kSize, kSize, name, 0.25f, 1, 1);
  const std::vector<Rgba> texels = boundTexture(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int distance = std::abs(x - 3) + std::abs(y - 3);
      EXPECT_NEAR(texels[y * kSize + x][0], distance == 1 ? 64 : 0, 1) << x << ", " << y;
    }
  }
  // The square of the back buffer holds the last pass too.
  EXPECT_NEAR(pixel(4, 3)[0], 64, 1);
  EXPECT_EQ(pixel(3, 3)[0], 0);
}

// A square held in a larger texture (a corner square between powers of two): the blur reads
// and writes the square alone, and the texels around it stay as they were.
TEST_F(ToolkitGL, FeedbackBlurOfASubSquareStaysInTheSquare) {
  constexpr int kSquare = kSize / 2;
  // The bright surround makes a leak visible: one outside texel read into the square would add 200
  // x 0.25 = 50, far beyond the tolerance of 1.
  std::vector<unsigned char> red(kSize * kSize, 200);
  for (int y = 0; y < kSquare; ++y)
    for (int x = 0; x < kSquare; ++x) red[y * kSize + x] = x == 1 && y == 1 ? 255 : 0;
  const GLuint name = feedbackTexture(red);
  glEnable(GL_TEXTURE_2D);
  // The viewport is cut to the square before the call, matching the first size argument; the
  // second is the side of the whole texture.
  glViewport(0, 0, kSquare, kSquare);
  feedbackBlurTexture(kSquare, kSize, name, 0.25f, 1, 1);
  const std::vector<Rgba> texels = boundTexture(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool inSquare = x < kSquare && y < kSquare;
      const int distance = std::abs(x - 1) + std::abs(y - 1);
      const int expected = !inSquare ? 200 : distance == 1 ? 64 : 0;
      EXPECT_NEAR(texels[y * kSize + x][0], expected, 1) << x << ", " << y;
    }
  }
}

TEST_F(ToolkitGL, UnitQuadCoversTheSquareItIsGiven) {
  textures.push_back(makeQuadrantTexture(2, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  drawUnitQuad(0.5f);  // the lower-left texel alone, over the whole viewport
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      EXPECT_EQ(pixel(x, y), (Rgba{255, 0, 0, 255})) << x << ", " << y;
  scaleTextureCoordinates(0.5f);  // the same through the texture matrix
  // Without this clear, the red left by the first quad would satisfy the next check even if
  // nothing were drawn.
  glClear(GL_COLOR_BUFFER_BIT);
  drawUnitQuad(1.0f);
  // The texture matrix outlives the draw, so it is put back to identity before the last quad,
  // which must show the white upper-right quadrant.
  scaleTextureCoordinates(1.0f);
  EXPECT_EQ(pixel(kSize - 1, kSize - 1), (Rgba{255, 0, 0, 255}));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  drawUnitQuad(1.0f);  // identity again: the whole texture
  EXPECT_EQ(pixel(kSize - 1, kSize - 1), (Rgba{255, 255, 255, 255}));
}

// With a shift of 0 the four copies land on the same texel, so a pass multiplies it by 4 x grey:
// 100 x 0.8 = 80, 100 x 2 = 200, and 200 x 2 = 400, which is cut to 255. A grey of 0.25 would keep
// the level.
TEST_F(ToolkitGL, FeedbackBlurWithoutShiftScalesByFourGreys) {
  const struct {
    float grey;
    int from, to;  // a texel's red before and after one pass
  } cases[] = {
      {0.2f, 100, 80},
      {0.5f, 100, 200},
      {0.5f, 200, 255},  // clamped by the framebuffer
  };
  glEnable(GL_TEXTURE_2D);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grey " << c.grey << " from " << c.from);
    const GLuint name = feedbackTexture(
        std::vector<unsigned char>(kSize * kSize, static_cast<unsigned char>(c.from)));
    feedbackBlurTexture(kSize, kSize, name, c.grey, 1, 0);
    const std::vector<Rgba> texels = boundTexture(kSize, kSize);
    for (const Rgba& texel : texels) ASSERT_NEAR(texel[0], c.to, 1);
  }
}

TEST_F(ToolkitGL, FeedbackBlurWithoutPassesOnlySetsItsState) {
  std::vector<unsigned char> red(kSize * kSize);
  // Neighbouring texels get different reds, so even a copy displaced by one texel would be
  // noticed.
  for (int i = 0; i < kSize * kSize; ++i) red[i] = static_cast<unsigned char>(i * 3);
  const GLuint name = feedbackTexture(red);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_TEXTURE_2D);
  // Each state starts opposite to what the call must leave, so none of the checks on them can pass
  // by default. The same goes for the colour and the texture binding.
  glEnable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Neither matrix is the identity, so a call that replaced one without restoring it would fail
  // the comparison at the end.
  glFrustum(-1, 1, -1, 1, 1, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, 3);
  const auto projection = matrix(GL_PROJECTION_MATRIX);
  const auto modelview = matrix(GL_MODELVIEW_MATRIX);
  glMatrixMode(GL_PROJECTION);  // the call leaves GL_MODELVIEW current whatever it found

  feedbackBlurTexture(kSize, kSize, name, 0.3f, 0, 1);

  const std::vector<Rgba> texels = boundTexture(kSize, kSize);
  for (int i = 0; i < kSize * kSize; ++i) ASSERT_EQ(texels[i][0], red[i]) << i;
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint value = 0;
  glGetIntegerv(GL_MATRIX_MODE, &value);
  EXPECT_EQ(value, GL_MODELVIEW);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
  EXPECT_EQ(static_cast<GLuint>(value), name);
  // The additive blend function is set even though blending itself is left off and no pass was
  // drawn.
  glGetIntegerv(GL_BLEND_SRC, &value);
  EXPECT_EQ(value, GL_ONE);
  glGetIntegerv(GL_BLEND_DST, &value);
  EXPECT_EQ(value, GL_ONE);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  EXPECT_EQ(value, GL_MODULATE);
  std::array<float, 4> colour;
  glGetFloatv(GL_CURRENT_COLOR, colour.data());
  EXPECT_EQ(colour, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
}
