// The fixed step's ticks on demo time, and how the show is paced.
#include "platform/tick_clock.h"

#include <cstdint>

namespace {

Pace pace = Pace::Ticks;

}  // namespace

uint32_t tickTimeMs(uint64_t tick) {
  return static_cast<uint32_t>(tick * 1000 / kTicksPerSecond);
}

// The rounding turns over exactly at a tick's time: 15 ms gives 959 / 1000 = 0, 16 ms gives 1019 /
// 1000 = 1.
uint64_t tickAtOrBefore(uint32_t ms) {
  // floor(k * 1000 / 60) <= ms exactly when k * 1000 < (ms + 1) * 60.
  return (uint64_t(ms) * kTicksPerSecond + kTicksPerSecond - 1) / 1000;
}

TicksDue takeTicks(TickClock& clock, uint32_t ms) {
  const uint64_t now = tickAtOrBefore(ms);
  // A repeated or earlier time takes nothing and keeps lastTick, so ticks resume only past it.
  if (!clock.started || now <= clock.lastTick) {
    if (!clock.started) clock.lastTick = now;
    clock.started = true;
    return {now, 0};
  }
  uint64_t first = clock.lastTick + 1;
  // With lastTick 10 and now 200, first moves from 11 to 141, leaving 60 ticks.
  if (now - first + 1 > uint64_t(kMostTicksTaken)) first = now + 1 - kMostTicksTaken;
  clock.lastTick = now;
  return {first, static_cast<int>(now - first + 1)};
}

float tickPhase(uint32_t ms) {
  const uint64_t tick = tickAtOrBefore(ms);
  const uint32_t from = tickTimeMs(tick);
  // Neighbouring ticks lie 16 or 17 ms apart, so the divisor is never zero: 20 ms gives 4 / 17.
  return static_cast<float>(ms - from) / static_cast<float>(tickTimeMs(tick + 1) - from);
}

void usePace(Pace chosen) { pace = chosen; }

Pace currentPace() { return pace; }
