// Where the status line goes: the window's bottom right, beside the picture where the window
// is wider than 4:3 and there is room, else over the picture on a dark backing.
#include <gtest/gtest.h>

#include "platform/present.h"

namespace {

TEST(StatusLinePlace, BottomRightBesideThePictureWhereThereIsRoom) {
  const struct {
    int windowWidth, windowHeight, lineWidth;
    int x;
    bool overPicture;
  } cases[] = {
      {800, 600, 200, 592, true},      // 4:3: over the bottom bar's right end
      {1024, 768, 200, 816, true},     // 4:3, larger
      {1920, 1080, 200, 1712, false},  // 16:9: the picture 1440 wide, 240 of black beside it
      {1920, 1080, 240, 1672, true},   // too wide for the black beside it
      {1920, 1080, 232, 1680, false},  // just fits: its left edge on the picture's right edge
      {800, 800, 200, 592, true},      // taller than 4:3: no room beside the picture
      {150, 120, 200, 0, true},        // wider than the window: kept on it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.windowWidth << "x" << c.windowHeight << ", " << c.lineWidth);
    const StatusLinePlace place = statusLinePlace(c.windowWidth, c.windowHeight, c.lineWidth);
    EXPECT_EQ(place.x, c.x);
    EXPECT_EQ(place.y, kStatusLineMargin);
    EXPECT_EQ(place.overPicture, c.overPicture);
  }
}

}  // namespace
