// The director's tables on their own, without a frame drawn.
#include <gtest/gtest.h>

#include <span>

#include "director/timeline.h"

namespace {

TEST(SceneCueTable, RowsTileTheTimelineFromZero) {
  const std::span<const SceneCue> cues = sceneCues();
  ASSERT_EQ(cues.size(), 27u);
  EXPECT_EQ(cues[0].startMs, 0u);
  for (size_t row = 1; row < cues.size(); ++row) {
    EXPECT_EQ(cues[row].startMs, cues[row - 1].endMs) << "row " << row;
    EXPECT_LT(cues[row].startMs, cues[row].endMs) << "row " << row;
  }
  EXPECT_GT(cues.back().endMs, 158000u);
}

}  // namespace
