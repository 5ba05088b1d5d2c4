// The tunnel helix drawn in the headless context: the modelview each helix ball is drawn
// under, its frames and the state it hands on.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "scenes/scenes.h"
#include "scenes/tunnel_helix.h"
#include "support/headless_gl.h"
#include "support/inherited_state.h"

namespace {

using Matrix = std::array<float, 16>;  // column-major, as GL hands it over

std::vector<Matrix> ballMatrices;

void recordBallMatrix() {
  Matrix m;
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  ballMatrices.push_back(m);
}

// The modelview each ball is drawn under at local time t, read back from GL inside the
// helix draw; entry 0 is ball -32, entry 63 ball 31.
std::vector<Matrix> helixBallMatrices(double t) {
  openHeadlessGL();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  ballMatrices.clear();
  drawHelix(t, recordBallMatrix);
  glPopMatrix();
  return ballMatrices;
}

double columnLength(const Matrix& m, int column) {
  return std::sqrt(m[4 * column] * m[4 * column] + m[4 * column + 1] * m[4 * column + 1] +
                   m[4 * column + 2] * m[4 * column + 2]);
}

TEST(TunnelHelixPlacement, AtLocalTimeZeroBallsSitUnturnedAndFlattened) {
  struct Case {
    int ball;
    float x, y, z;  // 1.5 sin(0.65 ball), 0.8 ball, 1.5 cos(0.65 ball)
  };
  const Case cases[] = {
      {-32, -1.39319285f, -25.6f, -0.55588999f},  // lowest ball
      {-1, -0.90777961f, -0.8f, 1.19412570f},
      {0, 0.0f, 0.0f, 1.5f},  // on +z at the middle
      {1, 0.90777961f, 0.8f, 1.19412570f},
      {31, 1.44551532f, 24.8f, 0.40060636f},  // highest ball
  };
  const std::vector<Matrix> matrices = helixBallMatrices(0.0);
  ASSERT_EQ(matrices.size(), 64u);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ball " << c.ball);
    const Matrix& m = matrices[c.ball + 32];
    // No turn and no tumble yet: only the flattening, then the ball's place.
    const Matrix expected = {0.45f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, 0.45f, 0, c.x, c.y, c.z, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 2e-6) << "element " << i;
  }
}

TEST(TunnelHelixPlacement, EveryBallStaysAtRadiusOnePointFiveFromTheAxisAndKeepsItsShape) {
  for (double t : {0.0, 777.0, 15000.0}) {
    const std::vector<Matrix> matrices = helixBallMatrices(t);
    ASSERT_EQ(matrices.size(), 64u);
    for (int ball = kHelixFirstBall; ball <= kHelixLastBall; ++ball) {
      SCOPED_TRACE(testing::Message() << "ball " << ball << " t " << t);
      const Matrix& m = matrices[ball + 32];
      EXPECT_NEAR(std::hypot(m[12], m[14]), 1.5, 1e-5);
      EXPECT_NEAR(m[13], 0.8 * ball, 1e-5);
      EXPECT_NEAR(columnLength(m, 0), 0.45, 1e-6);
      EXPECT_NEAR(columnLength(m, 1), 0.2, 1e-6);
      EXPECT_NEAR(columnLength(m, 2), 0.45, 1e-6);
    }
  }
}

TEST(TunnelHelixPlacement, QuarterTurnCarriesTheBallsFromPlusZToPlusX) {
  // sin(0.0002 t) = 0.25 turns the helix by 90 degrees about y: +z goes to +x, +x to -z.
  const double t = std::asin(0.25) / 0.0002;
  const std::vector<Matrix> matrices = helixBallMatrices(t);
  ASSERT_EQ(matrices.size(), 64u);
  struct Case {
    int ball;
    float x, y, z;  // the ball's place at local time 0, (x, y, z), turned to (z, y, -x)
  };
  const Case cases[] = {
      {0, 1.5f, 0.0f, 0.0f},
      {1, 1.19412570f, 0.8f, -0.90777961f},
      {-1, 1.19412570f, -0.8f, 0.90777961f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ball " << c.ball);
    const Matrix& m = matrices[c.ball + 32];
    EXPECT_NEAR(m[12], c.x, 2e-5);
    EXPECT_NEAR(m[13], c.y, 2e-5);
    EXPECT_NEAR(m[14], c.z, 2e-5);
  }
}

class TunnelHelixFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    openHeadlessGL();
    scene = findScene(kTunnelHelix);
    ASSERT_NE(scene, nullptr);
    scene->setup();
    leaveStateOfKnotAndCarvedCube();
    glBlendFunc(GL_ONE, GL_ONE);  // the blend function the knot's additive glow leaves
    expectNoGLError();
  }
  void TearDown() override {
    if (scene != nullptr) scene->release();
  }
  const SceneSteps* scene = nullptr;
};

TEST_F(TunnelHelixFrames, MatchesReferenceFramesAtSeveralLocalTimes) {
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
  readPixelRGBA(400, 40, bar);
  EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
  unsigned char middle[4];
  readPixelRGBA(400, 300, middle);
  EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
}

}  // namespace
