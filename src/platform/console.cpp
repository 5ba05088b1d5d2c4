/*
 * Keeps a user informed on stderr and predicts the time left from a ring of recent progress marks.
 * showProgress stores each call as a mark, reads the recent pace back from the ring, turns it into
 * text and then either redraws a bar or writes a sparse log line. One Console record carries the
 * state between calls, so a run has to begin with frame 1 or less to reset its start time, ring
 * and tenths. The progress functions also note there whether their line is unended, which
 * reportError reads before it writes.
 */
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
  ProgressPace pace;                                    // the run's recent progress marks
  int tenthsWritten;  // plain lines: the last tenth of the frames written, -1 for none
};
Console console;

}  // namespace

void addProgressMark(ProgressPace& pace, uint64_t frame, uint64_t ms) {
  if (frame <= 1) pace.count = 0;
  // The first mark of a run goes to index 0 whatever newest held before; after index 63 the ring
  // wraps to 0 and overwrites the oldest mark.
  pace.newest = pace.count == 0 ? 0 : (pace.newest + 1) % kPaceMarks;
  pace.frame[pace.newest] = frame;
  pace.ms[pace.newest] = ms;
  if (pace.count < kPaceMarks) ++pace.count;
}

void recentPace(const ProgressPace& pace, uint64_t& frames, uint64_t& ms) {
  frames = ms = 0;
  if (pace.count == 0) return;
  // From the oldest kept mark on, the last one still kPaceWindowMs or more before the newest.
  const int oldest = (pace.newest - pace.count + 1 + kPaceMarks) % kPaceMarks;
  int from = oldest;
  // Goes from old to new and stops at the first mark inside the window, so times must not
  // decrease. Marks at 0, 10000, 25000 and 45000 ms give the one at 10000, a pace over 35000 ms.
  for (int back = pace.count - 1; back >= 1; --back) {
    // Adding kPaceMarks keeps the dividend from going negative: newest 2 and back 5 give 61.
    const int mark = (pace.newest - back + kPaceMarks) % kPaceMarks;
    if (pace.ms[pace.newest] - pace.ms[mark] < kPaceWindowMs) break;
    from = mark;
  }
  frames = pace.frame[pace.newest] - pace.frame[from];
  ms = pace.ms[pace.newest] - pace.ms[from];
}

std::string timeLeftText(uint64_t elapsedMs, uint64_t frames, uint64_t framesLeft) {
  if (frames == 0 || framesLeft == 0 || elapsedMs < 1000) return "";
  // 100 frames in 5000 ms with 250 left make 12500 ms, shown as 0:13.
  const uint64_t seconds = (elapsedMs * framesLeft / frames + 999) / 1000;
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
  if (frame <= 1) {
    console.progressStart = now;
    console.tenthsWritten = -1;
  }
  const uint64_t elapsedMs = uint64_t(
      std::chrono::duration_cast<std::chrono::milliseconds>(now - console.progressStart).count());
  addProgressMark(console.pace, frame, elapsedMs);
  uint64_t paceFrames = 0, paceMs = 0;
  recentPace(console.pace, paceFrames, paceMs);
  const std::string timeLeft = timeLeftText(paceMs, paceFrames, total - frame);
  // Rounds down, so 100 appears only at the last frame; total must not be 0.
  const int percent = int(frame * 100 / total);
  if (!errorOutputIsTerminal()) {
    // A log keeps every line: one at the start, then one a tenth.
    const int tenths = frame <= 1 ? 0 : int(frame * 10 / total);
    // With 250 frames, frame 25 writes tenth 1, frames 26 to 49 are skipped and frame 50 writes
    // tenth 2.
    if (frame > 1 && tenths <= console.tenthsWritten) return;
    console.tenthsWritten = tenths;
    std::fprintf(stderr, "quartzmoth: %d%% frame %llu/%llu%s\n", percent,
                 static_cast<unsigned long long>(frame), static_cast<unsigned long long>(total),
                 timeLeft.c_str());
    return;
  }
  const int width = 40;
  // Frame 50 of 200 fills 10 cells and leaves 30 dots; both literals must be at least width
  // characters long.
  const int filled = int(frame * width / total);
  // Spaces after the text cover what a longer line before it left.
  std::fprintf(stderr, "\r[%.*s%.*s] %3d%% frame %llu/%llu%s   ", filled,
               "########################################", width - filled,
               "........................................", percent,
               static_cast<unsigned long long>(frame), static_cast<unsigned long long>(total),
               timeLeft.c_str());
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
  // Cleared so that a second message in a row doesn't put out an empty line.
  console.progressLineOpen = false;
  std::fprintf(stderr, "quartzmoth: %s\n", oneLine(message).c_str());
}

int stoppedExitCode() {
  if (beginStopReport()) {
    reportError("interrupted");
    endStopReport();
  }
  // SIGINT, number 2, gives 130, the shell's convention.
  return 128 + stopSignal();
}
