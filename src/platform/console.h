// What the program says on stderr while it works, live or offline: a progress line while it
// records or seeks, and one-line errors. It alone knows whether the progress line is open, so
// an error always starts a line of its own.
//
//   showProgress(frame, total)  redraws the progress line: a 40-character bar, the percentage
//                               and "frame N/TOTAL"; the line is ended once frame == total.
//   showSeekProgress(ms, percent)  on a terminal only: redraws the progress line as
//                               "quartzmoth: seeking to MS ms: NN%"; the line is ended at 100.
//   reportError(message)        writes "quartzmoth: message" on a line of its own, ending an
//                               open progress line first; control characters in it (a path's
//                               newline) are shown escaped (message_line.h).
//   stoppedExitCode()           reports "interrupted" and returns the exit code of a run a
//                               stop signal ended: 128 + the signal's number.
#pragma once
#include <cstdint>
#include <string>

void showProgress(uint64_t frame, uint64_t total);
void showSeekProgress(uint32_t ms, int percent);
void reportError(const std::string& message);
int stoppedExitCode();
