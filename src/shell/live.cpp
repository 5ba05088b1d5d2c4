#include "shell/live.h"

#include <cstdint>

#include "director/show_lifecycle.h"
#include "gfx/program_icon.h"
#include "platform/deadline.h"
#include "platform/display.h"
#include "platform/display_connection.h"
#include "platform/events.h"
#include "platform/stop_signals.h"
#include "shell/live_controls.h"
#include "shell/show.h"

namespace {

// How long giving the desktop back may take once the show has ended for good.
constexpr uint32_t kShutdownMs = 5000;
constexpr int kWindowIconSize = 64;  // pixels each way

// The window XScreenSaver gives its screen savers to draw in: XSCREENSAVER_WINDOW, an X
// window id in decimal or 0x hex. 0 when none is given or it is no such number.
uintptr_t screensaverHostWindow() {
  const char* given = std::getenv("XSCREENSAVER_WINDOW");
  if (given == nullptr) return 0;
  const std::string text = given;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.size() > 16 ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
    return 0;
  return uintptr_t(std::stoull(digits, nullptr, hex ? 16 : 10));
}

// The window and its GL context; with --from it stays hidden until the show reaches MS.
// Without --size it draws at the window's own pixels; --size alone keeps N 1.
DisplayOptions displayOptionsOf(const Options& options) {
  DisplayOptions display;
  display.windowed = options.windowed && !options.screensaver;
  if (options.screensaver)
    display.foreignWindow = options.previewWindow != 0 ? options.previewWindow
                                                       : screensaverHostWindow();
  display.vsync = options.vsync;
  display.hidden = options.hasFrom;
  display.width = options.hasSize ? options.offline.width : 0;
  display.height = options.hasSize ? options.offline.height : 0;
  display.samples = options.hasAa ? options.offline.aa : options.hasSize ? 1 : 0;
  // The program's icon on the window, at a size every window manager shows well.
  static const std::vector<uint8_t> icon = drawProgramIcon(kWindowIconSize);
  display.icon = icon.empty() ? nullptr : icon.data();
  display.iconSize = kWindowIconSize;
  return display;
}

}  // namespace

int runLive(const Options& options) {
  // A stop signal ends the show as closing its window does, and the run with its code.
  catchStopSignals();
  // A display that refuses the window or context ends it as any failure to open does; one
  // that cuts the show off later (its window killed, the server gone) with a line of its own.
  watchDisplayConnection(kOpenGLFailed);
  startShowStartupWatch(false);
  if (!openShowDisplay(displayOptionsOf(options))) {
    stopStartupWatch();
    showErrorMessage(displayFailure().message.c_str());
    return displayFailure().exitCode;
  }
  watchDisplayConnection("quartzmoth: the display closed the connection");

  // A screen saver is silent unless asked to sound, and ends at any sign of someone there.
  setLiveVolume(options.screensaver && !options.hasVolume ? 0 : options.volumePercent);
  if (options.screensaver) endShowOnAnyInput();

  // Each pass: start-up, frames until Escape or the end of the show, shut-down. With --loop
  // (and as a screen saver) the next pass starts afresh, as if the program had been started
  // again: a new GL context, the director and the random numbers back at their start.
  const int fps = options.offline.fps;
  for (bool firstPass = true;; firstPass = false) {
    if (!firstPass) {
      startShowStartupWatch(false);
      if (!renewShowContext()) {
        stopStartupWatch();
        showErrorMessage(displayFailure().message.c_str());
        closeShowDisplay();
        return displayFailure().exitCode;
      }
      resetShowState();
    }
    if (firstPass && options.hasFrom) initShowFrom(options.fromMs, fps);
    else initShow();
    stopStartupWatch();  // the loading caption, the first frame, is on screen
    if (!runFrameLoop(fps)) {
      closeShowDisplay();
      return 1;
    }
    const bool again = (options.loop || options.screensaver) && lastKeyCode() != kEscapeKey;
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
