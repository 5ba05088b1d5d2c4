// The player's keys while the show plays: seeking, pausing and the volume. A seek key only names the
// moment; the frame loop brings the show there (restartShowAt in show.h): the show as an
// offline run at the frame rate leaves it at the new moment, the music re-seeked to it, the
// clock reading on from it.
//
//   foldLiveKeys(keys, nowMs)
//                        what the keys pressed since the last frame add up to, from demo time
//                        nowMs: Left and Right step 5 s back and on, Page Down and Page Up
//                        30 s, Home starts the sum again from 0; the steps are added, then the
//                        target is held within 0 .. kShowEndAfterMs, so a flood of seek keys
//                        is one seek. Spaces toggle the pause once if their number is odd. Any
//                        other key counts for nothing.
//   obeyLiveKeys(keys)   acts on foldLiveKeys(keys, demo time now): a pause toggle pauses
//                        (picture, clock and music) or resumes; and on foldVolumeKeys: the
//                        music plays at the new volume (silent when muted) on the sound
//                        device. Returns what the frame loop must do: nothing, or seek to
//                        seekMs (paused, the seek shows the new moment and stays paused),
//                        and whether the pause or the volume changed. Escape is the frame
//                        loop's.
//   foldVolumeKeys(keys, volume)
//                        the volume after the keys, taken in order: M mutes or unmutes; the
//                        volume keys (volumeKeyRows) step it by kVolumeStepPercent, held
//                        within 0 .. 100, and unmute it. Any other key changes nothing.
//   setLiveVolume(percent)  the volume at start (--volume), not muted; kept over the passes
//                        of --loop.
//   liveVolume()         the volume now.
//   livePaused()         whether the show is paused.
//   volumeKeyRows()      the volume keys, the steps down first, each with the name --help
//                        gives it.
//   seekKeyRows()        the seek keys, each step back listed just before the same step on
//                        (--help names them in pairs from this table).
//   resetLiveControls()  the start of a pass: playing, not paused, the clock running live
//                        even if the previous pass ended paused; the pass's music starts
//                        with it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

// A key that seeks.
struct SeekKey {
  uint32_t key;      // key code
  const char* name;  // as --help names it: "Page Down"
  int32_t stepMs;    // demo ms added to the sum so far, whole seconds; ignored from the start
  bool toStart;      // the sum starts again from demo time 0
};

// A key that steps the volume.
struct VolumeKey {
  uint32_t key;      // key code
  const char* name;  // as --help names it: "Keypad -"
  int step;          // -1 down, +1 up, kVolumeStepPercent each
};

constexpr int kVolumeStepPercent = 10;

struct Volume {
  int percent = 100;   // 0..100, what the music plays at when not muted
  bool muted = false;  // silent, percent kept for the unmute
};

// What the keys pressed since the last frame add up to.
struct KeyFold {
  bool seek = false;         // a seek key was among them
  uint32_t seekMs = 0;       // where they lead, demo ms 0..kShowEndAfterMs
  bool togglePause = false;  // an odd number of Spaces
};

// What the keys ask of the frame loop.
struct LiveAction {
  bool seek = false;           // bring the show to seekMs, keeping livePaused()
  uint32_t seekMs = 0;         // demo ms, 0..kShowEndAfterMs
  bool pauseChanged = false;   // the show was paused or resumed
  bool volumeChanged = false;  // a volume key or M was pressed
};

KeyFold foldLiveKeys(const std::vector<uint32_t>& keys, uint32_t nowMs);
LiveAction obeyLiveKeys(const std::vector<uint32_t>& keys);
Volume foldVolumeKeys(const std::vector<uint32_t>& keys, Volume volume);
void setLiveVolume(int percent);
Volume liveVolume();
bool livePaused();
std::span<const VolumeKey> volumeKeyRows();
std::span<const SeekKey> seekKeyRows();
void resetLiveControls();
