/*
 * Prints the director's and the music's state to standard output, one line per frame. Frames are
 * stepped through in order from 0 until the show ends, the asked time is passed, a write fails or
 * a stop signal arrives.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "director/director.h"
#include "director/seek.h"
#include "director/tint.h"
#include "offline/modes.h"
#include "platform/console.h"
#include "platform/stop_signals.h"
#include "sound/soundtrack.h"

namespace {

bool printTraceLine(uint64_t frame) {
  const DirectorState state = directorState();
  const MusicStatus music = musicStatus();
  const char* musicText = music == MusicPlaying   ? "playing"
                          : music == MusicStopped ? "stopped"
                                                  : "none";
  // Scene 0 has no local time to show, so a dash stands in its place.
  const std::string local = state.sceneId == 0 ? "-" : std::to_string(state.localMs);
  return std::printf("frame=%llu t=%u scene=%d local=%s tint=%.3f overlay=%d released=%d "
                     "music=%s\n",
                     static_cast<unsigned long long>(frame), state.demoMs, state.sceneId,
                     local.c_str(), state.tintAlpha, state.overlayId, state.releaseCount,
                     musicText) >= 0;
}

}  // namespace

// The trace reads only the director's state: no frame needs drawing.
int runTrace(const OfflineOptions& options) {
  bool written = true;
  for (uint64_t frame = 0; !showFinished() && written && stopSignal() == 0; ++frame) {
    skipOfflineFrame(frame, options.fps);
    written = printTraceLine(frame);
    // Tested after printing, so the first frame later than untilMs is still the last line of the
    // trace.
    if (options.hasUntil && directorState().demoMs > options.untilMs) break;
  }
  // Output is buffered, so a full disk may only show up at this flush.
  if (written) written = std::fflush(stdout) == 0;
  if (stopSignal() != 0) return stoppedExitCode();
  if (!written) {
    reportError(std::string("cannot write the trace to standard output: ") + std::strerror(errno));
    return 1;
  }
  return 0;
}
