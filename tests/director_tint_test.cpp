// The tint's level on its own tick clock.
#include <gtest/gtest.h>

#include "director/tint.h"
#include "platform/clock.h"

namespace {

class TintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetTint();
    now = 1000;
    useVirtualClock(now);
    decayTint();  // takes the tick clock
  }
  // Lets ms pass, then one decay call.
  void tickAfter(uint32_t ms) {
    now += ms;
    setVirtualClock(now);
    decayTint();
  }
  uint32_t now = 0;
};

TEST_F(TintTest, NothingShowsBeforeTheFirstCue) {
  tickAfter(10);
  EXPECT_EQ(tintAlpha(), 0.0f);
}

TEST_F(TintTest, AFlashAtRate007IsVisibleForFourteenTicks) {
  setTint(0.6f, 0.6f, 0.9f, 0.07f);
  int visibleTicks = 0;
  for (int tick = 0; tick < 20; ++tick) {
    tickAfter(16);
    if (tintAlpha() > 0.0f) ++visibleTicks;
  }
  EXPECT_EQ(visibleTicks, 14);
}

TEST_F(TintTest, FramesUnderFourMillisecondsDoNotTick) {
  setTint(1, 1, 1, 0.1f);
  for (int frame = 0; frame < 10; ++frame) tickAfter(3);  // never more than 3 ms apart
  // Ticks happen only once 4 ms have passed since the last tick: every second frame here.
  EXPECT_NEAR(tintAlpha(), 0.5f, 1e-5);
  resetTint();
  useVirtualClock(now);
  decayTint();
  setTint(1, 1, 1, 0.1f);
  tickAfter(3);
  EXPECT_FLOAT_EQ(tintAlpha(), 1.0f);
  tickAfter(1);
  EXPECT_NEAR(tintAlpha(), 0.9f, 1e-5);
}

TEST_F(TintTest, RateOneInATickingFrameDrawsNothing) {
  setTint(0, 0, 0, -0.1f);
  for (int tick = 0; tick < 12; ++tick) tickAfter(20);
  EXPECT_FLOAT_EQ(tintAlpha(), 1.0f);  // the fade to black covers the picture
  setTint(1, 1, 1, 1.0f);
  tickAfter(20);
  EXPECT_EQ(tintAlpha(), 0.0f);
}

TEST_F(TintTest, AFadeInReachesFullCoverAndStays) {
  setTint(0, 0, 0, -0.01f);
  int ticks = 0;
  while (tintAlpha() < 1.0f && ticks < 200) {
    tickAfter(16);
    ++ticks;
  }
  EXPECT_GE(ticks, 99);
  EXPECT_LE(ticks, 101);
  tickAfter(16);
  EXPECT_FLOAT_EQ(tintAlpha(), 1.0f);
}

}  // namespace
