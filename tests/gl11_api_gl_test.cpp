// The GL layer's entry points as a GL: display lists that take the current values for what
// they leave out and set the current colour by what they give, glPushAttrib putting back the
// GL underneath's state too, textures read back through a framebuffer, copied into from the
// back buffer, incomplete ones drawing untextured, and a new context starting at the defaults.
// Built and run in the layer build only (QUARTZMOTH_GL_LAYER), on the show's headless display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/display.h"
#include "show_gl.h"

namespace {

class LayerGL : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DisplayOptions options;
    options.offline = true;
    options.messageBoxes = false;
    ASSERT_TRUE(openShowDisplay(options)) << "no headless GL context";
    glViewport(0, 0, 16, 16);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override { closeShowDisplay(); }
};

struct Pixel {
  int r, g, b, a;
  bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

Pixel pixelAt(int x, int y) {
  unsigned char p[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

// A quad over the whole viewport (identity matrices), counter-clockwise.
void fullQuad() {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
}

}  // namespace

TEST_F(LayerGL, ListsTakeTheCurrentColourUnlessTheyGiveTheirOwn) {
  const GLuint lists = glGenLists(2);
  glNewList(lists, GL_COMPILE);
  fullQuad();  // no colour of its own
  glEndList();
  glNewList(lists + 1, GL_COMPILE);
  glColor3f(0, 0, 1);  // compiled, not run: the current colour stays
  fullQuad();
  glEndList();
  glColor3f(1, 0, 0);
  glCallList(lists);
  EXPECT_EQ(pixelAt(8, 8), (Pixel{255, 0, 0, 255}));
  glColor3f(0, 1, 0);
  glCallList(lists);
  EXPECT_EQ(pixelAt(8, 8), (Pixel{0, 255, 0, 255}));
  glCallList(lists + 1);
  EXPECT_EQ(pixelAt(8, 8), (Pixel{0, 0, 255, 255}));
  GLfloat colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[2], 1);  // the list's glColor ran when it was called
  EXPECT_EQ(colour[1], 0);
}

TEST_F(LayerGL, PopAttribPutsBackTheEnablesOfTheGLUnderneath) {
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 4, 4);
  glPopAttrib();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  // Drawn twice with GL_ONE, GL_ONE: no blending, no scissor, so one coat everywhere.
  glColor3f(0.25f, 0.25f, 0.25f);
  fullQuad();
  fullQuad();
  EXPECT_EQ(pixelAt(8, 8), (Pixel{64, 64, 64, 255}));
  EXPECT_EQ(pixelAt(1, 1), (Pixel{64, 64, 64, 255}));
  GLint source = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  EXPECT_EQ(source, GL_ONE);  // not in GL_ENABLE_BIT: kept
}

TEST_F(LayerGL, TexturesReadBackCopiedIntoAndUpdated) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  std::vector<unsigned char> image(8 * 4 * 4);
  for (size_t i = 0; i < image.size(); ++i) image[i] = (unsigned char)(i * 3);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 4);
  std::vector<unsigned char> back(image.size());
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
  EXPECT_EQ(back, image);
  // The back buffer's lower-left 2 x 2 (cleared to a colour) into the texture at (1, 1).
  glClearColor(1, 0.5f, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 0, 0, 2, 2);
  const unsigned char two[2 * 2 * 4] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  glTexSubImage2D(GL_TEXTURE_2D, 0, 6, 2, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, two);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
  const auto texel = [&](int x, int y) {
    const unsigned char* t = &back[(size_t(y) * 8 + x) * 4];
    return Pixel{t[0], t[1], t[2], t[3]};
  };
  EXPECT_EQ(texel(1, 1), (Pixel{255, 128, 0, 255}));
  EXPECT_EQ(texel(2, 2), (Pixel{255, 128, 0, 255}));
  EXPECT_EQ(texel(7, 3), (Pixel{9, 9, 9, 9}));
  const unsigned char* first = &image[0];
  EXPECT_EQ(texel(0, 0), (Pixel{first[0], first[1], first[2], first[3]}));  // untouched
  // Reading back left the show's framebuffer bound: the clear colour is still read there.
  EXPECT_EQ(pixelAt(8, 8), (Pixel{255, 128, 0, 255}));
  glDeleteTextures(1, &texture);
}

TEST_F(LayerGL, AnIncompleteTextureDrawsUntextured) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const unsigned char black[4 * 4] = {};
  // Level 0 alone with the default minification filter, which wants mipmaps: incomplete.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  fullQuad();
  EXPECT_EQ(pixelAt(8, 8), (Pixel{255, 255, 255, 255}));
  // Complete with a filter that needs no mipmaps: the black texture modulates to black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  fullQuad();
  EXPECT_EQ(pixelAt(8, 8), (Pixel{0, 0, 0, 0}));
  // gluBuild2DMipmaps makes every level: complete under the mipmapped filter too.
  const unsigned char grey[4 * 4] = {128, 128, 128, 255, 128, 128, 128, 255,
                                     128, 128, 128, 255, 128, 128, 128, 255};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, grey), 0);
  fullQuad();
  EXPECT_EQ(pixelAt(8, 8), (Pixel{128, 128, 128, 255}));
  glDisable(GL_TEXTURE_2D);
  glDeleteTextures(1, &texture);
}

TEST_F(LayerGL, ANewContextStartsAtTheDefaults) {
  glEnable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glColor3f(1, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glScalef(2, 2, 2);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  fullQuad();
  glEndList();
  ASSERT_TRUE(renewShowContext());
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLfloat projection[16] = {}, colour[4] = {};
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  EXPECT_EQ(projection[0], 1);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[1], 1);
  // The list went with the old context; the layer draws on the new one.
  glViewport(0, 0, 16, 16);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glCallList(list);
  EXPECT_EQ(pixelAt(8, 8), (Pixel{0, 0, 0, 0}));
  glColor3f(0, 1, 0);
  fullQuad();
  EXPECT_EQ(pixelAt(8, 8), (Pixel{0, 255, 0, 255}));
}

TEST_F(LayerGL, QueriesWriteAsManyValuesAsTheStateHas) {
  glDepthFunc(GL_LEQUAL);
  glViewport(1, 2, 3, 4);
  GLfloat values[5] = {-1, -1, -1, -1, -1};
  glGetFloatv(GL_DEPTH_FUNC, values);
  EXPECT_EQ(values[0], float(GL_LEQUAL));
  EXPECT_EQ(values[1], -1);  // one value, nothing past it
  glGetFloatv(GL_VIEWPORT, values);
  EXPECT_EQ(values[3], 4);
  EXPECT_EQ(values[4], -1);
  GLint dims[3] = {-1, -1, -1};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  EXPECT_GT(dims[1], 0);
  EXPECT_EQ(dims[2], -1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glGetIntegerv(0x1234, dims);  // no such state
  EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));  // reading the error clears it
}
