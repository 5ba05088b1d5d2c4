/*
 * Checks the tunnel helix in two layers: the placement arithmetic alone, then whole rendered
 * frames. The placement tests need no GL context; they compare ball centres and the camera with
 * closed-form values at chosen times in milliseconds. The frame tests share a fixture that opens a
 * headless context, sets the scene up and then imposes GL state left by other scenes, so that a
 * render relying on a clean context shows up. They compare frames with stored references and check
 * the state and black bars a render leaves behind.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/scenes.h"
#include "scenes/tunnel_helix.h"
#include "support/headless_gl.h"
#include "support/inherited_state.h"

namespace {

constexpr int kTunnelHelixId = 8;

// At time 0 the helix has no turn, so the plain formulas hold: ball 1 has x = 1.5 sin(0.65) =
// 0.908 and y = 0.8. Ball -1 mirrors x and y but keeps z, which catches a wrong winding sense.
TEST(TunnelHelixPlacement, BallsAtLocalTimeZeroSitOnTheUnturnedHelix) {
  struct Case {
    int ball;
    double x, y, z;  // 1.5 sin(0.65 ball), 0.8 ball, 1.5 cos(0.65 ball)
  };
  const Case cases[] = {
      {-32, -1.3931928511158607, -25.6, -0.5558899887564621},  // lowest ball
      {-1, -0.9077796086040593, -0.8, 1.194125697823584},
      {0, 0.0, 0.0, 1.5},                                       // on +z at the middle
      {1, 0.9077796086040593, 0.8, 1.194125697823584},
      {31, 1.4455153213078749, 24.8, 0.40060636023931456},     // highest ball
  };
  for (const Case& c : cases) {
    const TunnelVector centre = helixBallCentre(c.ball, 0.0);
    EXPECT_NEAR(centre.x, c.x, 1e-9) << "ball " << c.ball;
    EXPECT_NEAR(centre.y, c.y, 1e-9) << "ball " << c.ball;
    EXPECT_NEAR(centre.z, c.z, 1e-9) << "ball " << c.ball;
  }
}

// The distance leaves y out, so a turn about y keeps it at 1.5, while a tilt about another axis
// would break it.
TEST(TunnelHelixPlacement, EveryBallStaysAtRadiusOnePointFiveFromTheAxis) {
  for (double t : {0.0, 777.0, 15000.0}) {
    for (int ball = kHelixFirstBall; ball <= kHelixLastBall; ++ball) {
      const TunnelVector centre = helixBallCentre(ball, t);
      EXPECT_NEAR(std::hypot(centre.x, centre.z), 1.5, 1e-6) << "ball " << ball << " t " << t;
    }
  }
}

TEST(TunnelHelixPlacement, QuarterTurnMovesTheMiddleBallFromPlusZToPlusX) {
  // sin(0.0002 t) = 0.25 turns the helix by 90 degrees about y, as glRotatef does: +z to +x.
  const double t = std::asin(0.25) / 0.0002;
  EXPECT_NEAR(helixTurns(t).turnY, 90.0f, 1e-4f);
  const TunnelVector centre = helixBallCentre(0, t);
  EXPECT_NEAR(centre.x, 1.5, 1e-5);
  EXPECT_NEAR(centre.y, 0.0, 1e-12);
  EXPECT_NEAR(centre.z, 0.0, 1e-5);
}

TEST(TunnelHelixPlacement, CameraStartsOnPlusZLookingAtTheOrigin) {
  const TunnelCamera camera = tunnelCamera(0.0);
  EXPECT_DOUBLE_EQ(camera.eye.x, 0.0);
  EXPECT_DOUBLE_EQ(camera.eye.y, 0.0);
  EXPECT_DOUBLE_EQ(camera.eye.z, 2.6);
  EXPECT_DOUBLE_EQ(camera.centre.x, 0.0);
  EXPECT_DOUBLE_EQ(camera.centre.y, 0.0);
  EXPECT_DOUBLE_EQ(camera.centre.z, 0.0);
}

TEST(TunnelHelixPlacement, CameraNeverLeavesTheWallAndReachesItOnlyAtThePeaks) {
  double farthest = 0.0;
  for (double t = 0.0; t < 20000.0; t += 1.0) {
    const TunnelCamera camera = tunnelCamera(t);
    const double fromAxis = std::hypot(camera.eye.x, camera.eye.z);
    ASSERT_LE(fromAxis, 3.0 + 1e-12) << "t " << t;
    ASSERT_GE(fromAxis, 2.2 - 1e-12) << "t " << t;
    EXPECT_DOUBLE_EQ(camera.centre.x, 0.0);
    EXPECT_DOUBLE_EQ(camera.centre.z, 0.0);
    farthest = std::max(farthest, fromAxis);
  }
  EXPECT_GT(farthest, 3.0 - 1e-6);
  const TunnelCamera peak = tunnelCamera(1000.0 * std::acos(-1.0) / 2.0);  // sin(0.001 t) = 1
  EXPECT_NEAR(std::hypot(peak.eye.x, peak.eye.z), 3.0, 1e-12);
}

class TunnelHelixFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    openHeadlessGL();
    scene = findScene(kTunnelHelixId);
    ASSERT_NE(scene, nullptr);
    scene->setup();
    // This comes after setup(), so the render, not the set-up, has to cope with the inherited
    // state.
    leaveStateOfKnotAndCarvedCube();
    glBlendFunc(GL_ONE, GL_ONE);  // the blend function the knot's additive glow leaves
    expectNoGLError();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp has failed, so the scene may still be null
    // here.
    if (scene != nullptr) scene->release();
  }
  const SceneSteps* scene = nullptr;
};

TEST_F(TunnelHelixFrames, MatchesReferenceFramesAtSeveralLocalTimes) {
  // The context is kept between renders, so the second and third frames also start from the state
  // the previous one left.
  for (unsigned localMs : {1000u, 6000u, 14000u}) {
    scene->render(localMs);
    expectNoGLError();
    const std::string name = "scene_tunnel_helix_" + std::to_string(localMs);
    expectFrameMatchesReference(name.c_str(), 8, 0.01);
  }
}

TEST_F(TunnelHelixFrames, LeavesTheRodsBlendWithEnablesRestored) {
  scene->render(4321);
  expectNoGLError();
  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  // The fixture sets GL_ONE, GL_ONE, so GL_SRC_COLOR here can only come from the render.
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_SRC_COLOR);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLint cullFace = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
  EXPECT_EQ(cullFace, GL_BACK);
  // The letterbox bars stay black: the scene draws only into the letterbox.
  unsigned char bar[4];
  // Row 40 counts from the bottom and lies under the band, which starts at row 94 in an 800 x 600
  // frame.
  readPixelRGBA(400, 40, bar);
  EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
  unsigned char middle[4];
  readPixelRGBA(400, 300, middle);
  EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
}

}  // namespace
