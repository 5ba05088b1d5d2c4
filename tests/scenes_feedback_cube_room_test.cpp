// The feedback cube room's wall colours and the order of its passes.
#include <gtest/gtest.h>

#include <cstdint>

#include "scenes/feedback_cube_room.h"

namespace {

std::uint32_t rgb(int r, int g, int b) { return 0xFF000000u | b << 16 | g << 8 | r; }

void expectPixelNear(std::uint32_t pixel, int r, int g, int b) {
  EXPECT_NEAR(int(pixel & 0xFF), r, 1);
  EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, 1);
  EXPECT_NEAR(int(pixel >> 16 & 0xFF), b, 1);
  EXPECT_EQ(pixel >> 24, 0u);
}

TEST(FeedbackCubeRoomWall, BlueTilesColoursTurnBrownTanAndPaleGrey) {
  struct Case {
    int r, g, b;              // blue tiles colour
    int wantR, wantG, wantB;  // wall colour
  };
  const Case cases[] = {
      {129, 192, 212, 96, 51, 27},   // light blue tile -> dark brown
      {48, 124, 162, 177, 116, 70},  // dark blue tile -> tan
      {1, 2, 2, 224, 213, 211},      // near-black line -> pale pinkish grey
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.r << ", " << c.g << ", " << c.b << ")");
    CarriedColour carry = {0, 0, 0};
    expectPixelNear(recolourWallPixel(rgb(c.r, c.g, c.b), carry), c.wantR, c.wantG, c.wantB);
  }
}

TEST(FeedbackCubeRoomWall, GreyPixelRepeatsThePreviousColour) {
  CarriedColour carry = {0, 0, 0};
  const std::uint32_t tile = recolourWallPixel(rgb(129, 192, 212), carry);
  EXPECT_EQ(recolourWallPixel(rgb(128, 128, 128), carry), tile);
  EXPECT_EQ(recolourWallPixel(rgb(255, 255, 255), carry), tile);
}

TEST(FeedbackCubeRoomWall, ColoursOutsideTheTilesRangeStayInsideTheirBytes) {
  CarriedColour carry = {0, 0, 0};
  // Near white: its negative is darker than the value drop -> black.
  EXPECT_EQ(recolourWallPixel(rgb(250, 250, 240), carry), 0u);
  // Yellow: its negative is pure blue, saturation 1 raised past 1 -> stops at 1.
  expectPixelNear(recolourWallPixel(rgb(255, 255, 0), carry), 22, 0, 225);
  // A negative of hue 3 degrees: turned back past 0 it wraps to 357 instead of repeating
  // the previous pixel.
  expectPixelNear(recolourWallPixel(rgb(255, 245, 55), carry), 8, 0, 170);
}

// The room is drawn into the corner, copied, and drawn again with the cube wearing the copy:
// follow how many rooms each picture holds.
TEST(FeedbackCubeRoomPasses, TheCubeShowsTheRoomThreeLevelsDeep) {
  int count = 0;
  const RoomPass* passes = roomPassSchedule(count);
  ASSERT_GT(count, 0);
  int textureRooms = 0;  // 0: the texture's contents from set-up, never to be shown
  int shownRooms = -1;
  for (int i = 0; i < count; ++i) {
    const RoomPass& pass = passes[i];
    if (pass.drawCube) ASSERT_GT(textureRooms, 0) << "pass " << i << " shows a stale texture";
    const int pictureRooms = 1 + (pass.drawCube ? textureRooms : 0);
    if (pass.copyAfter) {
      EXPECT_FALSE(pass.fullView) << "only the corner is copied";
      textureRooms = pictureRooms;
    }
    if (pass.fullView) {
      EXPECT_EQ(i, count - 1) << "the full view is the frame's last pass";
      EXPECT_TRUE(pass.drawCube);
      shownRooms = textureRooms;
    }
  }
  EXPECT_EQ(shownRooms, 3);
}

}  // namespace
