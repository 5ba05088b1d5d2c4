/*
 * Runs one offline mode from start to exit code. runOffline has checkTarget vet the target first,
 * so a hopeless run ends with 1 before a display opens. A soundtrack then returns early; the other
 * modes go through openOfflineShow, runMode and the shutdown calls in that order. The two format
 * predicates decide both which target check applies and whether broken pipes are ignored.
 */
#include "offline/offline.h"

#include <string>

#include "director/show_lifecycle.h"
#include "offline/ffmpeg_sink.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "offline/png_folder_sink.h"
#include "platform/console.h"
#include "platform/deadline.h"
#include "platform/display.h"
#include "platform/offline_display.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "sound/soundtrack.h"

namespace {

// Tests the mode as well, since recordFormat has a value in every mode and means something only
// for --record.
bool recordsVideo(const OfflineOptions& options) {
  return options.mode == OfflineMode::Record && options.recordFormat != RecordFormat::Frames;
}

bool encodesSoundtrack(const OfflineOptions& options) {
  return options.mode == OfflineMode::Soundtrack &&
         options.soundtrackFormat != SoundtrackFormat::Wav;
}

// Refuses, before any work, a target the run could never write.
bool checkTarget(const OfflineOptions& options, std::string& error) {
  std::string reason;
  switch (options.mode) {
    case OfflineMode::Trace:
      // A trace goes to standard output, so options.path plays no part here.
      if (!checkStandardOutput(reason)) {
        error = "cannot write the trace to standard output: " + reason;
        return false;
      }
      return true;
    case OfflineMode::Record:
      return recordsVideo(options) ? checkVideoTarget(options.path, error)
                                   : checkFrameFolder(options.path, error);
    case OfflineMode::Soundtrack:
      // WAV output passes without ffmpeg; the other formats need it on PATH as well as a writable
      // target.
      if (encodesSoundtrack(options) && !findOnPath("ffmpeg")) {
        error = "ffmpeg is not installed; install it, or write the soundtrack as .wav";
        return false;
      }
      return checkOutputTarget(options.path, error);
    default: return checkOutputTarget(options.path, error);
  }
}

bool openOfflineShow(const OfflineOptions& options) {
  startShowStartupWatch(true);
  // SDL reads these variables as it starts, so both must be set before openShowDisplay.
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
    // The startup watch ends on both ways out, here before the error is shown.
    stopStartupWatch();
    showErrorMessage(displayFailure().message.c_str());
    return false;
  }
  initOfflineShow();
  stopStartupWatch();
  return true;
}

int runMode(const OfflineOptions& options) {
  switch (options.mode) {
    case OfflineMode::Trace: return runTrace(options);
    case OfflineMode::Shot: return runShot(options);
    case OfflineMode::Record: return runRecord(options);
    // Soundtrack never gets this far, as runOffline returns its result before opening a show.
    default: return 0;
  }
}

}  // namespace

int runOffline(const OfflineOptions& options) {
  catchStopSignals();
  treatFileSizeLimitAsWriteError();
  std::string error;
  if (!checkTarget(options, error)) {
    reportError(error);
    return 1;
  }
  if (recordsVideo(options) || encodesSoundtrack(options)) ignoreBrokenPipes();
  if (options.mode == OfflineMode::Soundtrack) {
    useOfflineSoundOutput(true);
    return runSoundtrack(options);
  }
  if (!openOfflineShow(options)) return displayFailure().exitCode;
  // A stop signal during opening skips the mode, yet the show and display are still shut down
  // below.
  const int code = stopSignal() != 0 ? stoppedExitCode() : runMode(options);
  shutdownShow();
  closeShowDisplay();
  return code;
}
