// The fixed step's ticks: their times, the ticks a reading takes, the phase between ticks.
#include <gtest/gtest.h>

#include <cstdint>

#include "director/frame_clock.h"
#include "platform/tick_clock.h"

namespace {

// Tick k is frame k of an offline run at 60 frames a second, and the latest tick at or
// before a moment is the one whose time is there or just before it.
TEST(TickClock, TicksFallOnTheFramesOfSixtyFramesASecond) {
  for (uint64_t k = 0; k < 20000; ++k) {
    ASSERT_EQ(tickTimeMs(k), offlineFrameTime(k, 60)) << "tick " << k;
    ASSERT_EQ(tickAtOrBefore(tickTimeMs(k)), k) << "tick " << k;
    ASSERT_EQ(tickAtOrBefore(tickTimeMs(k + 1) - 1), k) << "just before tick " << k + 1;
  }
}

struct ReadingCase {
  const char* what;
  int fps;          // readings at offline frame times
  int readings;     // after the first
  int ticksPerRun;  // ticks all of them take together
};

// A reading takes every tick since the last, none skipped or taken twice: one a frame at 60
// frames a second, two at 30, at most one above 60; over a second, 60 whatever the rate.
TEST(TickClock, EachReadingTakesTheTicksSinceTheLast) {
  const ReadingCase cases[] = {
      {"60 fps", 60, 60, 60},    {"30 fps", 30, 30, 60},    {"7 fps", 7, 7, 60},
      {"144 fps", 144, 144, 60}, {"240 fps", 240, 240, 60}, {"1 fps", 1, 1, 60},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.what);
    TickClock clock{};
    const uint32_t start = 5000;  // a multiple of 50 ms: on a tick and on every rate's frame
    const TicksDue first = takeTicks(clock, start);
    EXPECT_EQ(first.count, 0) << "the first reading starts the clock";
    int taken = 0;
    uint64_t expectedFirst = tickAtOrBefore(start) + 1;
    for (int n = 1; n <= c.readings; ++n) {
      const uint32_t t = start + offlineFrameTime(n, c.fps);
      const TicksDue due = takeTicks(clock, t);
      if (due.count > 0) EXPECT_EQ(due.first, expectedFirst) << "no tick skipped or repeated";
      expectedFirst += due.count;
      EXPECT_EQ(expectedFirst - 1, tickAtOrBefore(t)) << "every tick up to the reading";
      if (c.fps == 60) EXPECT_EQ(due.count, 1);
      if (c.fps == 30) EXPECT_EQ(due.count, 2);
      if (c.fps > 60) EXPECT_LE(due.count, 1);
      taken += due.count;
    }
    EXPECT_EQ(taken, c.ticksPerRun);
  }
}

TEST(TickClock, AReadingAtTheSameTimeOrEarlierTakesNothing) {
  TickClock clock{};
  takeTicks(clock, 1000);
  EXPECT_EQ(takeTicks(clock, 1100).count, 6);
  EXPECT_EQ(takeTicks(clock, 1100).count, 0);
  EXPECT_EQ(takeTicks(clock, 1090).count, 0);
  EXPECT_EQ(takeTicks(clock, 1116).count, 1);
}

// After a stall only the latest second's ticks are taken, and the clock goes on from there.
TEST(TickClock, AfterAStallTheLatestSecondOfTicksIsTaken) {
  TickClock clock{};
  takeTicks(clock, 1000);
  const TicksDue due = takeTicks(clock, 31000);
  EXPECT_EQ(due.count, kMostTicksTaken);
  EXPECT_EQ(due.first + due.count - 1, tickAtOrBefore(31000));
  EXPECT_EQ(takeTicks(clock, 31016).count, 1);
}

TEST(TickClock, ThePhaseRunsFromZeroOnATickTowardsTheNext) {
  EXPECT_EQ(tickPhase(0), 0.0f);
  EXPECT_EQ(tickPhase(16), 0.0f);                // tick 1
  EXPECT_FLOAT_EQ(tickPhase(8), 0.5f);           // halfway through 0 .. 16
  EXPECT_FLOAT_EQ(tickPhase(24), 8.0f / 17.0f);  // tick 1 at 16, tick 2 at 33
  for (uint32_t ms = 0; ms < 2000; ++ms) {
    ASSERT_GE(tickPhase(ms), 0.0f) << ms;
    ASSERT_LT(tickPhase(ms), 1.0f) << ms;
  }
}

}  // namespace
