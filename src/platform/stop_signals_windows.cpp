// Stop signals on Windows: the console's control events. Ctrl-C and Ctrl-Break stand for
// SIGINT (2); closing the console window, logging off and shutting down for SIGTERM (15).
// Windows runs the handler on a thread of its own; it notes the event, wakes the watchdog and
// cancels any blocking I/O of the thread that runs the frames, so that returns early. For the
// close, log-off and shut-down events Windows ends the program once the handler returns, so
// the handler waits instead, while the run (or the watchdog) removes what it was writing and
// exits.
#include "platform/stop_signals.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/system_text_windows.h"

namespace {

constexpr int kInterrupt = 2;          // SIGINT's number
constexpr int kTerminate = 15;         // SIGTERM's number
constexpr DWORD kServeStopMs = 2000;   // how long the run has to end after a stop
constexpr DWORD kCloseGraceMs = 4500;  // Windows ends the program 5 s after a close event

struct StopSignals {
  std::atomic<int> received{0};          // 0, or the first stop signal's number
  HANDLE runner = nullptr;               // the thread that runs the frames
  HANDLE wake = nullptr;                 // a semaphore counting the stops, for the watchdog
  std::recursive_mutex ownedLock;        // held by the clean-up and by whoever makes a file
  std::vector<std::wstring> ownedPaths;  // system paths, oldest first; a folder's ends in '/'
  std::vector<std::string> ownedNames;   // the same paths as the program names them
  HANDLE ownedProgram = nullptr;         // nullptr when none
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

// Ends the owned program, then removes the owned paths, newest first: a folder after the
// files in it. The program goes first, so that it cannot make a removed file anew. Neither
// allocates nor takes a lock but ownedLock, which the caller holds.
void removeOwned() {
  if (stops.ownedProgram != nullptr) TerminateProcess(stops.ownedProgram, 1);
  for (size_t n = stops.ownedPaths.size(); n-- > 0;) {
    const std::wstring& path = stops.ownedPaths[n];
    if (!path.empty() && (path.back() == L'/' || path.back() == L'\\'))
      RemoveDirectoryW(path.c_str());
    else DeleteFileW(path.c_str());
  }
}

// Ends the process for a stop the run did not serve: what it owns goes, nothing else runs.
// The lock stays held, so no thread of the run makes another file meanwhile.
[[noreturn]] void endUnservedStop() {
  stops.ownedLock.lock();
  removeOwned();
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
  // Ctrl-C may have come ignored from the parent (as with start /b); take it back, as a
  // signal handler takes back an ignored signal.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(noteStopEvent, TRUE);
}

int stopSignal() { return stops.received.load(); }

bool ownRunFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  try {
    stops.ownedPaths.push_back(systemPath(path));  // converted here: the watchdog only removes
    stops.ownedNames.push_back(path);
  } catch (const std::bad_alloc&) {
    if (stops.ownedPaths.size() > stops.ownedNames.size()) stops.ownedPaths.pop_back();
    return false;
  }
  return true;
}

void disownRunFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  // Newest first: a path is mostly disowned soon after it was owned.
  for (size_t n = stops.ownedNames.size(); n-- > 0;) {
    if (stops.ownedNames[n] == path) {
      stops.ownedPaths.erase(stops.ownedPaths.begin() + std::ptrdiff_t(n));
      stops.ownedNames.erase(stops.ownedNames.begin() + std::ptrdiff_t(n));
      return;
    }
  }
}

void holdStopCleanup() { stops.ownedLock.lock(); }

void releaseStopCleanup() { stops.ownedLock.unlock(); }

void removeRunFiles() {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  removeOwned();
  stops.ownedPaths.clear();
  stops.ownedNames.clear();
}

void ownChildProgram(intptr_t process) {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  stops.ownedProgram = reinterpret_cast<HANDLE>(process);
}

void disownChildProgram() {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  stops.ownedProgram = nullptr;
}
