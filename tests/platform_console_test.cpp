// The progress line's time left, and the recent pace it is taken from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/console.h"

namespace {

struct TimeLeftCase {
  uint64_t elapsedMs, frames, framesLeft;
  const char* text;
};

TEST(TimeLeft, FollowsThePaceGiven) {
  const TimeLeftCase cases[] = {
      {5000, 0, 99, ""},                  // no pace yet at frame 1
      {900, 49, 50, ""},                  // under a second in
      {5000, 99, 0, ""},                  // done
      {1000, 10, 90, ", 0:09 left"},      // 10 frames a second, 90 frames to go
      {1000, 10, 89, ", 0:09 left"},      // 8.9 s rounds up
      {2000, 1, 60, ", 2:00 left"},       // a frame every 2 s
      {10000, 1, 998, ", 2:46:20 left"},  // over an hour
      {60000, 9480, 1, ", 0:01 left"},    // the last frame: rounds up, never 0:00
  };
  for (const TimeLeftCase& c : cases) {
    EXPECT_EQ(timeLeftText(c.elapsedMs, c.frames, c.framesLeft), c.text)
        << c.elapsedMs << " ms for " << c.frames << " frames, " << c.framesLeft << " to go";
  }
}

// Adds marks every 16 frames, as a recording makes them, msPerMark apart.
void addMarks(ProgressPace& pace, uint64_t& frame, uint64_t& ms, int marks, uint64_t msPerMark) {
  for (int i = 0; i < marks; ++i) {
    frame += 16;
    ms += msPerMark;
    addProgressMark(pace, frame, ms);
  }
}

TEST(RecentPace, IsThePaceOfTheLastHalfMinuteOnceTheRunSlowsDown) {
  ProgressPace pace{};
  uint64_t frame = 1, ms = 0;
  addProgressMark(pace, frame, ms);
  addMarks(pace, frame, ms, 40, 1000);  // 16 frames a second for 40 s
  addMarks(pace, frame, ms, 20, 4000);  // then 4 frames a second for 80 s
  uint64_t frames = 0, paceMs = 0;
  recentPace(pace, frames, paceMs);
  // The newest mark at least 30 s back is 8 marks (32 s) back: all at the slow pace.
  EXPECT_EQ(frames, 8u * 16);
  EXPECT_EQ(paceMs, 32000u);
  // 400 frames to go at 4 a second; the pace since frame 1 would say 0:50.
  EXPECT_EQ(timeLeftText(paceMs, frames, 400), ", 1:40 left");
}

TEST(RecentPace, UsesEveryMarkWhileTheRunIsYoung) {
  ProgressPace pace{};
  uint64_t frame = 1, ms = 0;
  addProgressMark(pace, frame, ms);
  addMarks(pace, frame, ms, 5, 2000);
  uint64_t frames = 0, paceMs = 0;
  recentPace(pace, frames, paceMs);
  EXPECT_EQ(frames, 5u * 16);
  EXPECT_EQ(paceMs, 10000u);
}

TEST(RecentPace, ForgetsTheOldestMarksOnceFullAndStartsAfreshAtFrameOne) {
  ProgressPace pace{};
  uint64_t frame = 1, ms = 0;
  addProgressMark(pace, frame, ms);
  addMarks(pace, frame, ms, kPaceMarks + 10, 10);  // a fast run: the window is all it keeps
  uint64_t frames = 0, paceMs = 0;
  recentPace(pace, frames, paceMs);
  EXPECT_EQ(frames, uint64_t(kPaceMarks - 1) * 16);
  EXPECT_EQ(paceMs, uint64_t(kPaceMarks - 1) * 10);
  frame = 1;  // a second recording in the same program
  addProgressMark(pace, frame, 50000);
  recentPace(pace, frames, paceMs);
  EXPECT_EQ(frames, 0u);
  EXPECT_EQ(paceMs, 0u);
}

}  // namespace
