#include "platform/console.h"

#include <chrono>
#include <cstdio>

#include "platform/message_line.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"

namespace {

struct Console {
  bool progressLineOpen;  // the progress bar is on stderr without its line ended
  std::chrono::steady_clock::time_point progressStart;  // when frame 1 of the run was shown
};
Console console;

}  // namespace

std::string timeLeftText(uint64_t elapsedMs, uint64_t frame, uint64_t total) {
  if (frame <= 1 || frame >= total || elapsedMs < 1000) return "";
  const uint64_t seconds = (elapsedMs * (total - frame) / (frame - 1) + 999) / 1000;
  char text[48];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, ", %llu:%02llu:%02llu left",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60));
  else
    std::snprintf(text, sizeof text, ", %llu:%02llu left",
                  static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
  return text;
}

void showProgress(uint64_t frame, uint64_t total) {
  const auto now = std::chrono::steady_clock::now();
  if (frame <= 1) console.progressStart = now;
  const uint64_t elapsedMs = uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(now - console.progressStart).count());
  const int width = 40;
  const int filled = int(frame * width / total);
  // Spaces after the text cover what a longer line before it left.
  std::fprintf(stderr, "\r[%.*s%.*s] %3d%% frame %llu/%llu%s   ", filled,
               "########################################", width - filled,
               "........................................", int(frame * 100 / total),
               static_cast<unsigned long long>(frame), static_cast<unsigned long long>(total),
               timeLeftText(elapsedMs, frame, total).c_str());
  console.progressLineOpen = frame != total;
  if (frame == total) std::fputc('\n', stderr);
}

void showSeekProgress(uint32_t ms, int percent) {
  if (!errorOutputIsTerminal()) return;
  std::fprintf(stderr, "\rquartzmoth: seeking to %u ms: %3d%%", ms, percent);
  console.progressLineOpen = percent < 100;
  if (percent >= 100) std::fputc('\n', stderr);
}

void reportNote(const std::string& message) { reportError(message); }

void reportError(const std::string& message) {
  if (console.progressLineOpen) std::fputc('\n', stderr);
  console.progressLineOpen = false;
  std::fprintf(stderr, "quartzmoth: %s\n", oneLine(message).c_str());
}

int stoppedExitCode() {
  reportError("interrupted");
  return 128 + stopSignal();
}
