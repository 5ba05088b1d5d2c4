#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "director/show_lifecycle.h"
#include "platform/embedded_assets.h"
#include "scenes/scenes.h"
#include "support/headless_gl.h"

namespace {

class GlowingKnotScene : public testing::Test {
 protected:
  void SetUp() override {
    if (findEmbeddedAsset("rounded_square.bin").bytes == nullptr)
      FAIL() << "asset missing: rounded_square.bin";
    openHeadlessGL();
    static bool built = false;
    if (!built) {
      findScene(kGlowingKnot)->setup();
      built = true;
    }
  }

  // The state the knot finds in the show: standing state and the rippling sheet's faint
  // quadratic attenuation on the lamp.
  static void inheritShowState() {
    // Errors left pending by earlier tests in this process are not this scene's.
    while (glGetError() != GL_NO_ERROR) {
    }
    setupGLState();
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.001f);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
  }
};

TEST_F(GlowingKnotScene, RendersWallKnotAndGlowAtSeveralTimes) {
  struct Case {
    std::uint32_t localMs;
    const char* reference;
  };
  const Case cases[] = {
      {107700, "scene_glowing_knot_107700"},  // first frame
      {116000, "scene_glowing_knot_116000"},  // demo time 105000
      {123000, "scene_glowing_knot_123000"},  // near its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    inheritShowState();
    findScene(kGlowingKnot)->render(c.localMs);
    expectNoGLError();
    expectFrameMatchesReference(c.reference, 8, 0.01);
  }
}

TEST_F(GlowingKnotScene, GlowCornerNeverShows) {
  inheritShowState();
  findScene(kGlowingKnot)->render(116000);
  unsigned char below[4];
  readPixelRGBA(128, 40, below);  // inside the 256 x 256 corner, under the letterbox
  EXPECT_EQ(below[0] + below[1] + below[2], 0);
}

TEST_F(GlowingKnotScene, LeavesTheStateLaterScenesShow) {
  inheritShowState();
  findScene(kGlowingKnot)->render(116000);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  // Colour material would hide the specular; switch it off to read the material itself.
  glDisable(GL_COLOR_MATERIAL);
  GLfloat specular[4], shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  glEnable(GL_COLOR_MATERIAL);
  EXPECT_FLOAT_EQ(specular[0], 1.8f);
  EXPECT_FLOAT_EQ(specular[1], 1.8f);
  EXPECT_FLOAT_EQ(specular[2], 1.8f);
  EXPECT_FLOAT_EQ(specular[3], 1.0f);
  EXPECT_FLOAT_EQ(shininess, 100.0f);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[1], 94);
  EXPECT_EQ(viewport[3], 412);
  GLfloat projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(projection[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_FLOAT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  }
  expectNoGLError();
}

// The lamp rides with the camera: whatever modelview the previous frame left (here a
// caption's placement), it ends up in eye space at (sin 0.001t, 0.4 cos 0.003t,
// -2 - 0.5 |sin 0.001t|), t the local time in ms.
TEST_F(GlowingKnotScene, LampSitsInEyeSpaceWhereverTheLastFrameLeftTheModelview) {
  struct Case {
    std::uint32_t localMs;
    float x, y, z;  // worked out from the formula above
  };
  const Case cases[] = {
      {107700, 0.77445286f, -0.35404822f, -2.38722643f},
      {110000, -0.04424268f, -0.39647953f, -2.02212134f},  // sin just below 0: z uses |sin|
      {116000, 0.23666139f, -0.30156882f, -2.11833070f},
      {123000, -0.45990349f, -0.05468294f, -2.22995175f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.localMs);
    inheritShowState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.3f, 0.7f, 0.0f);
    glScalef(0.5f, 0.25f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    findScene(kGlowingKnot)->render(c.localMs);
    GLfloat position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[0], c.x, 1e-5);
    EXPECT_NEAR(position[1], c.y, 1e-5);
    EXPECT_NEAR(position[2], c.z, 1e-5);
    EXPECT_EQ(position[3], 1.0f) << "a point light";
  }
  expectNoGLError();
}

}  // namespace
