// The pinwheel drawn in the headless context: its first frames against their references, and
// where its light sits.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/headless_gl.h"
#include "support/scene_frame.h"

namespace {

// Local times inside the pinwheel's first showing; it opens the show, after no other scene.
const SceneFrame kFrames[] = {
    {kPinwheel, "pinwheel", 11000, kNoScene, 0},  // first frame of the show
    {kPinwheel, "pinwheel", 18000, kNoScene, 0},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Pinwheel, SceneReferenceFrame, testing::ValuesIn(kFrames),
                         sceneFrameName);

TEST_F(SceneTest, PinwheelLightCirclesInThePlanesOwnSpace) {
  if (!setUpScenes({kPinwheel})) FAIL() << "the scene not in the scene table";
  startFrame();
  // The look-at sits on the projection, so in eye space the light is 0.6 above the plane.
  findScene(kPinwheel)->render(0);
  GLfloat position[4] = {};
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_NEAR(position[0], 0.0f, 1e-6);
  EXPECT_NEAR(position[1], -0.5f, 1e-6);
  EXPECT_NEAR(position[2], 0.6f, 1e-6);
}
