// quartzmoth: plays the show, or renders it offline (see usageText()).
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "shell/offline.h"
#include "shell/options.h"
#include "shell/show.h"

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quartzmoth: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options.mode == RunMode::Help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (options.mode == RunMode::Version) {
    std::printf("quartzmoth %s\n", QUARTZMOTH_VERSION);
    return 0;
  }

  // Start-up: a heap ready for what the show builds, then (live) the window and its GL
  // context, then everything the show draws and plays.
  prepareStartupHeap();
  if (options.mode != RunMode::Live) return runOffline(options);
  DisplayOptions display;
  display.windowed = options.windowed;
  display.vsync = options.vsync;
  if (!openShowDisplay(display)) {
    showErrorMessage("Error opening OpenGL!");
    return 1;
  }
  initShow();

  // The loop: one frame per pass until Escape or the end of the show.
  runFrameLoop();

  // Shut-down: free what the show holds, give the desktop back.
  shutdownShow();
  closeShowDisplay();
  return 0;
}
