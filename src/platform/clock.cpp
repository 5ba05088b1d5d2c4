// The show's clock on SDL's millisecond ticks, and the C library's random number generator.
#include "platform/clock.h"

#include <SDL.h>

#include <cstdint>

namespace {

struct Clock {
  bool isVirtual = false;
  uint32_t virtualMs = 0;
  uint32_t liveOffsetMs = 0;  // added to the system clock, wrapping
  uint32_t randState = 1;     // the generator starts from seed 1 in every run
};

Clock clock;

}  // namespace

uint32_t readClockMs() {
  if (clock.isVirtual) return clock.virtualMs;
  return static_cast<uint32_t>(SDL_GetTicks64()) + clock.liveOffsetMs;
}

void useVirtualClock(uint32_t ms) {
  clock.isVirtual = true;
  clock.virtualMs = ms;
}

void setVirtualClock(uint32_t ms) { clock.virtualMs = ms; }

void continueLiveClock() {
  clock.liveOffsetMs = clock.virtualMs - static_cast<uint32_t>(SDL_GetTicks64());
  clock.isVirtual = false;
}

void holdLiveClockBack(uint32_t ms) { clock.liveOffsetMs -= ms; }

int platformRand() {
  clock.randState = clock.randState * 214013u + 2531011u;
  return static_cast<int>((clock.randState >> 16) & 0x7FFF);
}

void seedPlatformRand(uint32_t seed) { clock.randState = seed; }
