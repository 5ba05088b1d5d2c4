// Stop signals and crashes on POSIX: signal handlers, and a watchdog thread woken through a
// pipe.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "platform/stop_signals_os.h"

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int kServeStopMs = 2000;  // how long the run has to end after a stop

// The signals of a crash, each with the words that name it.
struct Crash {
  int signo;
  const char* what;
};
constexpr Crash kCrashes[] = {
    {SIGSEGV, "crashed (a bad memory access)"},
    {SIGBUS, "crashed (a bad memory access)"},
    {SIGILL, "crashed (an illegal instruction)"},
    {SIGFPE, "crashed (an arithmetic fault)"},
    {SIGABRT, "aborted"},
};

struct StopSignals {
  volatile sig_atomic_t received = 0;   // 0, or the first stop signal's number
  volatile sig_atomic_t passingOn = 0;  // a stop is being passed on to the runner: not a new one
  pthread_t runner = {};                // the thread that runs the frames
  int wake[2] = {-1, -1};               // a byte per stop, from the handler to the watchdog
  char crashLine[128] = {};             // the crash handler's line, put together there
};
// Never destroyed: the watchdog may still use it while the program exits.
StopSignals& stops = *new StopSignals();

void noteStopSignal(int signo) {
  const bool onRunner = pthread_equal(pthread_self(), stops.runner) != 0;
  if (onRunner && stops.passingOn) {
    stops.passingOn = 0;
    return;
  }
  if (stops.received == 0) stops.received = signo;
  const int saved = errno;
  const char byte = 1;
  if (write(stops.wake[1], &byte, 1) < 0) {
  }
  if (!onRunner) {
    stops.passingOn = 1;
    pthread_kill(stops.runner, signo);
  }
  errno = saved;
}

// A crash, on whatever thread it happened: what the run owns goes, one line says so, and
// the signal is raised again with its default action (the handler was reset on entry and
// does not block it), so the program ends as it would have without the handler.
void endCrash(int signo) {
  const bool removed = removeOwnedInCrash();
  const char* what = "crashed";
  for (const Crash& crash : kCrashes)
    if (crash.signo == signo) what = crash.what;
  // strcpy and strcat only: nothing in a crash handler may allocate or lock.
  std::strcpy(stops.crashLine, "quartzmoth: ");
  std::strcat(stops.crashLine, what);
  if (removed) std::strcat(stops.crashLine, "; what the run was writing is removed");
  restoreErrorOutput();
  writeErrorLineNow(stops.crashLine);
  raise(signo);
}

// Reads one byte from the handler; false when none came within timeoutMs (-1: no limit).
bool awaitStop(int timeoutMs) {
  pollfd ready = {stops.wake[0], POLLIN, 0};
  for (;;) {
    const int result = poll(&ready, 1, timeoutMs);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    char byte;
    return read(stops.wake[0], &byte, 1) == 1;
  }
}

// Ends the process for a stop the run did not serve: what it owns goes, nothing else runs.
[[noreturn]] void endUnservedStop() {
  removeOwnedForEnd();
  sayInterruptedForEnd();
  _exit(128 + stops.received);
}

void watchStops() {
  // The signals are the runner's to take (this thread starts with them blocked); it only
  // waits for the handler's bytes.
  while (!awaitStop(-1)) {
  }
  awaitStop(kServeStopMs);  // a second stop, or the time to serve the first, runs out
  endUnservedStop();
}

}  // namespace

void catchStopSignals() {
  if (stops.wake[0] >= 0) return;
  if (pipe2(stops.wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
  stops.runner = pthread_self();
  // The watchdog starts with every signal blocked, so that from its first instruction the
  // signals are the runner's to take.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    std::thread(watchStops).detach();
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  struct sigaction action = {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : kStopSignals) sigaddset(&action.sa_mask, signo);
  // No SA_RESTART: a write blocked on a full pipe or terminal returns instead of waiting on.
  action.sa_flags = 0;
  for (int signo : kStopSignals) {
    struct sigaction before = {};
    sigaction(signo, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signo, &action, nullptr);
  }
  struct sigaction crash = {};
  crash.sa_handler = endCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (const Crash& each : kCrashes) sigaction(each.signo, &crash, nullptr);
}

int stopSignal() { return stops.received; }

void endOwnedProgram(intptr_t program) {
  if (program > 0) kill(static_cast<pid_t>(program), SIGKILL);
}

void removeOwnedPath(const std::string& path) {
  if (!path.empty() && path.back() == '/') rmdir(path.c_str());
  else unlink(path.c_str());
}
