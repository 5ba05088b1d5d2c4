// The feedback cube room drawn in the headless context: the room against its references, and
// the corner passes that never show.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "director/show_lifecycle.h"
#include "platform/embedded_assets.h"
#include "scenes/scenes.h"
#include "support/headless_gl.h"

namespace {

class FeedbackCubeRoomScene : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"blue_tiles.bin", "star.bin"})
      if (findEmbeddedAsset(name).bytes == nullptr) FAIL() << "asset missing: " << name;
    openHeadlessGL();
    static bool built = false;
    if (!built) {
      findScene(kFeedbackCubeRoom)->setup();
      built = true;
    }
  }

  // The state this scene finds in the show: standing state plus the carved cube's leftovers.
  static void inheritShowState() {
    // Errors left pending by earlier tests in this process are not this scene's.
    while (glGetError() != GL_NO_ERROR) {
    }
    setupGLState();
    const GLfloat black[4] = {0, 0, 0, 1};
    const GLfloat backAmbient[4] = {0.4f, 0.4f, 0.4f, 1};
    const GLfloat backDiffuse[4] = {1.2f, 1.2f, 1.2f, 1};
    const GLfloat backSpecular[4] = {3.8f, 3.8f, 3.8f, 1};
    const GLfloat lampSpecular[4] = {2.8f, 1.8f, 0.8f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialf(GL_FRONT, GL_SHININESS, 90);
    glMaterialfv(GL_BACK, GL_AMBIENT, backAmbient);
    glMaterialfv(GL_BACK, GL_DIFFUSE, backDiffuse);
    glMaterialfv(GL_BACK, GL_SPECULAR, backSpecular);
    glMaterialf(GL_BACK, GL_SHININESS, 20);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lampSpecular);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
  }
};

TEST_F(FeedbackCubeRoomScene, RendersTheRoomAtSeveralTimes) {
  struct Case {
    std::uint32_t localMs;
    const char* reference;
  };
  const Case cases[] = {
      {70800, "scene_feedback_cube_room_70800"},  // first frame of its first showing
      {81000, "scene_feedback_cube_room_81000"},  // demo time 70000
      {2500, "scene_feedback_cube_room_2500"},    // inside its random-entry showing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    inheritShowState();
    findScene(kFeedbackCubeRoom)->render(c.localMs);
    expectNoGLError();
    expectFrameMatchesReference(c.reference, 8, 0.01);
  }
}

TEST_F(FeedbackCubeRoomScene, CornerPassesNeverShowAndViewportIsRestored) {
  inheritShowState();
  findScene(kFeedbackCubeRoom)->render(81000);
  unsigned char below[4], inside[4];
  readPixelRGBA(64, 40, below);  // inside the 128 x 128 corner, under the letterbox
  EXPECT_EQ(below[0] + below[1] + below[2], 0);
  readPixelRGBA(400, 300, inside);
  EXPECT_GT(inside[0] + inside[1] + inside[2], 0);
  expectLetterboxViewport();
  EXPECT_FALSE(glIsEnabled(GL_FOG));  // enables restored
}

}  // namespace
