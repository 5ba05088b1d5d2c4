#include "offline/offline.h"

#include <string>

#include "offline/console.h"
#include "offline/ffmpeg_sink.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "offline/png_folder_sink.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "shell/show.h"
#include "sound/soundtrack.h"

namespace {

bool recordsVideo(const Options& options) {
  return options.mode == RunMode::Record && options.recordFormat != RecordFormat::Frames;
}

// Refuses, before any work, a target the run could never write.
bool checkTarget(const Options& options, std::string& error) {
  std::string reason;
  switch (options.mode) {
    case RunMode::Trace:
      if (!checkStandardOutput(reason)) {
        error = "cannot write the trace to standard output: " + reason;
        return false;
      }
      return true;
    case RunMode::Record:
      return recordsVideo(options) ? checkVideoTarget(options.path, error)
                                   : checkFrameFolder(options.path, error);
    default: return checkOutputTarget(options.path, error);
  }
}

bool openOfflineShow(const Options& options) {
  setEnvironment("SDL_VIDEODRIVER", offlineVideoDriver());
  // SDL leaves Ctrl-C and SIGTERM to this program's own handlers.
  setEnvironment("SDL_NO_SIGNAL_HANDLERS", "1");
  DisplayOptions display;
  display.offline = true;
  display.messageBoxes = false;
  display.width = options.width;
  display.height = options.height;
  display.samples = options.aa;
  if (!openShowDisplay(display)) {
    showErrorMessage(displayFailure().message.c_str());
    return false;
  }
  useOfflineSoundOutput(true);
  useVirtualClock(0);
  initShow();
  return true;
}

int runMode(const Options& options) {
  switch (options.mode) {
    case RunMode::Trace: return runTrace(options);
    case RunMode::Shot: return runShot(options);
    case RunMode::Record: return runRecord(options);
    default: return 0;
  }
}

}  // namespace

int runOffline(const Options& options) {
  catchStopSignals();
  treatFileSizeLimitAsWriteError();
  std::string error;
  if (!checkTarget(options, error)) {
    reportError(error);
    return 1;
  }
  if (recordsVideo(options)) ignoreBrokenPipes();
  if (options.mode == RunMode::Soundtrack) {
    useOfflineSoundOutput(true);
    return runSoundtrack(options);
  }
  if (!openOfflineShow(options)) return displayFailure().exitCode;
  const int code = stopSignal() != 0 ? stoppedExitCode() : runMode(options);
  shutdownShow();
  closeShowDisplay();
  return code;
}
