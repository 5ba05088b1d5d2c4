// The H.264 level a video is tagged with: the lowest that holds its frame size and rate.
#include <gtest/gtest.h>

#include <string>

#include "offline/ffmpeg_sink.h"

namespace {

struct LevelCase {
  int width, height, fps;
  const char* level;
};

TEST(H264Level, IsTheLowestThatHoldsTheSizeAndRate) {
  const LevelCase cases[] = {
      {320, 240, 1, "3"},       // the smallest size: the table's lowest level
      {800, 600, 30, "3.1"},    // 1900 blocks a frame: over level 3's 1620
      {800, 600, 60, "3.2"},    // 114000 blocks a second: over 3.1's 108000
      {1440, 1080, 60, "4.2"},  // 6120 blocks, 367200 a second
      {1920, 1080, 30, "4"},    // 8160 blocks (1080 rounds up to 68 rows), 244800 a second
      {1920, 1080, 60, "4.2"},  // 489600 a second
      {2880, 2160, 60, "5.2"},  // 24300 blocks, 1458000 a second
      {3840, 2160, 30, "5.1"},  // 32400 blocks, 972000 a second
      {3840, 2160, 60, "5.2"},  // 1944000 a second
      {7680, 4320, 60, "6.1"},  // 129600 blocks, 7776000 a second
      {7680, 4320, 240, ""},    // beyond 6.2: the encoder picks
      {4096, 240, 1, "4"},      // 256 blocks wide: a long side needs 8 * 8192 blocks
  };
  for (const LevelCase& c : cases) {
    EXPECT_EQ(h264Level(c.width, c.height, c.fps), c.level)
        << c.width << " x " << c.height << " at " << c.fps;
  }
}

}  // namespace
