// quartzmoth: plays the show, or renders it offline (see usageText()).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "director/show_lifecycle.h"
#include "offline/offline.h"
#include "platform/console.h"
#include "platform/deadline.h"
#include "platform/display.h"
#include "platform/display_connection.h"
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
// How long a start-up may take up to its first frame: a driver that deadlocks there (as
// under a tight memory limit) must not leave a black window for ever.
constexpr uint32_t kStartupMs = 30000;
constexpr const char* kStartupTooLong = "quartzmoth: the show did not start within 30 s";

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
  offline.width = options.width;
  offline.height = options.height;
  offline.aa = options.aa;
  return offline;
}

}  // namespace

int main(int argc, char** argv) try {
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
  // Without --size it draws at the window's own pixels; --size alone keeps N 1.
  DisplayOptions display;
  display.windowed = options.windowed;
  display.vsync = options.vsync;
  display.hidden = options.hasFrom;
  display.width = options.hasSize ? options.width : 0;
  display.height = options.hasSize ? options.height : 0;
  display.samples = options.hasAa ? options.aa : options.hasSize ? 1 : 0;
  // A display that refuses the window or context ends it as any failure to open does; one
  // that cuts the show off later (its window killed, the server gone) with a line of its own.
  watchDisplayConnection("Error opening OpenGL!");
  startStartupWatch(kStartupMs, kStartupTooLong);
  if (!openShowDisplay(display)) {
    stopStartupWatch();
    showErrorMessage(displayFailure().message.c_str());
    return displayFailure().exitCode;
  }
  watchDisplayConnection("quartzmoth: the display closed the connection");

  // Each pass: start-up, frames until Escape or the end of the show, shut-down. With --loop
  // the next pass starts afresh, as if the program had been started again: a new GL context,
  // the director and the random numbers back at their start.
  for (bool firstPass = true;; firstPass = false) {
    if (!firstPass) {
      startStartupWatch(kStartupMs, kStartupTooLong);
      if (!renewShowContext()) {
        stopStartupWatch();
        showErrorMessage(displayFailure().message.c_str());
        closeShowDisplay();
        return displayFailure().exitCode;
      }
      resetShowState();
    }
    if (firstPass && options.hasFrom) initShowFrom(options.fromMs, options.fps);
    else initShow();
    stopStartupWatch();  // the loading caption, the first frame, is on screen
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
} catch (const std::bad_alloc&) {
  // Memory ran out, or (below) a thread could not start: an ordinary failure, with nothing
  // left of what the run wrote.
  removeRunFiles();
  reportError("out of memory");
  return 1;
} catch (const std::system_error& failure) {
  removeRunFiles();
  reportError(std::string("cannot start a thread: ") + failure.code().message());
  return 1;
}
