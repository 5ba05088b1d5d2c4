// Offline frame times: the last frame an offline run renders at each frame rate.
#include <gtest/gtest.h>

#include <cstdint>

#include "director/frame_clock.h"

namespace {

TEST(OfflineFrameTimes, TheLastFrameIsTheFirstPastTheShowsEnd) {
  const struct {
    int fps;
    uint32_t lastMs;
  } cases[] = {{60, 158016}, {20, 158050}, {1, 159000}, {1000, 158001}, {7, 158142}};
  for (const auto& c : cases) {
    EXPECT_EQ(lastOfflineFrameTime(c.fps), c.lastMs) << c.fps << " fps";
    const uint32_t last = lastOfflineFrameTime(c.fps);
    EXPECT_GT(last, 158000u);
    EXPECT_LE(last - 158000u, 1000u / c.fps + 1);
  }
}

}  // namespace
