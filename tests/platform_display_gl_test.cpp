// The display's GL context: a renewed context starts from every default, with the show's
// framebuffer bound.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "director/show_lifecycle.h"
#include "platform/display.h"
#include "support/headless_gl.h"

namespace {

TEST(RenewShowContext, GivesDefaultStateAndTheShowsFramebuffer) {
  openHeadlessGL();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glClearColor(1, 0, 0, 1);
  const GLfloat specular[4] = {1.8f, 1.8f, 1.8f, 1.0f};
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glViewport(0, 0, 10, 10);

  ASSERT_TRUE(renewShowContext());
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsTexture(texture));
  GLfloat clear[4], material[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 0.0f);
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, material);
  EXPECT_EQ(material[0], 0.0f);

  // The show's 800 x 600 back buffer is bound for drawing and reading.
  setupGLState();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char corner[4];
  readPixelRGBA(kShowWidth - 1, kShowHeight - 1, corner);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[1], 255);
  glClearColor(0, 0, 0, 0);
  expectNoGLError();
}

}  // namespace
