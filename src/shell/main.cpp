// quartzmoth: plays the show, or renders it offline (see usageText()).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "director/show_lifecycle.h"
#include "offline/offline.h"
#include "platform/deadline.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/heap.h"
#include "platform/message_line.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "shell/options.h"
#include "shell/show.h"

namespace {

// How long giving the desktop back may take once the show has ended for good.
constexpr uint32_t kShutdownMs = 5000;

// Writes text to standard output, all of it or a message saying why not.
bool printToStdout(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "quartzmoth: cannot write to standard output: %s\n", std::strerror(errno));
  return false;
}

// The offline run the options ask for; the mode is one of the offline ones.
OfflineOptions offlineOptionsOf(const Options& options) {
  OfflineOptions offline;
  switch (options.mode) {
    case RunMode::Record: offline.mode = OfflineMode::Record; break;
    case RunMode::Shot: offline.mode = OfflineMode::Shot; break;
    case RunMode::Soundtrack: offline.mode = OfflineMode::Soundtrack; break;
    default: offline.mode = OfflineMode::Trace; break;
  }
  offline.fps = options.fps;
  offline.path = options.path;
  offline.recordFormat = options.recordFormat;
  offline.shotMs = options.shotMs;
  offline.hasUntil = options.hasUntil;
  offline.untilMs = options.untilMs;
  return offline;
}

}  // namespace

int main(int argc, char** argv) {
  keepStandardStreamsOpen();
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quartzmoth: %s (see --help)\n", oneLine(error).c_str());
    return 2;
  }
  if (options.mode == RunMode::Help) return printToStdout(usageText()) ? 0 : 1;
  if (options.mode == RunMode::Version)
    return printToStdout("quartzmoth " QUARTZMOTH_VERSION "\n") ? 0 : 1;

  // Start-up: a heap ready for what the show builds, then (live) the window and its GL
  // context, then everything the show draws and plays.
  prepareStartupHeap();
  if (options.mode != RunMode::Live) return runOffline(offlineOptionsOf(options));

  // A stop signal ends the show as closing its window does, and the run with its code.
  catchStopSignals();
  // The window and its GL context; with --from it stays hidden until the show reaches MS.
  DisplayOptions display;
  display.windowed = options.windowed;
  display.vsync = options.vsync;
  display.hidden = options.hasFrom;
  if (!openShowDisplay(display)) {
    showErrorMessage("Error opening OpenGL!");
    return 1;
  }

  // Each pass: start-up, frames until Escape or the end of the show, shut-down. With --loop
  // the next pass starts afresh, as if the program had been started again: a new GL context,
  // the director and the random numbers back at their start.
  for (bool firstPass = true;; firstPass = false) {
    if (!firstPass) {
      if (!renewShowContext()) {
        showErrorMessage("Error opening OpenGL!");
        closeShowDisplay();
        return 1;
      }
      resetShowState();
    }
    if (firstPass && options.hasFrom) initShowFrom(options.fromMs, options.fps);
    else initShow();
    if (!runFrameLoop(options.fps)) {
      closeShowDisplay();
      return 1;
    }
    const bool again = options.loop && lastKeyCode() != kEscapeKey;
    // The show has ended: a display that stops answering now cannot keep the program.
    if (!again) startDeadline(kShutdownMs, 0, nullptr);
    shutdownShow();
    if (!again) break;
  }

  // Give the desktop back.
  closeShowDisplay();
  stopDeadline();
  return stopSignal() != 0 ? 128 + stopSignal() : 0;
}
