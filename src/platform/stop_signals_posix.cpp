#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int kServeStopMs = 2000;  // how long the run has to end after a stop
constexpr int kOwnedFiles = 8;

struct StopSignals {
  volatile sig_atomic_t received;   // 0, or the first stop signal's number
  volatile sig_atomic_t passingOn;  // a stop is being passed on to the runner: not a new one
  pthread_t runner;                 // the thread that runs the frames
  int wake[2] = {-1, -1};           // a byte per stop, from the handler to the watchdog
  std::mutex ownedLock;
  char ownedFiles[kOwnedFiles][PATH_MAX];  // "" where free
  pid_t ownedProgram = -1;
};
StopSignals stops;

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

// Ends the process for a stop the run did not serve: what it owns goes, nothing else runs.
[[noreturn]] void endUnservedStop() {
  stops.ownedLock.lock();
  for (char* file : stops.ownedFiles)
    if (file[0] != '\0') unlink(file);
  if (stops.ownedProgram > 0) kill(stops.ownedProgram, SIGKILL);
  _exit(128 + stops.received);
}

void watchStops() {
  // The signals are the runner's to take; this thread only waits for the handler's bytes.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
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
  std::thread(watchStops).detach();
  struct sigaction action = {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : kStopSignals) sigaddset(&action.sa_mask, signo);
  // No SA_RESTART: a write blocked on a full pipe or terminal returns instead of waiting on.
  action.sa_flags = 0;
  for (int signo : kStopSignals) sigaction(signo, &action, nullptr);
}

int stopSignal() { return stops.received; }

void ownTemporaryFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  for (char* file : stops.ownedFiles) {
    if (file[0] == '\0' && path.size() < PATH_MAX) {
      std::memcpy(file, path.c_str(), path.size() + 1);
      return;
    }
  }
}

void disownTemporaryFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  for (char* file : stops.ownedFiles)
    if (path == file) file[0] = '\0';
}

void ownChildProgram(intptr_t process) {
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  stops.ownedProgram = static_cast<pid_t>(process);
}

void disownChildProgram() {
  std::lock_guard<std::mutex> hold(stops.ownedLock);
  stops.ownedProgram = -1;
}
