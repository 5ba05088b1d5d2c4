/*
 * Draws a scene by itself or after the one it follows, then checks the picture. A SceneFrame row
 * supplies the ids and times: setUpScenes prepares the scenes, startFrame resets the common state
 * before each render, and the framebuffer is read back for the bar, fill and reference checks.
 * setUpIds carries the prepared scenes over to TearDown, which releases them even when the test
 * has failed.
 */
#include "support/scene_frame.h"

#include <GL/gl.h>

#include "director/show_lifecycle.h"
#include "platform/display.h"
#include "platform/framebuffer.h"
#include "platform/embedded_assets.h"
#include "scenes/scenes.h"
#include "support/headless_gl.h"

namespace {

// The images each scene's set-up decodes.
const char* const kSceneImages[10][2] = {
    {},                                    // 0: no scene
    {},                                    // 1: pinwheel, no image
    {"pink_frame.bin", "blue_tiles.bin"},  // 2: sphere room
    {"disc.bin"},                          // 3: rippling sheet
    {"blue_tiles.bin"},                    // 4: carved cube
};

constexpr int kLetterboxBottom = 94;  // first row of the letterbox, window rows from below
constexpr int kLetterboxTop = 506;    // first row above it

// The previous scene is not part of the name, so rows with equal name and localMs share one
// reference picture.
std::string referenceName(const SceneFrame& frame) {
  return std::string("scene_") + frame.name + "_" + std::to_string(frame.localMs);
}

}  // namespace

void PrintTo(const SceneFrame& frame, std::ostream* out) {
  *out << frame.name << " at " << frame.localMs << " ms";
  if (frame.previousId != 0) {
    *out << " after scene " << frame.previousId << " at " << frame.previousMs << " ms";
  }
}

// gtest takes only letters, digits and underscores here and wants each case name unique, so two
// rows of one instantiation must differ in name or localMs.
std::string sceneFrameName(const testing::TestParamInfo<SceneFrame>& info) {
  return std::string(info.param.name) + "_" + std::to_string(info.param.localMs);
}

// All scenes are checked before the first is set up, so a false return leaves nothing to release.
// Ids index kSceneImages and must lie between 0 and 9.
bool SceneTest::setUpScenes(std::initializer_list<int> sceneIds) {
  openHeadlessGL();
  for (int sceneId : sceneIds) {
    // Unused slots of the table are null pointers, which the test below passes over.
    for (const char* image : kSceneImages[sceneId]) {
      if (image != nullptr && findEmbeddedAsset(image).bytes == nullptr) return false;
    }
    if (findScene(sceneId) == nullptr) return false;
  }
  for (int sceneId : sceneIds) {
    findScene(sceneId)->setup();
    setUpIds.push_back(sceneId);
  }
  return true;
}

void SceneTest::TearDown() {
  for (int sceneId : setUpIds) findScene(sceneId)->release();
}

void startFrame() {
  setupGLState();
  glColor3f(1.0f, 1.0f, 1.0f);
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT, GL_SPECULAR, black);
  // GL can hold several error flags and hands out one per call, so this reads until none is left.
  while (glGetError() != GL_NO_ERROR) {
  }
}

TEST_P(SceneReferenceFrame, DrawsItsLetterboxAndMatchesTheReference) {
  const SceneFrame& frame = GetParam();
  const bool ready = frame.previousId == 0 ? setUpScenes({frame.sceneId})
                                           : setUpScenes({frame.previousId, frame.sceneId});
  if (!ready) {
    FAIL() << "scene " << frame.sceneId << " or the one before it not in the scene table";
  }
  if (frame.previousId != 0) {
    startFrame();
    findScene(frame.previousId)->render(frame.previousMs);
  }
  // This also drops errors raised by the previous scene, so expectNoGLError below judges only the
  // scene under test.
  startFrame();
  findScene(frame.sceneId)->render(frame.localMs);
  glFinish();
  expectNoGLError();

  std::vector<unsigned char> pixels(kShowWidth * kShowHeight * 4);
  readShowFramebuffer(pixels.data());
  int litBarPixels = 0, blackPicturePixels = 0;
  for (int y = 0; y < kShowHeight; ++y) {
    // Rows 0 to 93 and 506 to 599 are bars. Both are 94 rows high, so the check does not depend on
    // which end the rows start from.
    const bool inBar = y < kLetterboxBottom || y >= kLetterboxTop;
    for (int x = 0; x < kShowWidth; ++x) {
      const unsigned char* p = &pixels[(y * kShowWidth + x) * 4];
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      if (inBar && !black) ++litBarPixels;
      if (!inBar && black) ++blackPicturePixels;
    }
  }
  EXPECT_EQ(litBarPixels, 0) << "the bars above and below the letterbox stay black";
  // The limit is a twentieth of the 800 x 412 picture: fewer than 16480 of its 329600 pixels may
  // be pure black.
  EXPECT_LT(blackPicturePixels, kShowWidth * (kLetterboxTop - kLetterboxBottom) / 20)
      << "the picture fills the letterbox";
  expectFrameMatchesReference(referenceName(frame).c_str(), 12, 0.01);
}

// Instantiated by the scenes' GL test files; the programs without them link this file too.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SceneReferenceFrame);
