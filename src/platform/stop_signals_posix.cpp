#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int kServeStopMs = 2000;  // how long the run has to end after a stop

struct StopSignals {
  volatile sig_atomic_t received = 0;   // 0, or the first stop signal's number
  volatile sig_atomic_t passingOn = 0;  // a stop is being passed on to the runner: not a new one
  pthread_t runner = {};                // the thread that runs the frames
  int wake[2] = {-1, -1};               // a byte per stop, from the handler to the watchdog
  std::recursive_mutex ownedLock;       // held by the clean-up and by whoever makes a file
  std::vector<std::string> ownedPaths;  // oldest first; a folder's ends in '/'
  pid_t ownedProgram = -1;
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

// Kills the owned program, then removes the owned paths, newest first: a folder after the
// files in it. The program goes first, so that it cannot make a removed file anew. Neither
// allocates nor takes a lock but ownedLock, which the caller holds.
void removeOwned() {
  if (stops.ownedProgram > 0) kill(stops.ownedProgram, SIGKILL);
  for (auto path = stops.ownedPaths.rbegin(); path != stops.ownedPaths.rend(); ++path) {
    if (!path->empty() && path->back() == '/') rmdir(path->c_str());
    else unlink(path->c_str());
  }
}

// Ends the process for a stop the run did not serve: what it owns goes, nothing else runs.
// The lock stays held, so no thread of the run makes another file meanwhile.
[[noreturn]] void endUnservedStop() {
  stops.ownedLock.lock();
  removeOwned();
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
  for (int signo : kStopSignals) sigaction(signo, &action, nullptr);
}

int stopSignal() { return stops.received; }

bool ownRunFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  try {
    stops.ownedPaths.push_back(path);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void disownRunFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  // Newest first: a path is mostly disowned soon after it was owned.
  for (auto owned = stops.ownedPaths.rbegin(); owned != stops.ownedPaths.rend(); ++owned) {
    if (*owned == path) {
      stops.ownedPaths.erase(std::next(owned).base());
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
}

void ownChildProgram(intptr_t process) {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  stops.ownedProgram = static_cast<pid_t>(process);
}

void disownChildProgram() {
  std::lock_guard<std::recursive_mutex> hold(stops.ownedLock);
  stops.ownedProgram = -1;
}
