/*
 * Seeks the show to the asked time, reads the picture back from the framebuffer and replaces the
 * output file with it as a PNG.
 */
#include <string>
#include <vector>

#include "director/seek.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "offline/png_file.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/framebuffer.h"
#include "platform/show_size.h"
#include "platform/stop_signals.h"

namespace {

bool stopSignalled() { return stopSignal() != 0; }

}  // namespace

int runShot(const OfflineOptions& options) {
  const SeekWatch watch = {stopSignalled, showSeekProgress};
  // The signal is looked at again because a stop may arrive just as the seek completes.
  if (!seekShow(options.shotMs, options.fps, watch) || stopSignal() != 0)
    return stoppedExitCode();
  const int width = showOutputWidth(), height = showOutputHeight();
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  readShowFramebuffer(pixels.data());
  std::vector<unsigned char> png;
  // Set beforehand because encodePng gives no reason; a failing replaceFile puts its own in place.
  std::string error = "cannot encode the picture";
  if (!encodePng(width, height, pixels.data(), png) || !replaceFile(options.path, png, error)) {
    if (stopSignal() != 0) return stoppedExitCode();
    reportError(error);
    return 1;
  }
  return 0;
}
