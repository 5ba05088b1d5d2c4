// What the program says on stderr while it works, live or offline: progress while it
// records or seeks, and one-line errors. It alone knows whether the progress line is open, so
// an error always starts a line of its own.
//
//   showProgress(frame, total)  on a terminal, redraws the progress line: a 40-character bar,
//                               the percentage, "frame N/TOTAL" and, once a second has
//                               passed, the time left at the recent pace; the line is ended
//                               once frame == total. Elsewhere (a log, a pipe) it writes a
//                               plain line "quartzmoth: NN% frame N/TOTAL, M:SS left" at the
//                               first frame and then once each 10 % of the frames is passed,
//                               100 % included, so a log gets a dozen lines, not a redraw per
//                               call.
//   ProgressPace                the marks of a run's progress kept for its recent pace: the
//                               last kPaceMarks calls' frame numbers and times.
//   addProgressMark(pace, frame, ms)  keeps frame reached at ms (from any fixed start) as the
//                               newest mark, forgetting the oldest once full; frame 1 or less
//                               starts a new run.
//   recentPace(pace, frames, ms)  the pace that predicts the time left: frames drawn in ms
//                               between the newest mark and the newest mark at least
//                               kPaceWindowMs older (else the oldest kept), so a run that
//                               slows down on a busier machine or in heavier scenes is timed
//                               by the last half minute, not by its start.
//   timeLeftText(elapsedMs, frames, framesLeft)
//                               ", M:SS left" (", H:MM:SS left" from an hour on) for
//                               framesLeft more frames at frames per elapsedMs, rounded up to
//                               whole seconds; "" with no frames yet, under a second of
//                               pace, or none left.
//   showSeekProgress(ms, percent)  on a terminal only: redraws the progress line as
//                               "quartzmoth: seeking to MS ms: NN%"; the line is ended at 100.
//   reportNote(message)         says something the user should know before a long run, as a
//                               line of its own like an error.
//   reportError(message)        writes "quartzmoth: message" on a line of its own, ending an
//                               open progress line first; control characters in it (a path's
//                               newline) are shown escaped (message_line.h).
//   stoppedExitCode()           reports "interrupted" (unless the stop watchdog has, see
//                               stop_signals.h) and returns the exit code of a run a stop
//                               signal ended: 128 + the signal's number.
#pragma once
#include <cstdint>
#include <string>

constexpr int kPaceMarks = 64;             // marks kept, at most
constexpr uint64_t kPaceWindowMs = 30000;  // how far back the recent pace looks, ms

struct ProgressPace {
  uint64_t frame[kPaceMarks];  // frame number of each mark, in a ring
  uint64_t ms[kPaceMarks];     // when each mark was reached, ms
  int count;                   // marks kept, 0..kPaceMarks
  int newest;                  // index of the newest mark
};

void showProgress(uint64_t frame, uint64_t total);
void addProgressMark(ProgressPace& pace, uint64_t frame, uint64_t ms);
void recentPace(const ProgressPace& pace, uint64_t& frames, uint64_t& ms);
void showSeekProgress(uint32_t ms, int percent);
std::string timeLeftText(uint64_t elapsedMs, uint64_t frames, uint64_t framesLeft);
void reportNote(const std::string& message);
void reportError(const std::string& message);
int stoppedExitCode();
