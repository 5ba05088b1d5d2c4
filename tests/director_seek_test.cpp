// Which frame a seek reaches: the last one at or before the moment, or the show's last frame.
#include <gtest/gtest.h>

#include "director/frame_clock.h"
#include "director/seek.h"

namespace {

TEST(SeekTarget, IsTheLastFrameAtOrBeforeTheMomentUpToTheShowsLastFrame) {
  struct Case {
    uint32_t ms;
    int fps;
    uint64_t frame;
  };
  const Case cases[] = {
      {0, 60, 0},
      {15, 60, 0},
      {16, 60, 1},
      {32, 60, 1},
      {33, 60, 2},
      {1000, 60, 60},
      {333, 3, 1},
      {332, 3, 0},
      {46050, 5, 230},
      {150000, 7, 1050},
      {158000, 60, 9480},
      {158015, 60, 9480},
      {158016, 60, 9481},
      {4000000000u, 60, 9481},
      {158000, 7, 1106},
      {999999, 7, 1107},
      {158000, 1000, 158000},
      {158002, 1000, 158001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ms << " ms at " << c.fps << " fps");
    const uint64_t frame = seekTargetFrame(c.ms, c.fps);
    EXPECT_EQ(frame, c.frame);
    EXPECT_LE(frame, countShowFrames(c.fps) - 1);
  }
}

}  // namespace
