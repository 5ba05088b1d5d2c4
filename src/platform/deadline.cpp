// The deadlines: each a watchdog thread that waits for its end or for it to be stopped.
#include "platform/deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/standard_streams.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
  std::mutex lock;
  std::condition_variable changed;  // stopped, held or resumed
  bool running = false;             // the stop has not come yet
  bool held = false;                // standing still since heldSince
  Clock::time_point end;            // when the process ends, unless held or stopped first
  Clock::time_point heldSince;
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

// Waits for the end, which a hold puts off by as long as it lasts.
void watchUntil(Watch& watch, int exitCode, const char* message) {
  std::unique_lock<std::mutex> hold(watch.lock);
  for (;;) {
    watch.changed.wait(hold, [&watch] { return !watch.running || !watch.held; });
    if (!watch.running) return;
    if (Clock::now() >= watch.end) break;
    watch.changed.wait_until(hold, watch.end);  // every stop, hold and resume wakes it
  }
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
  watch.changed.notify_all();
  if (watch.watchdog.joinable()) watch.watchdog.join();
}

void startWatch(Watch& watch, uint32_t ms, int exitCode, const char* message) {
  stopWatch(watch);
  std::lock_guard<std::mutex> hold(watch.lock);
  watch.end = Clock::now() + std::chrono::milliseconds(ms);
  watch.held = false;
  watch.watchdog = std::thread(watchUntil, std::ref(watch), exitCode, message);
  watch.running = true;
}

void holdWatch(Watch& watch) {
  std::lock_guard<std::mutex> hold(watch.lock);
  if (!watch.running || watch.held) return;
  watch.held = true;
  watch.heldSince = Clock::now();
  watch.changed.notify_all();
}

void resumeWatch(Watch& watch) {
  {
    std::lock_guard<std::mutex> hold(watch.lock);
    if (!watch.held) return;
    watch.held = false;
    watch.end += Clock::now() - watch.heldSince;
  }
  watch.changed.notify_all();
}

// The show's start-up limit and the line said when it passes.
struct StartupLimit {
  uint32_t ms;
  std::string tooLong;  // the line said when it passes
};

StartupLimit showStartupLimit() {
  uint32_t seconds = kShowStartupSeconds;
  const char* asked = std::getenv("QUARTZMOTH_STARTUP_SECONDS");
  if (asked != nullptr && *asked != '\0' && std::string(asked).size() <= 4 &&
      std::string(asked).find_first_not_of("0123456789") == std::string::npos) {
    const int value = std::atoi(asked);
    if (value >= 1 && value <= 3600) seconds = uint32_t(value);
  }
  return {seconds * 1000,
          "quartzmoth: the show did not start within " + std::to_string(seconds) + " s"};
}

}  // namespace

void startDeadline(uint32_t ms, int exitCode, const char* message) {
  startWatch(deadlines.call, ms, exitCode, message);
}

void stopDeadline() { stopWatch(deadlines.call); }

void startStartupWatch(uint32_t ms, const char* message) {
  startWatch(deadlines.startup, ms, 1, message);
}

// Read once: the watchdog keeps reading the line.
void startShowStartupWatch() {
  static const StartupLimit limit = showStartupLimit();
  startStartupWatch(limit.ms, limit.tooLong.c_str());
}

void stopStartupWatch() { stopWatch(deadlines.startup); }

void holdDeadlines() {
  holdWatch(deadlines.call);
  holdWatch(deadlines.startup);
}

void resumeDeadlines() {
  resumeWatch(deadlines.call);
  resumeWatch(deadlines.startup);
}
