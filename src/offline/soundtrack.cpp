/*
 * Renders the show's sound to WAV bytes in memory, for a frame recording or as a file of its own.
 */
#include <cstdint>

#include "director/director.h"
#include "director/frame_clock.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "platform/console.h"
#include "platform/stop_signals.h"
#include "sound/soundtrack.h"
#include "sound/wav_file.h"

bool renderShowSoundtrack(int fps, std::vector<unsigned char>& wav, std::string& error) {
  // Both times are those of frames at this fps, so the music stops and the sound ends on the same
  // time grid as the pictures.
  const uint32_t stopMs = offlineFrameTime(firstFrameAfter(kMusicStopAfterMs, fps), fps);
  const uint32_t endMs = offlineFrameTime(countShowFrames(fps), fps);
  std::vector<int16_t> samples;
  if (!renderSoundtrack(stopMs, endMs, samples)) {
    error = "the module could not be loaded";
    return false;
  }
  wav = encodeWav(samples);
  return true;
}

int runSoundtrack(const OfflineOptions& options) {
  std::vector<unsigned char> wav;
  std::string error;
  if (!renderShowSoundtrack(options.fps, wav, error)) {
    reportError(error);
    return 1;
  }
  // A stop that came during rendering ends the run here, before options.path is touched.
  if (stopSignal() != 0) return stoppedExitCode();
  if (!replaceFile(options.path, wav, error)) {
    if (stopSignal() != 0) return stoppedExitCode();
    reportError(error);
    return 1;
  }
  return 0;
}
