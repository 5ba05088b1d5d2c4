// Seek and pause keys while the show plays.
#include "shell/live_controls.h"

#include <cstdint>

#include "director/director.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "sound/soundtrack.h"

namespace {

struct SeekKey {
  uint32_t key;    // key code
  int32_t stepMs;  // demo ms added to the time now; ignored from the start
  bool toStart;    // goes to demo time 0
};

const SeekKey seekKeys[] = {
    {kKeyLeft, -5000, false},       // 5 s back
    {kKeyRight, 5000, false},       // 5 s on
    {kKeyPageDown, -30000, false},  // 30 s back
    {kKeyPageUp, 30000, false},     // 30 s on
    {kKeyHome, 0, true},            // the start
};

struct LiveControls {
  bool paused;  // the clock stands still, the music is cued, no frame is drawn
};
LiveControls controls;

// The picture holds, the clock stands at the time now, the music falls silent; or the
// other way round, the music from the time the clock stands at.
void togglePause() {
  if (controls.paused) {
    playCuedMusicFrom(demoTimeNow());
    continueLiveClock();
  } else {
    useVirtualClock(readClockMs());
    pauseMusic();
  }
  controls.paused = !controls.paused;
}

uint32_t seekTarget(const SeekKey& seek) {
  if (seek.toStart) return 0;
  const int64_t target = int64_t(demoTimeNow()) + seek.stepMs;
  if (target < 0) return 0;
  return target > kShowEndAfterMs ? kShowEndAfterMs : uint32_t(target);
}

}  // namespace

LiveAction obeyLiveKey() {
  const uint32_t key = lastKeyCode();
  if (key == kKeySpace) {
    setLastKeyCode(0);
    togglePause();
    return LiveAction{};
  }
  for (const SeekKey& seek : seekKeys) {
    if (key != seek.key) continue;
    setLastKeyCode(0);
    return LiveAction{true, seekTarget(seek)};
  }
  return LiveAction{};
}

bool livePaused() { return controls.paused; }

void resetLiveControls() { controls = LiveControls{}; }
