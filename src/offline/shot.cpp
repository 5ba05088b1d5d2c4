#include <string>
#include <vector>

#include "director/director.h"
#include "offline/console.h"
#include "offline/frame_clock.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "offline/png_file.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

int runShot(const Options& options) {
  for (uint64_t frame = 0; !showFinished() && stopSignal() == 0; ++frame) {
    renderOfflineFrame(frame, options.fps);
    if (offlineFrameTime(frame + 1, options.fps) > options.shotMs) break;
  }
  if (stopSignal() != 0) return stoppedExitCode();
  std::vector<unsigned char> pixels(kShowWidth * kShowHeight * 4);
  readShowFramebuffer(pixels.data());
  std::vector<unsigned char> png;
  std::string error = "cannot encode the picture";
  if (!encodePng(kShowWidth, kShowHeight, pixels.data(), png) ||
      !replaceFile(options.path, png, error)) {
    if (stopSignal() != 0) return stoppedExitCode();
    reportError(error);
    return 1;
  }
  return 0;
}
