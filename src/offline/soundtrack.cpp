#include <cstddef>
#include <cstdint>
#include <vector>

#include "director/director.h"
#include "director/frame_clock.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "platform/console.h"
#include "platform/stop_signals.h"
#include "sound/soundtrack.h"
#include "sound/wav_file.h"

bool renderShowSoundtrack(int fps, const WriteBytes& write, std::string& error) {
  const uint32_t stopMs = offlineFrameTime(firstFrameAfter(kMusicStopAfterMs, fps), fps);
  const uint32_t endMs = offlineFrameTime(countShowFrames(fps), fps);
  const std::vector<unsigned char> header = wavHeader(soundtrackSamples(endMs));
  if (!write(header.data(), header.size(), error)) return false;
  std::vector<unsigned char> bytes;
  bool written = true;
  const bool rendered = renderSoundtrack(stopMs, endMs, [&](const int16_t* samples, size_t count) {
    bytes.clear();
    appendWavSamples(samples, count, bytes);
    written = write(bytes.data(), bytes.size(), error);
    return written;
  });
  if (rendered || !written) return rendered;
  error = "the module could not be loaded";
  return false;
}

int runSoundtrack(const OfflineOptions& options) {
  OutputFile file;
  std::string error;
  const bool written = beginOutputFile(options.path, file, error) &&
                       renderShowSoundtrack(
                           options.fps,
                           [&](const unsigned char* bytes, size_t size, std::string& writeError) {
                             return writeOutputBytes(file, bytes, size, writeError);
                           },
                           error) &&
                       commitOutputFile(file, error);
  if (written) return 0;
  discardOutputFile(file);
  if (stopSignal() != 0) return stoppedExitCode();
  reportError(error);
  return 1;
}
