// The first minute's scenes rendered headless: no GL error, black bars outside the
// letterbox, the picture compared with a reference frame, and the GL state they hand on.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "embedded_assets.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "shell/show.h"
#include "support/headless_gl.h"

namespace {

struct SceneFrame {
  int sceneId;
  const char* name;   // reference frames are scene_<name>_<localMs>.png
  std::uint32_t localMs;
  int previousId;     // the scene shown before it, whose GL state it inherits; 0 for none
  std::uint32_t previousMs;  // that scene's last local time before the cut
};

// Local times inside each scene's first showing, after the scene the show runs before it
// (the pinwheel's light attenuation, for one, carries into the carved cube).
const SceneFrame kFrames[] = {
    {1, "pinwheel", 11000, 0, 0},  // first frame of the show
    {1, "pinwheel", 18000, 0, 0},
    {4, "carved_cube", 25000, 1, 24990},
    {4, "carved_cube", 33500, 1, 24990},
    {2, "sphere_room", 41290, 4, 40440},
    {2, "sphere_room", 50000, 4, 40440},
    {3, "rippling_sheet", 3000, 2, 55990},
    {3, "rippling_sheet", 12000, 2, 55990},
};

// How a case reads in the test output: the scene and its times rather than its bytes.
void PrintTo(const SceneFrame& frame, std::ostream* out) {
  *out << frame.name << " at " << frame.localMs << " ms";
  if (frame.previousId != 0) {
    *out << " after scene " << frame.previousId << " at " << frame.previousMs << " ms";
  }
}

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

// Sets up the scenes a test draws and releases them after it, so every test draws fresh
// meshes whatever other tests of the process did with the scene table.
class SceneTest : public ::testing::Test {
 protected:
  // False when a scene cannot run yet: an image not built in, or not in the scene table.
  bool setUpScenes(std::initializer_list<int> sceneIds) {
    openHeadlessGL();
    for (int sceneId : sceneIds) {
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
  void TearDown() override {
    for (int sceneId : setUpIds) findScene(sceneId)->release();
  }
  std::vector<int> setUpIds;
};

// What a scene finds from the second frame of the show on: the standing state, an identity
// modelview (no caption drawn before it here), a white colour and a black front specular.
void startFrame() {
  setupGLState();
  glColor3f(1.0f, 1.0f, 1.0f);
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT, GL_SPECULAR, black);
  while (glGetError() != GL_NO_ERROR) {
  }
}

std::string referenceName(const SceneFrame& frame) {
  return std::string("scene_") + frame.name + "_" + std::to_string(frame.localMs);
}

class FirstMinuteFrame : public SceneTest, public ::testing::WithParamInterface<SceneFrame> {};

}  // namespace

TEST_P(FirstMinuteFrame, DrawsItsLetterboxAndMatchesTheReference) {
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
  startFrame();
  findScene(frame.sceneId)->render(frame.localMs);
  glFinish();
  expectNoGLError();

  std::vector<unsigned char> pixels(kShowWidth * kShowHeight * 4);
  readShowFramebuffer(pixels.data());
  int litBarPixels = 0, blackPicturePixels = 0;
  for (int y = 0; y < kShowHeight; ++y) {
    const bool inBar = y < kLetterboxBottom || y >= kLetterboxTop;
    for (int x = 0; x < kShowWidth; ++x) {
      const unsigned char* p = &pixels[(y * kShowWidth + x) * 4];
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      if (inBar && !black) ++litBarPixels;
      if (!inBar && black) ++blackPicturePixels;
    }
  }
  EXPECT_EQ(litBarPixels, 0) << "the bars above and below the letterbox stay black";
  EXPECT_LT(blackPicturePixels, kShowWidth * (kLetterboxTop - kLetterboxBottom) / 20)
      << "the picture fills the letterbox";
  expectFrameMatchesReference(referenceName(frame).c_str(), 12, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstMinuteFrame, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<SceneFrame>& info) {
                           return std::string(info.param.name) + "_" +
                                  std::to_string(info.param.localMs);
                         });

TEST_F(SceneTest, CarvedCubeLeavesABlackFrontSpecularAndColourMaterialOn) {
  if (!setUpScenes({4})) FAIL() << "scene 4 or its image not in the show";
  startFrame();
  findScene(4)->render(27000);
  GLfloat specular[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  EXPECT_EQ(specular[0], 0.0f);
  EXPECT_EQ(specular[1], 0.0f);
  EXPECT_EQ(specular[2], 0.0f);
  GLfloat shininess = 0.0f;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  EXPECT_EQ(shininess, 90.0f);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[1], 94);
  EXPECT_EQ(viewport[3], 412);
  expectNoGLError();
}

TEST_F(SceneTest, PinwheelLightCirclesInThePlanesOwnSpace) {
  if (!setUpScenes({1})) FAIL() << "scene 1 not in the scene table";
  startFrame();
  // The look-at sits on the projection, so in eye space the light is 0.6 above the plane.
  findScene(1)->render(0);
  GLfloat position[4] = {};
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_NEAR(position[0], 0.0f, 1e-6);
  EXPECT_NEAR(position[1], -0.5f, 1e-6);
  EXPECT_NEAR(position[2], 0.6f, 1e-6);
}

TEST_F(SceneTest, RipplingSheetLightFollowsTheModelviewTheLastFrameLeft) {
  if (!setUpScenes({3})) FAIL() << "scene 3 or its image not in the show";
  startFrame();
  // A caption's placement left on the modelview by the previous frame.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(3.0f, -2.0f, 0.0f);
  glScalef(0.5f, 0.5f, 1.0f);
  glMatrixMode(GL_PROJECTION);
  findScene(3)->render(5000);
  GLfloat position[4] = {};
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_NEAR(position[0], 3.0f, 1e-5);
  EXPECT_NEAR(position[1], -2.0f, 1e-5);
  EXPECT_NEAR(position[2], -8.0f, 1e-5);
}
