/*
 * Progress and errors share stderr: both progress functions start with a carriage return to
 * overwrite the same line, and one flag remembers whether that line still needs its newline before
 * an error is written.
 */
#include "platform/console.h"

#include <cstdio>

#include "platform/message_line.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"

namespace {

struct Console {
  bool progressLineOpen;  // the progress bar is on stderr without its line ended
};
Console console;

}  // namespace

void showProgress(uint64_t frame, uint64_t total) {
  const int width = 40;
  // The division needs total above 0, and frame must not pass total: 30 of 120 gives 10 filled and
  // 30 dotted cells, 25%.
  const int filled = int(frame * width / total);
  std::fprintf(stderr, "\r[%.*s%.*s] %3d%% frame %llu/%llu", filled,
               "########################################", width - filled,
               "........................................", int(frame * 100 / total),
               static_cast<unsigned long long>(frame), static_cast<unsigned long long>(total));
  console.progressLineOpen = frame != total;
  if (frame == total) std::fputc('\n', stderr);
}

void showSeekProgress(uint32_t ms, int percent) {
  if (!errorOutputIsTerminal()) return;
  std::fprintf(stderr, "\rquartzmoth: seeking to %u ms: %3d%%", ms, percent);
  console.progressLineOpen = percent < 100;
  if (percent >= 100) std::fputc('\n', stderr);
}

void reportError(const std::string& message) {
  if (console.progressLineOpen) std::fputc('\n', stderr);
  console.progressLineOpen = false;
  std::fprintf(stderr, "quartzmoth: %s\n", oneLine(message).c_str());
}

int stoppedExitCode() {
  reportError("interrupted");
  // The shell convention for death by signal: SIGINT, 2, gives 130.
  return 128 + stopSignal();
}
