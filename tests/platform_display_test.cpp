// The size a window opens at in the room the screen leaves: as asked where it fits, else the
// largest of its shape that does.
#include <gtest/gtest.h>

#include "platform/display.h"

namespace {

TEST(FitWindowSize, KeepsTheAskedSizeWhereItFitsElseShrinksItsShape) {
  const struct {
    int width, height, roomWidth, roomHeight;
    int fittedWidth, fittedHeight;
  } cases[] = {
      {800, 600, 1920, 1050, 800, 600},    // a desktop: as asked
      {800, 600, 800, 600, 800, 600},      // exactly the room
      {800, 600, 1024, 546, 728, 546},     // a netbook: 600 less a panel and a title bar
      {800, 600, 1018, 600, 800, 600},     // narrower room, tall enough: as asked
      {800, 600, 640, 1000, 640, 480},     // a narrow room shrinks by its width
      {800, 600, 799, 599, 798, 599},      // both short: the tighter side rules
      {1920, 1080, 1366, 700, 1244, 700},  // --size 1920x1080: 16:9 kept
      {800, 600, 0, 0, 800, 600},          // no room known: as asked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " in " << c.roomWidth << "x" << c.roomHeight);
    const WindowSize fitted = fitWindowSize(c.width, c.height, c.roomWidth, c.roomHeight);
    EXPECT_EQ(fitted.width, c.fittedWidth);
    EXPECT_EQ(fitted.height, c.fittedHeight);
    EXPECT_LE(fitted.width, c.roomWidth > 0 ? c.roomWidth : c.width);
    EXPECT_LE(fitted.height, c.roomHeight > 0 ? c.roomHeight : c.height);
  }
}

}  // namespace
