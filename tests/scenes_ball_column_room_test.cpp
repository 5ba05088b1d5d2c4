// The ball column room's placements: where its camera goes and where the column's balls stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scenes/ball_column_room.h"

namespace {

TEST(BallColumnRoomPlacement, CameraStaysInsideTheGhostBoxWithinItsStatedRanges) {
  double lowX = 1e9, highX = -1e9;
  for (double t = 0.0; t < 400000.0; t += 3.0) {
    const Vector3 eye = roomCamera(t).eye;
    ASSERT_GE(eye.x, -2.3 - 1e-9) << "t " << t;
    ASSERT_LE(eye.x, 5.7 + 1e-9) << "t " << t;
    ASSERT_LE(std::abs(eye.y), 3.6 + 1e-9) << "t " << t;
    ASSERT_GE(eye.z, -5.4 - 1e-9) << "t " << t;
    ASSERT_LE(eye.z, 6.0 + 1e-9) << "t " << t;
    lowX = std::min(lowX, eye.x);
    highX = std::max(highX, eye.x);
  }
  // The ghost box spans +-7.9 along x and z and +-5.925 along y: well clear of those ranges.
  // Along x the eye does reach both ends (r s with r = 4 + 1.7 s).
  EXPECT_LT(lowX, -2.29);
  EXPECT_GT(highX, 5.69);
}

TEST(BallColumnRoomPlacement, ColumnBallsStandOneApartWithTheFifthTheLargest) {
  struct Case {
    int ball;
    double height;  // i + 0.5
    double scale;   // 0.75 (1.4 - 0.3 |i|)
  };
  const Case cases[] = {{-4, -3.5, 0.15}, {-3, -2.5, 0.375}, {-2, -1.5, 0.6}, {-1, -0.5, 0.825},
                        {0, 0.5, 1.05},   {1, 1.5, 0.825},   {2, 2.5, 0.6},   {3, 3.5, 0.375}};
  for (const Case& c : cases) {
    const ColumnBall placed = columnBall(c.ball, 1234.0);
    EXPECT_DOUBLE_EQ(placed.offset.y, c.height) << "ball " << c.ball;
    EXPECT_NEAR(placed.scale, c.scale, 1e-12) << "ball " << c.ball;
    // The sideways wave: x and z swing together, 1.3 and 1.15 times one sine.
    EXPECT_NEAR(placed.offset.x * 1.15, placed.offset.z * 1.3, 1e-12) << "ball " << c.ball;
  }
  // The wave travels up: ball i at time t sits where ball i - 1 sits 0.65 / 0.003 ms later.
  const double later = 1234.0 + 0.65 / 0.003;
  EXPECT_NEAR(columnBall(0, 1234.0).offset.x, columnBall(-1, later).offset.x, 1e-9);
}

}  // namespace
