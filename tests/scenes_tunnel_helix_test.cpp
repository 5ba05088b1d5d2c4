// The tunnel helix's camera: where it starts and how close to the wall it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scenes/tunnel_helix.h"

namespace {

// The start radius of 2.6 lies midway between the 2.2 and 3.0 limits that the next test sets.
TEST(TunnelHelixPlacement, CameraStartsOnPlusZLookingAtTheOrigin) {
  const Camera camera = tunnelCamera(0.0);
  EXPECT_DOUBLE_EQ(camera.eye.x, 0.0);
  EXPECT_DOUBLE_EQ(camera.eye.y, 0.0);
  EXPECT_DOUBLE_EQ(camera.eye.z, 2.6);
  EXPECT_DOUBLE_EQ(camera.centre.x, 0.0);
  EXPECT_DOUBLE_EQ(camera.centre.y, 0.0);
  EXPECT_DOUBLE_EQ(camera.centre.z, 0.0);
}

TEST(TunnelHelixPlacement, CameraNeverLeavesTheWallAndReachesItOnlyAtThePeaks) {
  double farthest = 0.0;
  // The radius follows sin(0.001 t), so 20000 ms covers about three full swings.
  for (double t = 0.0; t < 20000.0; t += 1.0) {
    const Camera camera = tunnelCamera(t);
    const double fromAxis = std::hypot(camera.eye.x, camera.eye.z);
    // ASSERT ends the test at the first bad moment instead of reporting thousands; 1e-12 absorbs
    // rounding.
    ASSERT_LE(fromAxis, 3.0 + 1e-12) << "t " << t;
    ASSERT_GE(fromAxis, 2.2 - 1e-12) << "t " << t;
    EXPECT_DOUBLE_EQ(camera.centre.x, 0.0);
    EXPECT_DOUBLE_EQ(camera.centre.z, 0.0);
    farthest = std::max(farthest, fromAxis);
  }
  EXPECT_GT(farthest, 3.0 - 1e-6);
  // This peak, 500 pi or about 1570.796 ms, falls between the whole milliseconds stepped above.
  const Camera peak = tunnelCamera(1000.0 * std::acos(-1.0) / 2.0);  // sin(0.001 t) = 1
  EXPECT_NEAR(std::hypot(peak.eye.x, peak.eye.z), 3.0, 1e-12);
}

}  // namespace
