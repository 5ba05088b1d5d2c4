// Seek, pause and volume keys while the show plays.
#include "shell/live_controls.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "director/director.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "sound/module_player.h"
#include "sound/soundtrack.h"

namespace {

const SeekKey seekKeys[] = {
    {kKeyLeft, "Left", -5000, false},            // 5 s back
    {kKeyRight, "Right", 5000, false},           // 5 s on
    {kKeyPageDown, "Page Down", -30000, false},  // 30 s back
    {kKeyPageUp, "Page Up", 30000, false},       // 30 s on
    {kKeyHome, "Home", 0, true},                 // the start
};

const VolumeKey volumeKeys[] = {
    {kKey9, "9", -1},                   // down
    {kKeyMinus, "-", -1},               // down
    {kKeyKeypadMinus, "Keypad -", -1},  // down
    {kKey0, "0", +1},                   // up
    {kKeyPlus, "+", +1},                // up, where + has a key of its own
    {kKeyEquals, "=", +1},              // up: the key + shares on many keyboards
    {kKeyKeypadPlus, "Keypad +", +1},   // up
};

// The volume outlives a pass: --loop keeps what the viewer chose.
Volume volume;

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

}  // namespace

KeyFold foldLiveKeys(const std::vector<uint32_t>& keys, uint32_t nowMs) {
  KeyFold fold;
  int64_t target = nowMs;
  for (uint32_t key : keys) {
    if (key == kKeySpace) fold.togglePause = !fold.togglePause;
    for (const SeekKey& seek : seekKeys) {
      if (key != seek.key) continue;
      fold.seek = true;
      target = seek.toStart ? 0 : target + seek.stepMs;
    }
  }
  if (target < 0) target = 0;
  fold.seekMs = target > kShowEndAfterMs ? kShowEndAfterMs : uint32_t(target);
  return fold;
}

Volume foldVolumeKeys(const std::vector<uint32_t>& keys, Volume now) {
  for (uint32_t key : keys) {
    if (key == kKeyM) now.muted = !now.muted;
    for (const VolumeKey& step : volumeKeys) {
      if (key != step.key) continue;
      now.percent = std::clamp(now.percent + step.step * kVolumeStepPercent, 0, 100);
      now.muted = false;
    }
  }
  return now;
}

void setLiveVolume(int percent) {
  volume = Volume{std::clamp(percent, 0, 100), false};
  setPlayerVolume(volume.percent);
}

Volume liveVolume() { return volume; }

LiveAction obeyLiveKeys(const std::vector<uint32_t>& keys) {
  const KeyFold fold = foldLiveKeys(keys, demoTimeNow());
  if (fold.togglePause) togglePause();
  bool volumeKey = false;
  for (uint32_t key : keys) {
    volumeKey = volumeKey || key == kKeyM;
    for (const VolumeKey& step : volumeKeys) volumeKey = volumeKey || key == step.key;
  }
  volume = foldVolumeKeys(keys, volume);
  if (volumeKey) setPlayerVolume(volume.muted ? 0 : volume.percent);
  return LiveAction{fold.seek, fold.seekMs, fold.togglePause, volumeKey};
}

bool livePaused() { return controls.paused; }

std::span<const SeekKey> seekKeyRows() { return seekKeys; }

std::span<const VolumeKey> volumeKeyRows() { return volumeKeys; }

// A pause stopped the clock (the virtual clock stands at the moment paused); a new pass plays
// from its start, so the clock runs live again, from where it stood (the director counts demo
// time from its first frame).
void resetLiveControls() {
  if (controls.paused) continueLiveClock();
  controls = LiveControls{};
}
