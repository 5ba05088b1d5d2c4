// The live clock going on from the virtual one, read against SDL's ticks in the headless
// window's process.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

#include "platform/clock.h"
#include "support/headless_gl.h"

namespace {

TEST(LiveClock, ReadsOnFromTheVirtualClock) {
  openHeadlessGL();
  for (uint32_t virtualMs : {0u, 46050u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(virtualMs);
    useVirtualClock(virtualMs);
    const uint64_t before = SDL_GetTicks64();
    continueLiveClock();
    const uint64_t switched = SDL_GetTicks64();
    SDL_Delay(40);
    const uint64_t readFrom = SDL_GetTicks64();
    const uint32_t elapsed = readClockMs() - virtualMs;  // wraps like demo time
    const uint64_t readTo = SDL_GetTicks64();
    EXPECT_GE(elapsed, readFrom - switched);
    EXPECT_LE(elapsed, readTo - before);
    EXPECT_GE(elapsed, 40u);
  }
  useVirtualClock(0);
}

}  // namespace
