// The rippling sheet drawn in the headless context: its first frames against their references,
// and its light following the modelview the last frame left.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/headless_gl.h"
#include "support/scene_frame.h"

namespace {

// Local times inside the rippling sheet's first showing, after the sphere room the show runs
// before it.
const SceneFrame kFrames[] = {
    {kRipplingSheet, "rippling_sheet", 3000, kSphereRoom, 55990},
    {kRipplingSheet, "rippling_sheet", 12000, kSphereRoom, 55990},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(RipplingSheet, SceneReferenceFrame, testing::ValuesIn(kFrames),
                         sceneFrameName);

TEST_F(SceneTest, RipplingSheetLightFollowsTheModelviewTheLastFrameLeft) {
  if (!setUpScenes({kRipplingSheet})) FAIL() << "the scene or its image not in the show";
  startFrame();
  // A caption's placement left on the modelview by the previous frame.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(3.0f, -2.0f, 0.0f);
  glScalef(0.5f, 0.5f, 1.0f);
  glMatrixMode(GL_PROJECTION);
  findScene(kRipplingSheet)->render(5000);
  GLfloat position[4] = {};
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_NEAR(position[0], 3.0f, 1e-5);
  EXPECT_NEAR(position[1], -2.0f, 1e-5);
  EXPECT_NEAR(position[2], -8.0f, 1e-5);
}
