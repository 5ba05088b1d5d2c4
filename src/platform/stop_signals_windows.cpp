// Stop signals and crashes on Windows: the console's control events. Ctrl-C and Ctrl-Break
// stand for SIGINT (2); closing the console window, logging off and shutting down for
// SIGTERM (15). Windows runs the handler on a thread of its own; it notes the event, wakes the
// watchdog and cancels any blocking I/O of the thread that runs the frames, so that returns
// early. For the close, log-off and shut-down events Windows ends the program once the
// handler returns, so the handler waits instead, while the run (or the watchdog) removes what
// it was writing and exits. A crash is an unhandled exception, an abort the C runtime's
// SIGABRT.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "platform/stop_signals_os.h"
#include "platform/system_text_windows.h"

namespace {

constexpr int kInterrupt = 2;           // SIGINT's number
constexpr int kTerminate = 15;          // SIGTERM's number
constexpr DWORD kServeStopMs = 2000;    // how long the run has to end after a stop
constexpr DWORD kCloseGraceMs = 4500;   // Windows ends the program 5 s after a close event
constexpr size_t kLongestPath = 32768;  // in UTF-16 units, the system's limit

struct StopSignals {
  std::atomic<int> received{0};             // 0, or the first stop signal's number
  HANDLE runner = nullptr;                  // the thread that runs the frames
  HANDLE wake = nullptr;                    // a semaphore counting the stops, for the watchdog
  wchar_t removing[kLongestPath + 1] = {};  // the path being removed, as the system names it
};
// Never destroyed: the watchdog may still use it while the program exits.
StopSignals& stops = *new StopSignals();

BOOL WINAPI noteStopEvent(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  int expected = 0;
  stops.received.compare_exchange_strong(expected, interrupt ? kInterrupt : kTerminate);
  ReleaseSemaphore(stops.wake, 1, nullptr);
  CancelSynchronousIo(stops.runner);
  if (!interrupt) Sleep(kCloseGraceMs);
  return TRUE;
}

// A crash: what the run owns goes and one line says so; then Windows ends the program as it
// would have without the filter, or the C runtime's abort ends it with exit code 3.
LONG WINAPI endCrash(EXCEPTION_POINTERS*) {
  const bool removed = removeOwnedInCrash();
  restoreErrorOutput();
  writeErrorLineNow(removed ? "quartzmoth: crashed; what the run was writing is removed"
                            : "quartzmoth: crashed");
  return EXCEPTION_CONTINUE_SEARCH;  // Windows ends the program with the exception's code
}

void endAbort(int signo) {
  const bool removed = removeOwnedInCrash();
  restoreErrorOutput();
  writeErrorLineNow(removed ? "quartzmoth: aborted; what the run was writing is removed"
                            : "quartzmoth: aborted");
  std::signal(signo, SIG_DFL);
  std::raise(signo);
}

// Ends the process for a stop the run did not serve: what it owns goes, nothing else runs.
[[noreturn]] void endUnservedStop() {
  removeOwnedForEnd();
  sayInterruptedForEnd();
  TerminateProcess(GetCurrentProcess(), UINT(128 + stops.received.load()));
  for (;;) Sleep(INFINITE);  // TerminateProcess does not return for this process
}

void watchStops() {
  WaitForSingleObject(stops.wake, INFINITE);
  // A second stop, or the time to serve the first, runs out.
  WaitForSingleObject(stops.wake, kServeStopMs);
  endUnservedStop();
}

}  // namespace

void catchStopSignals() {
  if (stops.wake != nullptr) return;
  stops.wake = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
  if (stops.wake == nullptr) return;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &stops.runner, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  std::thread(watchStops).detach();
  // A Ctrl-C the program was started with ignored (as by start /b) stays ignored: Windows
  // then passes it to no handler.
  SetConsoleCtrlHandler(noteStopEvent, TRUE);
  SetUnhandledExceptionFilter(endCrash);
  std::signal(SIGABRT, endAbort);
}

int stopSignal() { return stops.received.load(); }

void endOwnedProgram(intptr_t program) { TerminateProcess(reinterpret_cast<HANDLE>(program), 1); }

void removeOwnedPath(const std::string& path) {
  if (!systemPathInto(path, stops.removing, kLongestPath + 1)) return;
  if (!path.empty() && path.back() == '/') RemoveDirectoryW(stops.removing);
  else DeleteFileW(stops.removing);
}
