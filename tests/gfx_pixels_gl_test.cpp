// Textures made from pixels, read back from the headless context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "gfx/pixels.h"
#include "support/toolkit_gl.h"

// Builds a 2 x 2 texture from four packed colours and reads its texels, filters, wrap modes and
// second mipmap level back from the context. The call leaves the new texture bound, and the later
// queries work on that binding, so nothing may rebind GL_TEXTURE_2D in between. Red sits in a
// colour's lowest byte: 0x302010 reads back as 0x10, 0x20, 0x30.
TEST_F(ToolkitGL, QuadrantTextureOfSizeTwo) {
  const GLuint name = makeQuadrantTexture(2, 0x302010, 0x605040, 0x908070, 0xC0B0A0);
  textures.push_back(name);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), name);
  const std::vector<Rgba> texels = boundTexture(2, 2);
  EXPECT_EQ(texels[0], (Rgba{0x10, 0x20, 0x30, 255}));  // first row: colour1, colour2
  EXPECT_EQ(texels[1], (Rgba{0x40, 0x50, 0x60, 255}));
  EXPECT_EQ(texels[2], (Rgba{0x70, 0x80, 0x90, 255}));  // second row: colour3, colour4
  EXPECT_EQ(texels[3], (Rgba{0xA0, 0xB0, 0xC0, 255}));
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_REPEAT);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
  EXPECT_EQ(value, GL_REPEAT);
  // A level that was never specified reports width 0.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
  EXPECT_EQ(value, 1) << "the mipmap chain goes down to 1 x 1";
}
