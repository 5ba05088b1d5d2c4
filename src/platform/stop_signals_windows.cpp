// Stop signals on Windows: the console's control events. Ctrl-C and Ctrl-Break stand for
// SIGINT (2); closing the console window, logging off and shutting down for SIGTERM (15).
// Windows runs the handler on a thread of its own; it notes the event and cancels any
// blocking I/O of the thread that runs the frames, so that returns early. For the close,
// log-off and shut-down events Windows ends the program once the handler returns, so the
// handler waits instead, while the run removes what it was writing and exits.
#include "platform/stop_signals.h"

#include <windows.h>

#include <atomic>

namespace {

constexpr int kInterrupt = 2;  // SIGINT's number
constexpr int kTerminate = 15;  // SIGTERM's number
constexpr DWORD kCloseGraceMs = 4500;  // Windows ends the program 5 s after a close event

struct StopSignals {
  std::atomic<int> received;  // 0, or the first stop signal's number
  HANDLE runner;              // the thread that runs the frames
};
StopSignals stops;

BOOL WINAPI noteStopEvent(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  int expected = 0;
  stops.received.compare_exchange_strong(expected, interrupt ? kInterrupt : kTerminate);
  CancelSynchronousIo(stops.runner);
  if (!interrupt) Sleep(kCloseGraceMs);
  return TRUE;
}

}  // namespace

void catchStopSignals() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &stops.runner,
                  0, FALSE, DUPLICATE_SAME_ACCESS);
  // Ctrl-C may have come ignored from the parent (as with start /b); take it back, as a
  // signal handler takes back an ignored signal.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(noteStopEvent, TRUE);
}

int stopSignal() { return stops.received.load(); }
