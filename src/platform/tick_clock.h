// The fixed step: what the show moves a step at a time (the tint's level, the caption slides,
// the ball column room's ghost) moves on ticks of demo time, 60 a second, however often the
// show is drawn; or, paced by frames, at most a step a frame as the show first ran.
//
// Tick k falls at demo time floor(k * 1000 / 60) ms, the time an offline run at 60 frames a
// second gives its frame k, so at 60 frames a second every frame takes exactly one tick, at
// its own time. A clock starts on a tick at or before the time of its first reading and
// takes no step there; each later reading takes every tick after its last one up to the time
// read, oldest first, at most kMostTicksTaken of them: after a stall (the program stopped, the
// machine suspended) only the latest second of steps is taken, the older ones are dropped.
// Offline frames lie at most a second apart (1 frame a second at least), so offline runs and
// seeks take every tick.
//
//   tickTimeMs(k)        demo time of tick k: floor(k * 1000 / 60).
//   tickAtOrBefore(ms)   the latest tick whose time is at or before ms.
//   takeTicks(clock, ms) the ticks due at demo time ms: none on the clock's first reading
//                        (it starts there), later those after its last tick up to ms.
//   tickPhase(ms)        how far ms lies from its tick to the next, 0 <= phase < 1: a frame
//                        between two ticks draws what moves by steps that far on toward
//                        its next step. 0 exactly on a tick.
//   usePace(pace)        how the show is paced from now on (the default: Pace::Ticks).
//   currentPace()        as set.
#pragma once
#include <cstdint>

constexpr int kTicksPerSecond = 60;
constexpr int kMostTicksTaken = kTicksPerSecond;  // ticks a reading takes at most: one second

enum class Pace {
  Ticks,   // 60 ticks a second of demo time, frames between them interpolated
  Frames,  // a step in a frame 4 ms (tint) or 6 ms (captions) after the last, as first made
};

struct TickClock {
  uint64_t lastTick;  // the latest tick taken, or the one the clock started on
  bool started;       // the first reading has been made
};

struct TicksDue {
  uint64_t first;  // the oldest tick due; the others follow it one by one
  int count;       // 0 .. kMostTicksTaken
};

uint32_t tickTimeMs(uint64_t tick);
uint64_t tickAtOrBefore(uint32_t ms);
TicksDue takeTicks(TickClock& clock, uint32_t ms);
float tickPhase(uint32_t ms);
void usePace(Pace pace);
Pace currentPace();
