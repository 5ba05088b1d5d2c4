// The deadlines: each a watchdog thread that waits for its end or for it to be stopped.
#include "platform/deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/standard_streams.h"

namespace {

struct Watch {
  std::mutex lock;
  std::condition_variable stopped;
  bool running = false;  // the stop has not come yet
  std::thread watchdog;
};

struct Deadlines {
  Watch call;     // startDeadline's
  Watch startup;  // startStartupWatch's

  // A watch still running when the program exits (a library calling exit) is stopped, so
  // that its thread is never destroyed joinable.
  ~Deadlines() {
    stopDeadline();
    stopStartupWatch();
  }
};
Deadlines deadlines;

void watchUntil(Watch& watch, std::chrono::steady_clock::time_point end, int exitCode,
                const char* message) {
  std::unique_lock<std::mutex> hold(watch.lock);
  if (watch.stopped.wait_until(hold, end, [&watch] { return !watch.running; })) return;
  // The main thread is stuck: whatever it was doing, the process ends here. Its own muting of
  // standard error must not swallow the last word.
  restoreErrorOutput();
  if (message != nullptr) writeErrorLineNow(message);
  std::_Exit(exitCode);
}

void stopWatch(Watch& watch) {
  {
    std::lock_guard<std::mutex> hold(watch.lock);
    watch.running = false;
  }
  watch.stopped.notify_all();
  if (watch.watchdog.joinable()) watch.watchdog.join();
}

void startWatch(Watch& watch, uint32_t ms, int exitCode, const char* message) {
  stopWatch(watch);
  std::lock_guard<std::mutex> hold(watch.lock);
  watch.watchdog = std::thread(watchUntil, std::ref(watch),
                               std::chrono::steady_clock::now() + std::chrono::milliseconds(ms),
                               exitCode, message);
  watch.running = true;
}

}  // namespace

void startDeadline(uint32_t ms, int exitCode, const char* message) {
  startWatch(deadlines.call, ms, exitCode, message);
}

void stopDeadline() { stopWatch(deadlines.call); }

void startStartupWatch(uint32_t ms, const char* message) {
  startWatch(deadlines.startup, ms, 1, message);
}

void stopStartupWatch() { stopWatch(deadlines.startup); }
