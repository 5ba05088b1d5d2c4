// The progress line's time left.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/console.h"

namespace {

struct TimeLeftCase {
  uint64_t elapsedMs, frame, total;
  const char* text;
};

TEST(TimeLeft, FollowsThePaceSinceTheFirstFrame) {
  const TimeLeftCase cases[] = {
      {5000, 1, 100, ""},                  // no pace yet at frame 1
      {900, 50, 100, ""},                  // under a second in
      {5000, 100, 100, ""},                // done
      {1000, 11, 101, ", 0:09 left"},      // 10 frames a second, 90 frames to go
      {1000, 11, 100, ", 0:09 left"},      // 8.9 s rounds up
      {2000, 2, 62, ", 2:00 left"},        // a frame every 2 s
      {10000, 2, 1000, ", 2:46:20 left"},  // over an hour
      {60000, 9481, 9482, ", 0:01 left"},  // the last frame: rounds up, never 0:00
  };
  for (const TimeLeftCase& c : cases) {
    EXPECT_EQ(timeLeftText(c.elapsedMs, c.frame, c.total), c.text)
        << c.elapsedMs << " ms, frame " << c.frame << " of " << c.total;
  }
}

}  // namespace
