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
#include <mutex>
#include <thread>

#include "platform/system_text_windows.h"

namespace {

constexpr int kInterrupt = 2;          // SIGINT's number
constexpr int kTerminate = 15;         // SIGTERM's number
constexpr DWORD kServeStopMs = 2000;   // how long the run has to end after a stop
constexpr DWORD kCloseGraceMs = 4500;  // Windows ends the program 5 s after a close event
constexpr int kOwnedFiles = 8;

struct StopSignals {
  std::atomic<int> received;  // 0, or the first stop signal's number
  HANDLE runner;              // the thread that runs the frames
  HANDLE wake;                // a semaphore counting the stops, for the watchdog
  std::mutex ownedLock;
  std::wstring ownedFiles[kOwnedFiles];  // system paths; empty where free
  std::string ownedNames[kOwnedFiles];   // the same paths as the program names them
  HANDLE ownedProgram;                   // nullptr when none
};
StopSignals stops;

BOOL WINAPI noteStopEvent(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  int expected = 0;
  stops.received.compare_exchange_strong(expected, interrupt ? kInterrupt : kTerminate);
  ReleaseSemaphore(stops.wake, 1, nullptr);
  CancelSynchronousIo(stops.runner);
  if (!interrupt) Sleep(kCloseGraceMs);
  return TRUE;
}

// Ends the process for a stop the run did not serve: what it owns goes, nothing else runs.
[[noreturn]] void endUnservedStop() {
  stops.ownedLock.lock();
  for (const std::wstring& file : stops.ownedFiles)
    if (!file.empty()) DeleteFileW(file.c_str());
  if (stops.ownedProgram != nullptr) TerminateProcess(stops.ownedProgram, 1);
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

void ownTemporaryFile(const std::string& path) {
  std::wstring file = systemPath(path);  // converted here: the watchdog only deletes
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  for (int n = 0; n < kOwnedFiles; ++n) {
    if (stops.ownedFiles[n].empty()) {
      stops.ownedFiles[n] = std::move(file);
      stops.ownedNames[n] = path;
      return;
    }
  }
}

void disownTemporaryFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  for (int n = 0; n < kOwnedFiles; ++n) {
    if (!stops.ownedFiles[n].empty() && stops.ownedNames[n] == path) {
      stops.ownedFiles[n].clear();
      stops.ownedNames[n].clear();
    }
  }
}

void ownChildProgram(intptr_t process) {
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  stops.ownedProgram = reinterpret_cast<HANDLE>(process);
}

void disownChildProgram() {
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  stops.ownedProgram = nullptr;
}
