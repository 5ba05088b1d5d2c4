// The clock and the random numbers without a window: the generator's sequence, the virtual clock.
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

TEST(PlatformRand, RepeatsTheGeneratorsSequenceFromSeedOne) {
  seedPlatformRand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(platformRand(), value);
}

TEST(PlatformClock, VirtualClockReadsWhatItWasSet) {
  useVirtualClock(0xFFFFFFF0u);
  EXPECT_EQ(readClockMs(), 0xFFFFFFF0u);
  setVirtualClock(0xFFFFFFF0u + 0x20u);  // wraps
  EXPECT_EQ(readClockMs(), 0x10u);
}

}  // namespace
