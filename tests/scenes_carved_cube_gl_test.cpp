// The carved cube drawn in the headless context: its first frames against their references,
// and the GL state it hands on.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/headless_gl.h"
#include "support/scene_frame.h"

namespace {

// Local times inside the carved cube's first showing, after the pinwheel the show runs before
// it (the pinwheel's light attenuation carries into the carved cube).
const SceneFrame kFrames[] = {
    {kCarvedCube, "carved_cube", 25000, kPinwheel, 24990},
    {kCarvedCube, "carved_cube", 33500, kPinwheel, 24990},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(CarvedCube, SceneReferenceFrame, testing::ValuesIn(kFrames),
                         sceneFrameName);

TEST_F(SceneTest, CarvedCubeLeavesABlackFrontSpecularAndColourMaterialOn) {
  if (!setUpScenes({kCarvedCube})) FAIL() << "the scene or its image not in the show";
  startFrame();
  findScene(kCarvedCube)->render(27000);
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
  expectLetterboxViewport();
  expectNoGLError();
}
